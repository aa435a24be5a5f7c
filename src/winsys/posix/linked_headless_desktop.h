// The headless desktop offered to the program that loaded the module, when
// that program asks for it (see screen_link.h): the program types, clicks,
// moves the clock and takes pictures through the link. The module's clock
// follows the desktop's virtual time for as long as it lives.
#pragma once

#include "platform/clock.h"
#include "winsys/posix/headless_desktop.h"
#include "winsys/screen_link.h"

namespace kv::winsys {

namespace detail {
// Made before the desktop that runs on it, gone after it.
struct OwnClock {
    platform::ScopedClockOverride clock;
};
} // namespace detail

class LinkedHeadlessDesktop final : private detail::OwnClock, public HeadlessDesktop {
public:
    explicit LinkedHeadlessDesktop(KvAttachScreenFunction attachScreen);
    // Tells the program the screen is gone before anything of it is.
    ~LinkedHeadlessDesktop() override;

private:
    KvAttachScreenFunction attach_;
    KvScreenLink link_{};
};

} // namespace kv::winsys

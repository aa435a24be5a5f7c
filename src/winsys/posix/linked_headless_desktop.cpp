/*
 * Lets the program that loaded the module drive the headless desktop through a table of plain
 * function pointers. The constructor fills the table and hands over its address; each entry turns
 * the `screen` pointer back into the desktop, checks what came from the program and forwards the
 * call. Input entries only queue events, which `deliver` or a waiting loop takes later. The
 * destructor withdraws the table by attaching null.
 */
#include "winsys/posix/linked_headless_desktop.h"

#include "platform/platform.h"

#include <algorithm>
#include <cstring>

namespace kv::winsys {

// The table's entries: the desktop's own operations under the link's plain calls.
namespace link_calls {
namespace {

// `screen` is the `this` the constructor stored, so the cast must name that same class: with
// several bases, a base's address may differ.
LinkedHeadlessDesktop& on(void* screen) { return *static_cast<LinkedHeadlessDesktop*>(screen); }

void pressKey(void* screen, std::int32_t key, std::uint32_t state) { on(screen).pressKey(key, state); }

void type(void* screen, const char* text, std::uint32_t length) {
    // The length bounds the text, so it needs no terminating zero.
    if (text) on(screen).type(std::string_view(text, length));
}

void typeAlt(void* screen, char typed) { on(screen).typeAlt(typed); }

void mouse(void* screen, std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t button) {
    // Any button number but 1 counts as the left one.
    const MouseButton which = button == 1 ? MouseButton::Right : MouseButton::Left;
    switch (kind) {
    case 0:
        on(screen).mouseDown({x, y}, which);
        break;
    case 1:
        on(screen).mouseUp({x, y}, which);
        break;
    case 2:
        on(screen).mouseMove({x, y});
        break;
    default:
        break; // a kind this module does not know moves nothing
    }
}

// A loop waiting on the program's next step delivers what the step queued
// itself, checking between events whether its window is done.
void deliver(void* screen) {
    // When this is skipped the events stay queued, so a step may call it after each input and lose
    // nothing.
    if (!on(screen).askingForInput()) on(screen).deliverInput();
}

void setInputSource(void* screen, std::int32_t (*next)(void* context), void* context) {
    // An empty function clears the source; wrapping the null pointer would leave a source that
    // looks set and calls null.
    if (!next) {
        on(screen).setInputSource({});
        return;
    }
    // Only the pointer is kept, so the program must keep `context` valid until it sets another
    // source.
    on(screen).setInputSource([next, context] { return next(context) != 0; });
}

// The text cut to fit the room with its terminating zero.
void copyCut(const std::string& text, char* room, std::uint32_t capacity) {
    if (!room || capacity == 0) return;
    // With a capacity of 8, "Settings" is cut to "Setting" and the zero. The check for 0 above
    // keeps `capacity - 1` from wrapping round.
    const std::size_t n = std::min<std::size_t>(text.size(), capacity - 1);
    std::memcpy(room, text.data(), n);
    room[n] = '\0';
}

std::int32_t focusName(void* screen, char* name, std::uint32_t capacity) {
    // The answer tells only whether a window is active: it is 1 even when the name is empty.
    if (!on(screen).activeWindow()) return 0;
    copyCut(on(screen).focusName(), name, capacity);
    return 1;
}

void advance(void* screen, std::int64_t milliseconds) {
    // Time moves only forward here; zero and negative steps do nothing.
    if (milliseconds > 0) on(screen).advance(std::chrono::milliseconds(milliseconds));
}

std::int32_t savePicture(void* screen, const char* path) {
    return path && writePicture(on(screen).picture(), path) ? 1 : 0;
}

void screenSize(void* screen, std::int32_t* width, std::int32_t* height) {
    const ScreenInfo info = on(screen).screen();
    if (width) *width = info.width;
    if (height) *height = info.height;
}

std::int32_t copyPicture(void* screen, std::uint32_t* pixels, std::int32_t width, std::int32_t height) {
    const Image shown = on(screen).picture();
    // The caller's room is laid out for its own width and height, so any other size is refused,
    // not scaled or cut.
    if (!pixels || width != shown.width() || height != shown.height()) return 0;
    // Four bytes a pixel: 800 by 600 takes 1,920,000. Widening first keeps the product out of
    // 32-bit arithmetic.
    std::memcpy(pixels, shown.data(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return 1;
}

std::int32_t windowCount(void* screen) { return static_cast<std::int32_t>(on(screen).zOrder().size()); }

std::int32_t windowInfo(void* screen, std::int32_t index, char* caption, std::uint32_t capacity,
                        std::int32_t* bounds) {
    // The list is made anew on each call, so an index holds only until a window opens, closes or
    // changes its place.
    const std::vector<Window*> windows = on(screen).zOrder();
    if (index < 0 || static_cast<std::size_t>(index) >= windows.size()) return 0;
    const Window& window = *windows[static_cast<std::size_t>(index)];
    copyCut(window.caption(), caption, capacity);
    if (bounds) {
        const Rect r = window.bounds();
        // The order of the edges is fixed here, whatever the layout of `Rect`; `bounds` needs room
        // for four numbers.
        const std::int32_t edges[4] = {r.left, r.top, r.right, r.bottom};
        std::memcpy(bounds, edges, sizeof edges);
    }
    return 1;
}

} // namespace
} // namespace link_calls

// `OwnClock` is the first base, so the clock exists, set to the present time, before the desktop
// takes its address.
LinkedHeadlessDesktop::LinkedHeadlessDesktop(KvAttachScreenFunction attachScreen)
    : detail::OwnClock{platform::ScopedClockOverride(platform::now())}, HeadlessDesktop(&clock),
      attach_(attachScreen) {
    link_.size = sizeof link_;
    link_.screen = this;
    link_.pressKey = &link_calls::pressKey;
    link_.type = &link_calls::type;
    link_.typeAlt = &link_calls::typeAlt;
    link_.mouse = &link_calls::mouse;
    link_.deliver = &link_calls::deliver;
    link_.advance = &link_calls::advance;
    // Sets the module's clock directly, without going through `advance`, so the desktop's timers
    // do not run for it.
    link_.setTime = [](void* screen, double dayCount) { link_calls::on(screen).clock.set(dayCount); };
    link_.savePicture = &link_calls::savePicture;
    link_.windowCount = &link_calls::windowCount;
    link_.windowInfo = &link_calls::windowInfo;
    link_.setInputSource = &link_calls::setInputSource;
    link_.focusName = &link_calls::focusName;
    link_.screenSize = &link_calls::screenSize;
    link_.copyPicture = &link_calls::copyPicture;
    // Attached last, since the program may call through the table at once. It gets the address of
    // a member, valid only as long as this desktop.
    attach_(&link_);
}

LinkedHeadlessDesktop::~LinkedHeadlessDesktop() { attach_(nullptr); }

std::unique_ptr<Desktop> makeDesktop() {
    // A program that offers to look at the module's screen gets it.
    const auto attachScreen =
        reinterpret_cast<KvAttachScreenFunction>(platform::hostProgramSymbol(kAttachScreenSymbol));
    if (attachScreen) return std::make_unique<LinkedHeadlessDesktop>(attachScreen);
    // No clock override here: timers still run on virtual time, but the module's clock does not
    // follow them.
    return std::make_unique<HeadlessDesktop>();
}

} // namespace kv::winsys

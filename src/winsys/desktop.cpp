#include "winsys/desktop.h"

namespace kv::winsys {

void Desktop::report(std::string_view what) noexcept {
    if (!failureReport_) return;
    try {
        failureReport_(what);
    } catch (...) {
        // A report that fails itself has nowhere left to go.
    }
}

} // namespace kv::winsys

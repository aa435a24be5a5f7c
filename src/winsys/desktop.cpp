#include "winsys/desktop.h"

namespace kv::winsys {

void Desktop::report(std::string_view what) noexcept {
    if (!failure_report_) return;
    try {
        failure_report_(what);
    } catch (...) {
        // A report that fails itself has nowhere left to go.
    }
}

} // namespace kv::winsys

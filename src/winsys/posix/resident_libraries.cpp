#include "winsys/posix/resident_libraries.h"

#include <array>
#include <cairo.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <glib-object.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace kv::winsys::headless {
namespace {

// A function of each library, by which the loader finds the file it came
// from: no library is named by a file name that could differ elsewhere.
template <typename Function>
const void* addressOf(Function* function) {
    return reinterpret_cast<const void*>(function);
}

void markResident(const void* inLibrary) {
    Dl_info info{};
    if (::dladdr(inLibrary, &info) == 0 || info.dli_fname == nullptr) return;
    // Taking a handle that is never closed is what keeps it: RTLD_NOLOAD
    // loads nothing new, RTLD_NODELETE outlives every dlclose.
    ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

void keepDrawingLibrariesLoaded() {
    static const bool kKept = [] {
        const std::array libraries{
            addressOf(&pango_cairo_create_layout),
            addressOf(&pango_layout_new),
            addressOf(&pango_fc_font_map_config_changed),
            addressOf(&cairo_create),
            addressOf(&FcInit),
            addressOf(&g_type_name),
            addressOf(&g_thread_new),
        };
        for (const void* function : libraries)
            markResident(function);
        return true;
    }();
    (void)kKept;
}

} // namespace kv::winsys::headless

/*
 * Opens the drawing library and keeps two of its entry points as plain pointers. The constructor
 * looks them up and passes on the desktop's resolver; DrawHTMLEx then calls through the stored
 * pointer, and the destructor withdraws the resolver.
 */
#include "forms/html_library.h"

namespace kv::forms {

namespace {
constexpr const char* kSourceEntry = "SetDeviceContextSource";
} // namespace

std::string HtmlLibraryPath(std::string_view moduleFile) {
    const std::string folder = platform::extractFileDir(moduleFile);
    if (folder.empty()) return {};
    return folder + platform::libraryFileName(kHtmlLibraryName);
}

THtmlLibrary::THtmlLibrary(const std::string& path, const winsys::Desktop& desktop)
    : Library(path.empty() ? nullptr : platform::DynamicLibrary::open(path)) {
    if (!Library) return;
    DrawEntry = Library->entryPoint<tDrawHTMLEx>(kDrawHtmlEntry);
    SourceEntry = Library->entryPoint<tSetDeviceContextSource>(kSourceEntry);
    const winsys::DeviceContextSource source = desktop.deviceContextSource();
    // This entry point is optional: without it drawing still works, and the destructor has nothing
    // to withdraw.
    if (SourceEntry && source.resolve) SourceEntry(source.desktop, source.resolve);
}

// The body runs before the Library member is destroyed, so the entry point can still be called
// here.
THtmlLibrary::~THtmlLibrary() {
    // The desktop may go before the library: it must not be reached after.
    if (SourceEntry) SourceEntry(nullptr, nullptr);
}

std::unique_ptr<THtmlLibrary> THtmlLibrary::LoadBesideModule(const winsys::Desktop& desktop) {
    return std::make_unique<THtmlLibrary>(HtmlLibraryPath(platform::moduleFilePath()), desktop);
}

bool THtmlLibrary::DrawHTMLEx(const std::string& html, std::uint32_t window, std::uint32_t deviceContext,
                              const winsys::Rect& area) const {
    if (!DrawEntry) return false;
    // The library's own result is dropped: true means it was called, not that it painted.
    DrawEntry(html.c_str(), window, deviceContext, area.left, area.top, area.right, area.bottom);
    return true;
}

} // namespace kv::forms

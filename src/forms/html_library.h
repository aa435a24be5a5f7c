// The outside library that draws the information panel's HTML, loaded once
// from the module's own folder and kept by the module with its windows.
#pragma once

#include "platform/calling_convention.h"
#include "platform/platform.h"
#include "winsys/desktop.h"
#include "winsys/geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kv::forms {

inline constexpr std::string_view kHtmlLibraryName = "Pirvex";
inline constexpr const char* kDrawHtmlEntry = "DrawHTMLEx";

// The library's file beside the module's (the folder with its separator, then
// the name); empty when the module's folder is not known: a bare name would
// let the system's search order pick up any file of that name, from the
// current folder first.
std::string HtmlLibraryPath(std::string_view moduleFile);

using tDrawHTMLEx = std::int32_t(KV_STDCALL*)(const char* html, std::uint32_t window,
                                              std::uint32_t deviceContext, std::int32_t left,
                                              std::int32_t top, std::int32_t right, std::int32_t bottom);

class THtmlLibrary {
public:
    // Loads the library from `path` and finds its entry point; a library that
    // is missing, or lacks the entry point, leaves nothing to draw with, for
    // good: it is not tried again. Where the desktop's canvases are named by
    // numbers of its own, the library is told how to reach them.
    THtmlLibrary(const std::string& path, const winsys::Desktop& desktop);
    ~THtmlLibrary();
    THtmlLibrary(const THtmlLibrary&) = delete;
    THtmlLibrary& operator=(const THtmlLibrary&) = delete;

    // Loaded from the module's own folder.
    static std::unique_ptr<THtmlLibrary> LoadBesideModule(const winsys::Desktop& desktop);

    bool CanDraw() const { return DrawEntry != nullptr; }
    // Has the library paint the page into the rectangle of the canvas the
    // device context names; false when there is no entry point to call.
    bool DrawHTMLEx(const std::string& html, std::uint32_t window, std::uint32_t deviceContext,
                    const winsys::Rect& area) const;

private:
    using tSetDeviceContextSource = void (*)(const void* desktop, winsys::SurfaceResolver resolve);

    std::unique_ptr<platform::DynamicLibrary> Library;
    tDrawHTMLEx DrawEntry = nullptr;
    tSetDeviceContextSource SourceEntry = nullptr;
};

} // namespace kv::forms

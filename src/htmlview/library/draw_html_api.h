// The library's entry points, as the module finds them by name.
#pragma once

#include "platform/calling_convention.h"
#include "winsys/device_context.h"

#include <cstdint>

#ifdef _WIN32
#define KV_HTML_EXPORT // named in the library's .def file
#else
#define KV_HTML_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Paints the page (zero-terminated, Windows-1251), background included, into
// the rectangle of the canvas the device context names, nothing outside it.
// The window is the one the canvas belongs to (not needed for drawing).
// Answers 1 when it drew, 0 when the device context names no canvas.
KV_HTML_EXPORT std::int32_t KV_STDCALL DrawHTMLEx(const char* html, std::uint32_t window,
                                                  std::uint32_t deviceContext, std::int32_t left,
                                                  std::int32_t top, std::int32_t right,
                                                  std::int32_t bottom) noexcept;

#ifndef _WIN32
// Where the device contexts DrawHTMLEx is given are the desktop's own
// numbers: how the library reaches the desktop. The module hands it over
// right after loading the library and an empty one before freeing it.
KV_HTML_EXPORT void SetDeviceContextSource(const void* desktop, kv::winsys::SurfaceResolver resolve) noexcept;
#endif

} // extern "C"

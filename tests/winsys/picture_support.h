// What the window tests do with the pictures they take: keep them under the
// build folder for a person to look at (KV_PICTURE_FOLDER, given by the test
// program), and count a window picture's pixels inside an area of its client,
// where the controls are, in the coordinates the controls are placed in.
#pragma once

#include "winsys/desktop.h"
#include "winsys/image.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace kv::testing {

// Writes the picture into the picture folder as `file` (its extension says
// the format).
inline void KeepPicture(const winsys::Image& shot, std::string_view file) {
    std::filesystem::create_directories(KV_PICTURE_FOLDER);
    EXPECT_TRUE(winsys::writePicture(shot, std::string(KV_PICTURE_FOLDER "/").append(file))) << file;
}

// The pixels of a framed window's picture (a form's or a dialog's, taken
// with its frame and caption bar) inside `area` of its client that show
// (what the window's shape cuts away does not) and satisfy `wanted`.
template <class Wanted>
int CountClientPixels(const winsys::Image& shot, const winsys::ScreenInfo& screen, const winsys::Rect& area,
                      Wanted wanted) {
    const int dx = screen.frameWidth;
    const int dy = screen.frameHeight + screen.captionHeight;
    int found = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            found += shot.opaque(x + dx, y + dy) && wanted(shot.pixel(x + dx, y + dy)) ? 1 : 0;
    return found;
}

// Those of exactly this colour.
inline int CountClientPixels(const winsys::Image& shot, const winsys::ScreenInfo& screen,
                             const winsys::Rect& area, winsys::Color colour) {
    return CountClientPixels(shot, screen, area, [colour](winsys::Color c) { return c == colour; });
}

} // namespace kv::testing

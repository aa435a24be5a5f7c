// Pictures of windows, on either system: what the window painted, cut to its
// region, and written to files a person can open.
#include "winsys/desktop.h"
#include "winsys/sample_form.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace kv::winsys;

// The folder has to be there before a picture is written, because writePicture does not create it
// and returns false.
std::string PictureFolder() {
    std::filesystem::create_directories(KV_PICTURE_FOLDER);
    return KV_PICTURE_FOLDER;
}

// Gives fewer bytes than asked for when the file is shorter, and an empty string when it cannot be
// opened. The BMP test relies on this to learn the size of a small file.
std::string FileStart(const std::string& path, std::size_t count) {
    std::ifstream file(path, std::ios::binary);
    std::string start(count, '\0');
    file.read(start.data(), static_cast<std::streamsize>(count));
    return start.substr(0, static_cast<std::size_t>(file.gcount()));
}

struct TwoColours : WindowEvents {
    void onPaint(Canvas& c) override {
        // Two halves that meet at y = 50, so a pixel near the top and one near the bottom tell
        // whether the picture is the right way up.
        c.fillRect({0, 0, 100, 50}, Color{0x336699});
        c.fillRect({0, 50, 100, 100}, Color{0xCC9933});
    }
};

TEST(WindowPicture, ShowsWhatTheWindowPaintedCutToItsRegion) {
    const std::unique_ptr<Desktop> screen = makeDesktop();
    TwoColours painter;
    const std::unique_ptr<Window> w =
        screen->createWindow({"", Border::None, {10, 10, 110, 110}, nullptr}, painter);
    // Wine without its desktop process makes no working windows; a real system always does.
    if (w->bounds().empty() || w->clientSize() == Size{}) GTEST_SKIP() << "no display to make windows on";
    EXPECT_EQ(w->clientSize(), (Size{100, 100}));

    Image whole = w->picture();
    ASSERT_EQ(whole.width(), 100);
    EXPECT_EQ(whole.pixel(5, 5), Color{0x336699});
    EXPECT_EQ(whole.pixel(95, 95), Color{0xCC9933});
    EXPECT_TRUE(whole.opaque(95, 5));

    w->setRegion({{{0, 0, 50, 100}}});
    EXPECT_EQ(w->region(), (Region{{{0, 0, 50, 100}}}));
    const Image cut = w->picture();
    EXPECT_EQ(cut.pixel(5, 95), Color{0xCC9933});
    EXPECT_FALSE(cut.opaque(95, 5)) << "outside the region nothing shows";
}

TEST(WindowPicture, IsWrittenAsBmpAndWhereTheSystemCanAsPng) {
    Image picture(3, 2, colors::kRed);
    const std::string folder = PictureFolder();
    ASSERT_TRUE(writePicture(picture, folder + "/red.bmp"));
    const std::string bmp = FileStart(folder + "/red.bmp", 128);
    ASSERT_EQ(bmp.size(), 54u + 3u * 2u * 4u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bmp[54 + 2]), 0xFF) << "first pixel's red byte";

#ifndef _WIN32
    ASSERT_TRUE(writePicture(picture, folder + "/red.png"));
    EXPECT_EQ(FileStart(folder + "/red.png", 8), "\x89PNG\r\n\x1A\n");
#endif
    EXPECT_FALSE(writePicture(picture, folder + "/red.gif")) << "no such format";
    EXPECT_FALSE(writePicture(picture, folder + "/no such folder/red.bmp"));
}

} // namespace

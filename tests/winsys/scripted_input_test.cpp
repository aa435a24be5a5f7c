// Scripted input reaching windows as real input does, on either system: the
// headless desktop delivers it itself, Windows gets the messages of real input.
#include "rtl/cp1251.h"
#include "winsys/desktop.h"
#include "winsys/headless/recording_window.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace kv::winsys;
using namespace kv::literals;
using kv::winsys::testing::RecordingWindow;
using Seen = std::vector<std::string>;

class Scripted : public ::testing::Test {
protected:
    std::unique_ptr<Window> Open(RecordingWindow& events, Rect bounds) {
        auto created = Windows->createWindow({"caption", Border::Dialog, bounds, nullptr}, events);
        created->show();
        return created;
    }
    // A screen point as the window's client coordinates, as the recordings write them.
    static std::string In(const Window& w, Point screenPoint) {
        const Point origin = w.clientToScreen({});
        return std::to_string(screenPoint.x - origin.x) + "," + std::to_string(screenPoint.y - origin.y);
    }
    // What the mouse did, without the activation notices, whose order between
    // two windows is each system's own.
    static Seen MouseOnly(RecordingWindow& events) {
        Seen seen = events.Take();
        std::erase_if(seen, [](const std::string& line) {
            return line.find("activated") != std::string::npos || line.find("focus") != std::string::npos;
        });
        return seen;
    }

    std::unique_ptr<Desktop> Windows = makeDesktop();
    ScriptedInput& Screen = Windows->scriptedInput();
    RecordingWindow A{"a"}, B{"b"};
};

TEST_F(Scripted, KeysAndCharactersGoToTheFocusWindowWithTheirShiftState) {
    auto wa = Open(A, {0, 0, 100, 100});
    auto wb = Open(B, {0, 0, 100, 100});
    if (wb->bounds().empty()) GTEST_SKIP() << "no display to make windows on";
    ASSERT_EQ(Windows->focusWindow(), wb.get());
    A.Take();
    B.Take();
    Screen.pressKey(keys::kInsert);
    Screen.pressKey(keys::kPageUp, shift::kCtrl);
    Screen.pressKey(keys::kEnter, shift::kShift);
    Screen.pressKey('A', shift::kCtrl);
    Screen.type("Ок1"_w);
    Screen.typeAlt("д"_w[0]);
    Screen.pressKey(keys::kEscape);
    Screen.pressKey(keys::kF4, shift::kAlt);
    Screen.deliverInput();
    EXPECT_EQ(
        B.Take(),
        (Seen{"b: down 45",  "b: up 45",        "b: down 33 +ctrl", "b: up 33 +ctrl",  "b: down 13 +shift",
              "b: char 13",  "b: up 13 +shift", "b: down 65 +ctrl", "b: char 1",       "b: up 65 +ctrl",
              "b: char 206", "b: char 234",     "b: char 49",       "b: alt char 228", "b: down 27",
              "b: char 27",  "b: up 27",        "b: down 115 +alt", "b: close",        "b: up 115 +alt"}));
    EXPECT_TRUE(A.Take().empty());

    wb->setEnabled(false);
    B.Take(); // Windows takes the focus from a window it disables
    Screen.type("x");
    Screen.deliverInput();
    EXPECT_TRUE(B.Take().empty()) << "a disabled window takes no keys";
    EXPECT_EQ(Screen.pendingInput(), 0u);
}

TEST_F(Scripted, MouseGoesToTheTopmostWindowWhoseRegionHoldsThePoint) {
    auto wa = Open(A, {0, 0, 200, 200});
    auto wb = Open(B, {100, 100, 300, 300});
    if (wb->bounds().empty()) GTEST_SKIP() << "no display to make windows on";
    A.Take();
    B.Take();
    Screen.click({150, 150});
    Screen.deliverInput();
    EXPECT_EQ(MouseOnly(B), (Seen{"b: press " + In(*wb, {150, 150}), "b: release " + In(*wb, {150, 150})}));

    // Cut b's corner away: the point now falls through to a, which a press activates.
    wb->setRegion({{{60, 60, 200, 200}}});
    Screen.mouseDown({150, 150}, MouseButton::Right);
    Screen.mouseMove({160, 155});
    Screen.deliverInput();
    EXPECT_EQ(MouseOnly(A),
              (Seen{"a: press " + In(*wa, {150, 150}) + " right", "a: move " + In(*wa, {160, 155})}));
    EXPECT_TRUE(MouseOnly(B).empty());
    EXPECT_EQ(Windows->activeWindow(), wa.get());

    wa->setEnabled(false);
    A.Take();
    Screen.click({10, 10});
    Screen.click({1500, 1500});
    Screen.deliverInput();
    EXPECT_TRUE(A.Take().empty()) << "a disabled window, and a point on no window, take nothing";
    EXPECT_TRUE(B.Take().empty());
}

// The wheel turns over the window under the mouse, with its shift state. A
// button held keeps the mouse with the window pressed on, outside it too,
// until the release; the next move goes where the mouse is.
TEST_F(Scripted, TheWheelGoesUnderTheMouseAndAHeldButtonKeepsTheMouseWhereItWasPressed) {
    auto wa = Open(A, {0, 0, 200, 200});
    auto wb = Open(B, {300, 0, 500, 200});
    if (wb->bounds().empty()) GTEST_SKIP() << "no display to make windows on";
    A.Take();
    B.Take();
    Screen.mouseWheel({50, 60}, -kWheelNotch);
    Screen.mouseWheel({350, 60}, 2 * kWheelNotch, shift::kCtrl);
    Screen.deliverInput();
    EXPECT_EQ(MouseOnly(A), (Seen{"a: wheel -120 " + In(*wa, {50, 60})}));
    EXPECT_EQ(MouseOnly(B), (Seen{"b: wheel 240 " + In(*wb, {350, 60}) + " +ctrl"}));

    Screen.mouseDown({50, 60});
    Screen.mouseMove({350, 70});
    Screen.mouseUp({350, 70});
    Screen.mouseMove({360, 80});
    Screen.deliverInput();
    EXPECT_EQ(MouseOnly(A), (Seen{"a: press " + In(*wa, {50, 60}), "a: move " + In(*wa, {350, 70}),
                                  "a: release " + In(*wa, {350, 70})}));
    EXPECT_EQ(MouseOnly(B), (Seen{"b: move " + In(*wb, {360, 80})}));
}

// A window's right and bottom edges, and its region's, lie just outside it, as
// every rectangle of the system keeps them.
TEST_F(Scripted, AClickOnTheRightOrBottomEdgeMissesTheWindow) {
    auto wb = Windows->createWindow({"", Border::None, {100, 100, 200, 180}, nullptr}, B);
    wb->show();
    if (wb->bounds().empty()) GTEST_SKIP() << "no display to make windows on";
    struct Click {
        Point At;
        bool Hits;
        const char* Where;
    };
    const auto clickEach = [&](std::initializer_list<Click> clicks) {
        for (const Click& c : clicks) {
            B.Take();
            Screen.click(c.At);
            Screen.deliverInput();
            EXPECT_EQ(!MouseOnly(B).empty(), c.Hits) << c.Where;
        }
    };
    clickEach({
        {{100, 100}, true, "the top-left corner"},
        {{199, 179}, true, "just inside the right and bottom edges"},
        {{200, 150}, false, "on the right edge"},
        {{150, 180}, false, "on the bottom edge"},
        {{99, 150}, false, "left of the left edge"},
    });
    wb->setRegion({{{10, 10, 50, 40}}});
    clickEach({
        {{110, 110}, true, "the region's top-left corner"},
        {{149, 139}, true, "just inside the region's right and bottom edges"},
        {{150, 120}, false, "on the region's right edge"},
        {{120, 140}, false, "on the region's bottom edge"},
    });
}

} // namespace

namespace {

// Opens another window when Space goes down on it, as a list opens a pop-up.
class OpeningOnSpace : public RecordingWindow {
public:
    using RecordingWindow::RecordingWindow;
    void onKeyDown(const KeyEvent& key) override {
        RecordingWindow::onKeyDown(key);
        if (key.key == keys::kSpace && Open) Open();
    }
    std::function<void()> Open;
};

TEST(ScriptedKeys, TheCharacterOfAKeyGoesToTheWindowThatTookTheKeyEvenWhenItOpenedAnother) {
    const std::unique_ptr<Desktop> desktop = makeDesktop();
    ScriptedInput& screen = desktop->scriptedInput();
    OpeningOnSpace list{"list"};
    RecordingWindow popup{"popup"};
    auto listWindow = desktop->createWindow({"list", Border::Dialog, {0, 0, 100, 100}, nullptr}, list);
    listWindow->show();
    if (listWindow->bounds().empty()) GTEST_SKIP() << "no display to make windows on";
    std::unique_ptr<Window> popupWindow;
    list.Open = [&] {
        popupWindow = desktop->createWindow({"popup", Border::Dialog, {20, 20, 80, 80}, nullptr}, popup);
        popupWindow->show();
    };
    list.Take();
    screen.pressKey(keys::kSpace);
    screen.type("x");
    screen.deliverInput();
    const auto has = [](const Seen& seen, const std::string& line) {
        return std::find(seen.begin(), seen.end(), line) != seen.end();
    };
    const Seen byList = list.Take();
    const Seen byPopup = popup.Take();
    EXPECT_TRUE(has(byList, "list: char 32")) << "Space types a blank where it went down";
    EXPECT_FALSE(has(byPopup, "popup: char 32"));
    EXPECT_TRUE(has(byPopup, "popup: char 120")) << "what is typed afterwards goes to the new window";

    // The window that took the key is gone before its character comes: the
    // character goes nowhere.
    list.Open = [&] { listWindow.reset(); };
    popupWindow.reset();
    listWindow = desktop->createWindow({"list", Border::Dialog, {0, 0, 100, 100}, nullptr}, list);
    listWindow->show();
    list.Take();
    screen.pressKey(keys::kSpace);
    screen.deliverInput();
    EXPECT_FALSE(has(list.Take(), "list: char 32"));
}

} // namespace

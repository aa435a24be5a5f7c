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
    // Showing a window already sends it notices, so tests call take() on the recorders before they
    // script input. The recorder is taken by reference and has to outlive the window.
    std::unique_ptr<Window> Open(RecordingWindow& events, Rect bounds) {
        auto created = desktop->createWindow({"caption", Border::dialog, bounds, nullptr}, events);
        created->show();
        return created;
    }
    // What the mouse did, without the activation notices, whose order between
    // two windows is each system's own.
    static Seen MouseOnly(RecordingWindow& events) {
        // This empties the whole record, so the notices filtered out below are lost to later
        // checks. Searching for "activated" also catches "deactivated", and "focus" also catches
        // "no focus".
        Seen seen = events.take();
        std::erase_if(seen, [](const std::string& line) {
            return line.find("activated") != std::string::npos || line.find("focus") != std::string::npos;
        });
        return seen;
    }

    // Has to stay declared before the reference below, which is initialised from it.
    std::unique_ptr<Desktop> desktop = makeDesktop();
    ScriptedInput& screen = desktop->scriptedInput();
    RecordingWindow a{"a"}, b{"b"};
};

TEST_F(Scripted, KeysAndCharactersGoToTheFocusWindowWithTheirShiftState) {
    // The two windows share the same bounds; the one shown last holds the focus, and the test
    // makes sure of that before it sends keys.
    auto wa = Open(a, {0, 0, 100, 100});
    auto wb = Open(b, {0, 0, 100, 100});
    if (wb->bounds().empty()) GTEST_SKIP() << "no display to make windows on";
    ASSERT_EQ(desktop->focusWindow(), wb.get());
    a.take();
    b.take();
    // Insert and Page Up type nothing, so they give just down and up. Enter and Escape give their
    // character between the two.
    screen.pressKey(keys::insert);
    screen.pressKey(keys::page_up, shift::ctrl);
    screen.pressKey(keys::enter, shift::shift);
    // Ctrl with a letter types a control character: A is 65, and 65 - 64 gives the 1 expected
    // below.
    screen.pressKey('A', shift::ctrl);
    // Typed text arrives as characters without key notices around it, one for each code page 1251
    // byte: 206, 234 and 49.
    screen.type("Ок1"_w);
    screen.typeAlt("д"_w[0]);
    screen.pressKey(keys::escape);
    // Alt+F4 asks the window to close, and that request comes between the key's down and up.
    screen.pressKey(keys::f4, shift::alt);
    screen.deliverInput();
    EXPECT_EQ(
        b.take(),
        (Seen{"b: down 45",  "b: up 45",        "b: down 33 +ctrl", "b: up 33 +ctrl",  "b: down 13 +shift",
              "b: char 13",  "b: up 13 +shift", "b: down 65 +ctrl", "b: char 1",       "b: up 65 +ctrl",
              "b: char 206", "b: char 234",     "b: char 49",       "b: alt char 228", "b: down 27",
              "b: char 27",  "b: up 27",        "b: down 115 +alt", "b: close",        "b: up 115 +alt"}));
    EXPECT_TRUE(a.take().empty());

    wb->setEnabled(false);
    b.take(); // Windows takes the focus from a window it disables
    screen.type("x");
    screen.deliverInput();
    EXPECT_TRUE(b.take().empty()) << "a disabled window takes no keys";
    // The character for the disabled window has been used up and not kept back, so it cannot turn
    // up later when the window is enabled again.
    EXPECT_EQ(screen.pendingInput(), 0u);
}

TEST_F(Scripted, MouseGoesToTheTopmostWindowWhoseRegionHoldsThePoint) {
    auto wa = Open(a, {0, 0, 200, 200});
    auto wb = Open(b, {100, 100, 300, 300});
    if (wb->bounds().empty()) GTEST_SKIP() << "no display to make windows on";
    // The expected text is in client coordinates. They are worked out from the window's real
    // origin, because frame and caption sizes differ between systems.
    const auto in = [](const Window& w, Point screen_point) {
        const Point origin = w.clientToScreen({});
        return std::to_string(screen_point.x - origin.x) + "," + std::to_string(screen_point.y - origin.y);
    };
    a.take();
    b.take();
    // The point lies in both windows, which overlap from 100 to 200; b was shown last and is on
    // top.
    screen.click({150, 150});
    screen.deliverInput();
    EXPECT_EQ(MouseOnly(b), (Seen{"b: press " + in(*wb, {150, 150}), "b: release " + in(*wb, {150, 150})}));

    // Cut b's corner away: the point now falls through to a, which a press activates.
    wb->setRegion({{{60, 60, 200, 200}}});
    // The region is relative to the window, which starts at (100, 100), so b now begins at (160,
    // 160) on the screen. The press is at (50, 50) within b. The move is at (60, 55), which is
    // past the left edge but still above the top one, so it misses b as well.
    screen.mouseDown({150, 150}, MouseButton::right);
    screen.mouseMove({160, 155});
    screen.deliverInput();
    EXPECT_EQ(MouseOnly(a),
              (Seen{"a: press " + in(*wa, {150, 150}) + " right", "a: move " + in(*wa, {160, 155})}));
    EXPECT_TRUE(MouseOnly(b).empty());
    EXPECT_EQ(desktop->activeWindow(), wa.get());

    wa->setEnabled(false);
    a.take();
    // The first point lies in a alone, since b starts at 100; the second lies beyond both windows.
    screen.click({10, 10});
    screen.click({1500, 1500});
    screen.deliverInput();
    EXPECT_TRUE(a.take().empty()) << "a disabled window, and a point on no window, take nothing";
    EXPECT_TRUE(b.take().empty());
}

} // namespace

namespace {

// Opens another window when Space goes down on it, as a list opens a pop-up.
class OpeningOnSpace : public RecordingWindow {
public:
    using RecordingWindow::RecordingWindow;
    // The key is noted before the callback runs, so the record holds it even if the callback
    // destroys the window.
    void onKeyDown(const KeyEvent& key) override {
        RecordingWindow::onKeyDown(key);
        if (key.key == keys::space && open) open();
    }
    // May be empty, in which case Space is merely recorded. The test replaces it between its two
    // halves.
    std::function<void()> open;
};

TEST(ScriptedKeys, TheCharacterOfAKeyGoesToTheWindowThatTookTheKeyEvenWhenItOpenedAnother) {
    const std::unique_ptr<Desktop> desktop = makeDesktop();
    ScriptedInput& screen = desktop->scriptedInput();
    OpeningOnSpace list{"list"};
    RecordingWindow popup{"popup"};
    auto listWindow = desktop->createWindow({"list", Border::dialog, {0, 0, 100, 100}, nullptr}, list);
    listWindow->show();
    if (listWindow->bounds().empty()) GTEST_SKIP() << "no display to make windows on";
    std::unique_ptr<Window> popupWindow;
    // Runs in the middle of delivering the key, so the focus moves to the new window after Space
    // went down and before its character comes.
    list.open = [&] {
        popupWindow = desktop->createWindow({"popup", Border::dialog, {20, 20, 80, 80}, nullptr}, popup);
        popupWindow->show();
    };
    list.take();
    screen.pressKey(keys::space);
    // Scripted before the pop-up exists and still expected there, so the receiver of typed text
    // has to be chosen on delivery and not when type() is called.
    screen.type("x");
    screen.deliverInput();
    // Looks for single lines and leaves the rest open, such as focus notices and which window sees
    // the key come up.
    const auto has = [](const Seen& seen, const std::string& line) {
        return std::find(seen.begin(), seen.end(), line) != seen.end();
    };
    const Seen byList = list.take();
    const Seen byPopup = popup.take();
    EXPECT_TRUE(has(byList, "list: char 32")) << "Space types a blank where it went down";
    EXPECT_FALSE(has(byPopup, "popup: char 32"));
    EXPECT_TRUE(has(byPopup, "popup: char 120")) << "what is typed afterwards goes to the new window";

    // The window that took the key is gone before its character comes: the
    // character goes nowhere.
    list.open = [&] { listWindow.reset(); };
    popupWindow.reset();
    listWindow = desktop->createWindow({"list", Border::dialog, {0, 0, 100, 100}, nullptr}, list);
    listWindow->show();
    list.take();
    screen.pressKey(keys::space);
    screen.deliverInput();
    EXPECT_FALSE(has(list.take(), "list: char 32"));
}

} // namespace

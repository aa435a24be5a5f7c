// The system's desktop with an application on it, and a form shown there that
// the tests type into and click on as an operator would, through the
// desktop's scripted input: the same on the headless desktop and on Windows.
#pragma once

#include "toolkit/form.h"
#include "winsys/desktop.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kv::toolkit::test {

// Where the system cannot make windows there is nothing to type into.
inline bool HasDisplay(winsys::Desktop& desktop) {
    winsys::WindowEvents quiet;
    return !desktop.createWindow({"", winsys::Border::None, {0, 0, 10, 10}, nullptr}, quiet)
                ->bounds()
                .empty();
}

// "item 0", "item 1" and so on: a list's items of no interest but their number.
inline std::vector<std::string> NumberedItems(int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i)
        items.push_back("item " + std::to_string(i));
    return items;
}

// A memo's text of `count` lines "line 0", "line 1"... but for line `wide`,
// wider than the boxes of the tests show it; each line ends in CR LF.
inline std::string LinesWithOneWide(int count, int wide) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i == wide ? "a line far wider than the memo shows it, and wider still"
                           : "line " + std::to_string(i)) +
                "\r\n";
    return text;
}

class FormFixture : public ::testing::Test {
protected:
    FormFixture() { Form.SetClientSize(300, 200); }

    void SetUp() override {
        if (!HasDisplay(*FDesktop)) GTEST_SKIP() << "no display to make windows on";
    }

    template <typename T>
    T& Place(TControl& parent, int left, int top, int width, int height, std::string name = {}) {
        T& control = parent.Make<T>();
        control.SetBounds(left, top, width, height);
        control.SetName(std::move(name));
        return control;
    }
    // Typed and delivered now.
    void Press(int key, winsys::ShiftState shift = winsys::shift::kNone) {
        Screen.pressKey(key, shift);
        Screen.deliverInput();
    }
    void Type(std::string_view text) {
        Screen.type(text);
        Screen.deliverInput();
    }
    void Click(const TControl& control, Point at = {3, 3},
               winsys::MouseButton button = winsys::MouseButton::Left) {
        const Rect r = control.FormRect();
        const Point onScreen = const_cast<TForm&>(Form).ClientToScreen({r.left + at.x, r.top + at.y});
        Screen.mouseDown(onScreen, button);
        Screen.mouseUp(onScreen, button);
        Screen.deliverInput();
    }

private:
    std::unique_ptr<winsys::Desktop> FDesktop = winsys::makeDesktop();

protected:
    winsys::ScriptedInput& Screen = FDesktop->scriptedInput();
    TApplication App{*FDesktop};
    TForm Form{App};
};

} // namespace kv::toolkit::test

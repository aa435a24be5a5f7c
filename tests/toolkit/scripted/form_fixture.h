// The system's desktop with an application on it, and a form shown there that
// the tests type into and click on as an operator would, through the
// desktop's scripted input: the same on the headless desktop and on Windows.
#pragma once

#include "toolkit/form.h"
#include "winsys/desktop.h"

#include <gtest/gtest.h>
#include <memory>

namespace kv::toolkit::test {

// Where the system cannot make windows there is nothing to type into.
inline bool HasDisplay(winsys::Desktop& desktop) {
    winsys::WindowEvents quiet;
    return !desktop.createWindow({"", winsys::Border::none, {0, 0, 10, 10}, nullptr}, quiet)
                ->bounds()
                .empty();
}

class FormFixture : public ::testing::Test {
protected:
    FormFixture() { form.SetClientSize(300, 200); }

    void SetUp() override {
        if (!HasDisplay(*desktop_)) GTEST_SKIP() << "no display to make windows on";
    }

    template <typename T>
    T& Place(TControl& parent, int left, int top, int width, int height, std::string name = {}) {
        T& control = parent.Make<T>();
        control.SetBounds(left, top, width, height);
        control.Name = std::move(name);
        return control;
    }
    // Typed and delivered now.
    void Press(int key, winsys::shift_state shift = winsys::shift::none) {
        screen.pressKey(key, shift);
        screen.deliverInput();
    }
    void Type(std::string_view text) {
        screen.type(text);
        screen.deliverInput();
    }
    void Click(const TControl& control, Point at = {3, 3},
               winsys::MouseButton button = winsys::MouseButton::left) {
        const Rect r = control.FormRect();
        const Point on_screen = const_cast<TForm&>(form).ClientToScreen({r.left + at.x, r.top + at.y});
        screen.mouseDown(on_screen, button);
        screen.mouseUp(on_screen, button);
        screen.deliverInput();
    }

private:
    std::unique_ptr<winsys::Desktop> desktop_ = winsys::makeDesktop();

protected:
    winsys::ScriptedInput& screen = desktop_->scriptedInput();
    TApplication app{*desktop_};
    TForm form{app};
};

} // namespace kv::toolkit::test

// A pop-up menu: items with captions, shortcut keys, separators, visibility
// and enabling; popped up at a screen point, it takes the keyboard and the
// mouse until an item is chosen or it is dismissed.
#pragma once

#include "toolkit/control.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kv::toolkit {

class TForm;

struct TShortCut {
    int key = 0; // none
    shift_state shift = winsys::shift::none;
    friend bool operator==(const TShortCut&, const TShortCut&) = default;
};

class TMenuItem {
public:
    std::string Name;
    std::string Caption; // "-" is a separator
    TShortCut ShortCut;
    bool Visible = true;
    bool Enabled = true;
    std::function<void(TMenuItem&)> OnClick;

    bool IsSeparator() const { return Caption == "-"; }
    // Runs OnClick when the item is visible and enabled; answers whether it did.
    bool Click();
};

class TPopupMenu {
public:
    TMenuItem& Add(std::string_view caption, TShortCut shortcut = {},
                   std::function<void(TMenuItem&)> on_click = {});
    TMenuItem& AddSeparator();
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
    TMenuItem* Find(std::string_view name) const;

    // The item with this shortcut acts when it is visible and enabled, and
    // only then is the key consumed.
    bool IsShortCut(int key, shift_state shift);

    // Before the menu shows, so its owner can set its items up.
    std::function<void(TPopupMenu&)> OnPopup;

    // Shows the menu with its top-left corner at `screen` (moved to stay on
    // the screen) and runs until it closes; the chosen item, or nothing.
    TMenuItem* Popup(TForm& owner, Point screen);
    bool Showing() const { return showing_; }

private:
    std::vector<std::unique_ptr<TMenuItem>> items_;
    bool showing_ = false;
};

} // namespace kv::toolkit

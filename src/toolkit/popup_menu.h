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
    int Key = 0; // none
    ShiftState Shift = winsys::shift::kNone;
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
                   std::function<void(TMenuItem&)> onClick = {});
    TMenuItem& AddSeparator();
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem& Items(int index) const { return *FItems.at(static_cast<std::size_t>(index)); }
    TMenuItem* Find(std::string_view name) const;

    // The item with this shortcut acts when it is visible and enabled, and
    // only then is the key consumed.
    bool IsShortCut(int key, ShiftState shift);

    // Before the menu shows, so its owner can set its items up.
    std::function<void(TPopupMenu&)> OnPopup;

    // Shows the menu with its top-left corner at `screen` (moved to stay on
    // the screen) and runs until it closes; the chosen item, or nothing.
    TMenuItem* Popup(TForm& owner, Point screen);
    bool Showing() const { return FShowing; }

private:
    std::vector<std::unique_ptr<TMenuItem>> FItems;
    bool FShowing = false;
};

} // namespace kv::toolkit

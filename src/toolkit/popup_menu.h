// A pop-up menu: items with captions, shortcut keys, separators, visibility
// and enabling; popped up at a screen point, it takes the keyboard and the
// mouse until an item is chosen or it is dismissed.
#pragma once

#include "toolkit/control.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kv::toolkit {

class TForm;

struct TShortCut {
    int Key = 0; // none
    ShiftState Shift = winsys::shift::kNone;
    friend bool operator==(const TShortCut&, const TShortCut&) = default;
};

class TPopupMenu;

class TMenuItem {
public:
    // An item of `menu`, which makes its items through `Add`.
    explicit TMenuItem(TPopupMenu& menu) : FMenu(menu) {}
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    void SetName(std::string name) { FName = std::move(name); }
    const std::string& Name() const { return FName; }
    std::string Caption; // "-" is a separator
    TShortCut ShortCut;
    // A menu showing follows its items: an item hidden or shown again
    // changes its rows, one enabled or disabled is drawn anew.
    void SetVisible(bool visible);
    bool Visible() const { return FVisible; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return FEnabled; }
    std::function<void(TMenuItem&)> OnClick;

    bool IsSeparator() const { return Caption == "-"; }
    // Runs OnClick when the item is visible and enabled; answers whether it did.
    bool Click();

private:
    TPopupMenu& FMenu;
    std::string FName;
    bool FVisible = true;
    bool FEnabled = true;
};

class TPopupMenu {
public:
    // Its items know it, so it stays where it was made.
    TPopupMenu() = default;
    TPopupMenu(const TPopupMenu&) = delete;
    TPopupMenu& operator=(const TPopupMenu&) = delete;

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
    bool Showing() const { return FView != nullptr; }

private:
    friend class TMenuItem;
    class TMenuView;
    // An item changed: a menu showing redraws it, or lays its rows out anew.
    void ItemChanged(bool rowsChanged);

    std::vector<std::unique_ptr<TMenuItem>> FItems;
    // The menu's window while it shows.
    TMenuView* FView = nullptr;
};

} // namespace kv::toolkit

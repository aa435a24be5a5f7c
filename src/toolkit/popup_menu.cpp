/*
 * Builds pop-up menus and runs them modally. Popup makes a TMenuView for the length of one call;
 * its window events only move the highlight or record a choice and a closing flag, which end the
 * loop in Run. The chosen item's OnClick runs after the view is gone. While the view exists the
 * menu points to it through FView, and that is how item setters reach the rows on screen. Shortcut
 * keys take another path, from IsShortCut straight to Click, with no window.
 */
#include "toolkit/popup_menu.h"

#include "toolkit/classic_look.h"
#include "toolkit/focus_return.h"
#include "toolkit/form.h"

#include <algorithm>

namespace kv::toolkit {

namespace {

// onPaint, Measure and RowAt each add up these heights from a top margin of 2, so a change to the
// row layout must be made in all three.
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;

// Builds the text shown in the key column, such as "Ctrl+F5" for Ctrl with kF1 + 4. A key with no
// name here leaves only the modifiers, and key 0 without modifiers gives an empty text.
std::string ShortCutText(const TShortCut& shortcut) {
    namespace keys = winsys::keys;
    std::string text;
    if (shortcut.Shift & winsys::shift::kCtrl) text += "Ctrl+";
    if (shortcut.Shift & winsys::shift::kAlt) text += "Alt+";
    if (shortcut.Shift & winsys::shift::kShift) text += "Shift+";
    const int key = shortcut.Key;
    if (key >= keys::kF1 && key < keys::kF1 + 24) return text + "F" + std::to_string(key - keys::kF1 + 1);
    if (key == keys::kEscape) return text + "Esc";
    if (key == keys::kEnter) return text + "Enter";
    if (key == keys::kInsert) return text + "Ins";
    if (key == keys::kDel) return text + "Del";
    if (key == keys::kHome) return text + "Home";
    if (key == keys::kEnd) return text + "End";
    if (key == keys::kPageUp) return text + "PgUp";
    if (key == keys::kPageDown) return text + "PgDn";
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return text + static_cast<char>(key);
    return text;
}

} // namespace

// The menu's own window: rows of the visible items, a highlighted one,
// closing on a choice, on Esc or when another window takes the activation.
// It follows its items while it shows.
class TPopupMenu::TMenuView final : public winsys::WindowEvents {
public:
    // Layout comes first because the window is created with the bounds it works out. FView is set
    // last: from then on item changes reach ItemChanged, which needs FWindow.
    TMenuView(TPopupMenu& menu, TForm& owner, Point screen)
        : FMenu(menu), FOwner(owner), FAnchor(screen), FFont(owner.EffectiveFont()) {
        Layout();
        winsys::WindowOptions options;
        options.border = winsys::Border::None;
        options.bounds = FBounds;
        options.owner = owner.Handle();
        FWindow = Desktop().createWindow(options, *this);
        FMenu.FView = this;
    }
    ~TMenuView() override { FMenu.FView = nullptr; }
    TMenuView(const TMenuView&) = delete;
    TMenuView& operator=(const TMenuView&) = delete;

    // Until an item is chosen or the menu dismissed; the chosen item, or nothing.
    TMenuItem* Run() {
        TFocusReturn back(FOwner.Application());
        FWindow->show();
        // A menu whose form goes away goes with it.
        (void)Desktop().runLoop([&] { return FClosed || !FOwner.Handle()->visible(); });
        // Asked before the window is hidden, since afterwards it could no longer tell whether the
        // menu still held the activation when it closed.
        const bool keptActivation = FWindow->active();
        FWindow->hide();
        back.Restore(keptActivation);
        return FChosen;
    }

    // Hidden or shown rows change the window's size and place, so they are measured again; a menu
    // left without rows closes itself. Enabling changes only colours and needs just the repaint.
    void ItemChanged(bool rowsChanged) {
        if (rowsChanged) {
            Layout();
            FWindow->setBounds(FBounds);
            if (FRows.empty()) FClosed = true;
        }
        FWindow->invalidate();
    }

    void onPaint(Canvas& c) override {
        namespace colors = winsys::colors;
        // Larger than the menu is expected to be, so the background needs no exact size; the frame
        // below uses the real bounds.
        const Rect all{0, 0, 2000, 2000};
        c.fillRect(all, colors::kFace);
        c.setFont(FFont);
        const int width = FBounds.width();
        int y = 2;
        for (std::size_t i = 0; i < FRows.size(); ++i) {
            const TMenuItem& item = *FRows[i];
            if (item.IsSeparator()) {
                c.bevel({2, y + 3, width - 2, y + 5}, colors::kShadow, colors::kHighlight);
                y += kSeparatorHeight;
                continue;
            }
            const Rect row{2, y, width - 2, y + kItemHeight};
            const bool lit = static_cast<int>(i) == FHighlighted;
            if (lit) c.fillRect(row, kSelectionColor);
            TFont f = FFont;
            f.color = !item.Enabled() ? kGrayTextColor : lit ? kSelectionTextColor : colors::kBlack;
            c.setFont(f);
            c.drawText({row.left + 20, row.top, row.right, row.bottom}, StripHotKey(item.Caption),
                       winsys::text::kVcenter);
            c.drawText({FKeyColumn, row.top, row.right, row.bottom}, ShortCutText(item.ShortCut),
                       winsys::text::kVcenter);
            y += kItemHeight;
        }
        // The frame is drawn last and lies in the two-pixel margin that the rows leave free at
        // each edge.
        c.bevel({0, 0, width, FBounds.height()}, colors::kLight, colors::kDarkShadow);
        c.bevel({1, 1, width - 1, FBounds.height() - 1}, colors::kHighlight, colors::kShadow);
    }

    void onKeyDown(const winsys::KeyEvent& key) override {
        namespace keys = winsys::keys;
        if (key.key == keys::kEscape)
            FClosed = true;
        else if (key.key == keys::kDown)
            Move(+1);
        else if (key.key == keys::kUp)
            Move(-1);
        else if (key.key == keys::kEnter)
            Choose(FHighlighted);
    }

    void onMouseDown(const winsys::MouseEvent& mouse) override { FHighlighted = RowAt(mouse.position.y); }
    // The highlighted item stands for the focus while the menu shows.
    std::string focusName() const override {
        return FHighlighted >= 0 ? FRows[static_cast<std::size_t>(FHighlighted)]->Name() : std::string();
    }
    // The row under the mouse at release counts, not the one pressed, so a press may slide to
    // another item. Released outside the rows, RowAt gives -1 and the menu stays open.
    void onMouseUp(const winsys::MouseEvent& mouse) override {
        if (mouse.button == winsys::MouseButton::Left) Choose(RowAt(mouse.position.y));
    }
    void onActivate(bool active) override {
        if (!active) FClosed = true;
    }
    void onCloseRequest() override { FClosed = true; }

private:
    winsys::Desktop& Desktop() const { return FOwner.Application().Desktop(); }

    // The rows of the visible items, measured, and the window's place for
    // them on the screen; the highlight stays on its item while it is shown.
    void Layout() {
        // Taken before FRows is cleared, because the highlight is an index into the old rows. If
        // item 3 is lit and item 1 gets hidden, the same item is found again at 2; if the lit item
        // itself is hidden, the highlight becomes -1.
        const TMenuItem* lit = FHighlighted >= 0 ? FRows[static_cast<std::size_t>(FHighlighted)] : nullptr;
        FRows.clear();
        for (const auto& item : FMenu.FItems)
            if (item->Visible()) FRows.push_back(item.get());
        const auto at = std::find(FRows.begin(), FRows.end(), lit);
        FHighlighted = lit && at != FRows.end() ? static_cast<int>(at - FRows.begin()) : -1;
        const winsys::Size size = Measure();
        const winsys::ScreenInfo metrics = Desktop().screen();
        // Moves the corner so that the whole menu fits: 200 wide, asked for at x 900 on a screen
        // 1024 wide, it opens at 824. The inner max keeps the clamp's limits in order when the
        // menu is larger than the screen, and it then starts at 0.
        const Point corner{std::clamp(FAnchor.x, 0, std::max(0, metrics.width - size.width)),
                           std::clamp(FAnchor.y, 0, std::max(0, metrics.height - size.height))};
        FBounds = Rect::fromSize(corner, size);
    }

    // Measures on a one-pixel scratch image, as the first call comes before the window exists.
    // Three items and a separator are 4 + 3 * 18 + 8 = 66 high. Captions are measured without
    // their hot-key mark, just as they are drawn.
    winsys::Size Measure() {
        winsys::Image scratch(1, 1);
        const auto canvas = Desktop().imageCanvas(scratch);
        canvas->setFont(FFont);
        int text = 0, keys = 0, height = 4;
        for (const TMenuItem* item : FRows) {
            height += item->IsSeparator() ? kSeparatorHeight : kItemHeight;
            text = std::max(text, canvas->textExtent(StripHotKey(item->Caption)).width);
            keys = std::max(keys, canvas->textExtent(ShortCutText(item->ShortCut)).width);
        }
        // With captions up to 100 wide the keys start at 148; keys up to 40 wide then make the
        // menu 212 wide.
        FKeyColumn = 24 + text + 24;
        return {FKeyColumn + keys + 24, height};
    }

    // Goes round the ends and passes over separators, but stops on disabled items. With no rows
    // the loop does not run, so there is no division by zero; with separators alone the highlight
    // stays put.
    void Move(int step) {
        const auto n = static_cast<int>(FRows.size());
        for (int i = 1; i <= n; ++i) {
            // The second "+ n" is needed because % keeps the sign in C++: Up from row 0 of 4 gives
            // -1, then 3.
            const int at = ((FHighlighted + step * i) % n + n) % n;
            if (!FRows[static_cast<std::size_t>(at)]->IsSeparator()) {
                FHighlighted = at;
                return;
            }
        }
    }
    // Only records the choice and ends the loop; Popup runs the item's action later. Row -1, as
    // from Enter with nothing highlighted, is ignored.
    void Choose(int row) {
        if (row < 0 || row >= static_cast<int>(FRows.size())) return;
        TMenuItem* item = FRows[static_cast<std::size_t>(row)];
        if (item->IsSeparator() || !item->Enabled()) return; // a disabled item does nothing
        FChosen = item;
        FClosed = true;
    }
    // Repeats the walk of onPaint. For an item, a separator and an item the rows start at 2, 20
    // and 28, so y 30 is row 2; the margins give -1.
    int RowAt(int y) const {
        int top = 2;
        for (std::size_t i = 0; i < FRows.size(); ++i) {
            const int h = FRows[i]->IsSeparator() ? kSeparatorHeight : kItemHeight;
            if (y >= top && y < top + h) return static_cast<int>(i);
            top += h;
        }
        return -1;
    }

    TPopupMenu& FMenu;
    TForm& FOwner;
    Point FAnchor; // where the menu was asked to show, on the screen
    TFont FFont;
    // Borrowed from the menu's FItems, in their order there; visible items only.
    std::vector<TMenuItem*> FRows;
    int FHighlighted = -1;
    int FKeyColumn = 0;
    Rect FBounds;
    bool FClosed = false;
    TMenuItem* FChosen = nullptr;
    // Declared last and so destroyed first, while the other members its events use are still
    // there.
    std::unique_ptr<winsys::Window> FWindow;
};

void TMenuItem::SetVisible(bool visible) {
    if (FVisible == visible) return;
    FVisible = visible;
    FMenu.ItemChanged(true);
}

void TMenuItem::SetEnabled(bool enabled) {
    if (FEnabled == enabled) return;
    FEnabled = enabled;
    FMenu.ItemChanged(false);
}

// True also for an item without a handler, so its shortcut still counts as consumed.
bool TMenuItem::Click() {
    if (!FVisible || !FEnabled || IsSeparator()) return false;
    if (OnClick) OnClick(*this);
    return true;
}

TMenuItem& TPopupMenu::Add(std::string_view caption, TShortCut shortcut,
                           std::function<void(TMenuItem&)> onClick) {
    auto item = std::make_unique<TMenuItem>(*this);
    item->Caption = caption;
    item->ShortCut = shortcut;
    item->OnClick = std::move(onClick);
    // Items are held by pointer, so references given out earlier stay valid when the vector grows.
    FItems.push_back(std::move(item));
    return *FItems.back();
}

TMenuItem& TPopupMenu::AddSeparator() { return Add("-"); }

TMenuItem* TPopupMenu::Find(std::string_view name) const {
    for (const auto& item : FItems)
        if (item->Name() == name) return item.get();
    return nullptr;
}

// Other bits of the shift state are masked off, or they would spoil the exact comparison. Hidden
// and disabled items are passed over, so of several items sharing a shortcut the first usable one
// acts.
bool TPopupMenu::IsShortCut(int key, ShiftState shift) {
    const TShortCut pressed{key,
                            shift & (winsys::shift::kShift | winsys::shift::kCtrl | winsys::shift::kAlt)};
    for (const auto& item : FItems)
        if (item->ShortCut.Key != 0 && item->ShortCut == pressed && item->Visible() && item->Enabled())
            return item->Click();
    return false;
}

void TPopupMenu::ItemChanged(bool rowsChanged) {
    if (FView) FView->ItemChanged(rowsChanged);
}

TMenuItem* TPopupMenu::Popup(TForm& owner, Point screen) {
    // One view at a time: asking for a menu that is already showing gives nothing.
    if (FView) return nullptr;
    if (OnPopup) OnPopup(*this);
    // Looked at only after OnPopup, since that handler may show or hide items.
    const bool anyShown =
        std::any_of(FItems.begin(), FItems.end(), [](const auto& item) { return item->Visible(); });
    if (!anyShown || FView) return nullptr;
    // The view is a temporary, destroyed at the end of this statement. FView is null again before
    // Click, so the handler may pop up this same menu.
    TMenuItem* chosen = TMenuView(*this, owner, screen).Run();
    if (chosen) chosen->Click();
    return chosen;
}

} // namespace kv::toolkit

/*
 * Runs a pop-up menu in a window of its own and carries out the chosen item. Popup collects the
 * visible items, measures and places a MenuWindow, then runs the desktop's loop until that
 * window's handlers set its closed flag or the owner's window is no longer visible. The handlers
 * only record the choice; the item's OnClick runs from Popup after the window is hidden. Shortcut
 * keys take a separate path through IsShortCut, with no window involved.
 */
#include "toolkit/popup_menu.h"

#include "toolkit/classic_look.h"
#include "toolkit/form.h"

#include <algorithm>

namespace kv::toolkit {

namespace {

constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;

// Modifiers come first, in a fixed order, then the key: f1 + 4 with Ctrl gives "Ctrl+F5". Key 0
// without modifiers gives an empty text, so an item with no shortcut shows nothing in that column.
std::string ShortCutText(const TShortCut& shortcut) {
    namespace keys = winsys::keys;
    std::string text;
    if (shortcut.shift & winsys::shift::ctrl) text += "Ctrl+";
    if (shortcut.shift & winsys::shift::alt) text += "Alt+";
    if (shortcut.shift & winsys::shift::shift) text += "Shift+";
    const int key = shortcut.key;
    if (key >= keys::f1 && key < keys::f1 + 24) return text + "F" + std::to_string(key - keys::f1 + 1);
    if (key == keys::escape) return text + "Esc";
    if (key == keys::enter) return text + "Enter";
    if (key == keys::insert) return text + "Ins";
    if (key == keys::del) return text + "Del";
    if (key == keys::home) return text + "Home";
    if (key == keys::end) return text + "End";
    if (key == keys::page_up) return text + "PgUp";
    if (key == keys::page_down) return text + "PgDn";
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return text + static_cast<char>(key);
    return text;
}

// The menu's own window: rows of items, a highlighted one, closing on a
// choice, on Esc or when another window takes the activation.
class MenuWindow final : public winsys::WindowEvents {
public:
    MenuWindow(std::vector<TMenuItem*> items, TFont font)
        : items_(std::move(items)), font_(std::move(font)) {}

    // Also sets key_column_, so it has to run before the first paint. Captions 80 wide and
    // shortcuts 40 wide put the column at 128 and make the window 192 wide; three items and a
    // separator are 4 + 54 + 8 = 66 high.
    winsys::Size Measure(winsys::Desktop& desktop) {
        winsys::Image scratch(1, 1);
        const auto canvas = desktop.imageCanvas(scratch);
        canvas->setFont(font_);
        int text = 0, keys = 0, height = 4;
        for (const TMenuItem* item : items_) {
            height += item->IsSeparator() ? kSeparatorHeight : kItemHeight;
            text = std::max(text, canvas->textExtent(StripHotKey(item->Caption)).width);
            keys = std::max(keys, canvas->textExtent(ShortCutText(item->ShortCut)).width);
        }
        key_column_ = 24 + text + 24;
        return {key_column_ + keys + 24, height};
    }

    bool closed = false;
    TMenuItem* chosen = nullptr;

    void onPaint(Canvas& c) override {
        namespace colors = winsys::colors;
        const Rect all{0, 0, 2000, 2000};
        c.fillRect(all, colors::face);
        c.setFont(font_);
        int y = 2;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const TMenuItem& item = *items_[i];
            if (item.IsSeparator()) {
                c.bevel({2, y + 3, width_ - 2, y + 5}, colors::shadow, colors::highlight);
                y += kSeparatorHeight;
                continue;
            }
            const Rect row{2, y, width_ - 2, y + kItemHeight};
            const bool lit = static_cast<int>(i) == highlighted_;
            if (lit) c.fillRect(row, kSelectionColor);
            TFont f = font_;
            // Disabled wins over highlighted: the row still gets the selection's background, but
            // its text stays grey.
            f.color = !item.Enabled ? kGrayTextColor : lit ? kSelectionTextColor : colors::black;
            c.setFont(f);
            c.drawText({row.left + 20, row.top, row.right, row.bottom}, StripHotKey(item.Caption),
                       winsys::text::vcenter);
            c.drawText({key_column_, row.top, row.right, row.bottom}, ShortCutText(item.ShortCut),
                       winsys::text::vcenter);
            y += kItemHeight;
        }
        c.bevel({0, 0, width_, height_}, colors::light, colors::dark_shadow);
        c.bevel({1, 1, width_ - 1, height_ - 1}, colors::highlight, colors::shadow);
    }

    void onKeyDown(const winsys::KeyEvent& key) override {
        namespace keys = winsys::keys;
        if (key.key == keys::escape)
            closed = true;
        else if (key.key == keys::down)
            Move(+1);
        else if (key.key == keys::up)
            Move(-1);
        else if (key.key == keys::enter)
            Choose(highlighted_);
    }

    void onMouseDown(const winsys::MouseEvent& mouse) override { highlighted_ = RowAt(mouse.position.y); }
    // The row under the pointer at release counts, not the one that was pressed, so the operator
    // can slide to another item first.
    void onMouseUp(const winsys::MouseEvent& mouse) override {
        if (mouse.button == winsys::MouseButton::left) Choose(RowAt(mouse.position.y));
    }
    // Closing this way leaves chosen null, so no item is clicked.
    void onActivate(bool active) override {
        if (!active) closed = true;
    }
    void onCloseRequest() override { closed = true; }

    void SetSize(winsys::Size size) {
        width_ = size.width;
        height_ = size.height;
    }

private:
    void Move(int step) {
        const auto n = static_cast<int>(items_.size());
        for (int i = 1; i <= n; ++i) {
            // The remainder of a negative number is negative in C++, hence the added n: among four
            // rows, Up from 0 gives -1 and then 3, and Down from 3 gives 0. Separators are stepped
            // over, disabled items are not.
            const int at = ((highlighted_ + step * i) % n + n) % n;
            if (!items_[static_cast<std::size_t>(at)]->IsSeparator()) {
                highlighted_ = at;
                return;
            }
        }
    }
    void Choose(int row) {
        // Row -1 means no row, from RowAt or from Enter with nothing highlighted; the menu then
        // stays open.
        if (row < 0 || row >= static_cast<int>(items_.size())) return;
        TMenuItem* item = items_[static_cast<std::size_t>(row)];
        if (item->IsSeparator() || !item->Enabled) return; // a disabled item does nothing
        chosen = item;
        closed = true;
    }
    // Walks the same top margin and row heights as onPaint, so the two must change together. The
    // margins above and below the rows give -1.
    int RowAt(int y) const {
        int top = 2;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const int h = items_[i]->IsSeparator() ? kSeparatorHeight : kItemHeight;
            if (y >= top && y < top + h) return static_cast<int>(i);
            top += h;
        }
        return -1;
    }

    std::vector<TMenuItem*> items_;
    TFont font_;
    int highlighted_ = -1;
    int key_column_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace

bool TMenuItem::Click() {
    if (!Visible || !Enabled || IsSeparator()) return false;
    if (OnClick) OnClick(*this);
    return true;
}

TMenuItem& TPopupMenu::Add(std::string_view caption, TShortCut shortcut,
                           std::function<void(TMenuItem&)> on_click) {
    auto item = std::make_unique<TMenuItem>();
    item->Caption = caption;
    item->ShortCut = shortcut;
    item->OnClick = std::move(on_click);
    // Items are held by pointer, so the reference handed out here stays good when the vector
    // grows.
    items_.push_back(std::move(item));
    return *items_.back();
}

TMenuItem& TPopupMenu::AddSeparator() { return Add("-"); }

TMenuItem* TPopupMenu::Find(std::string_view name) const {
    for (const auto& item : items_)
        if (item->Name == name) return item.get();
    return nullptr;
}

bool TPopupMenu::IsShortCut(int key, shift_state shift) {
    // Other state bits are dropped because the comparison is exact: a shortcut of Ctrl+A does not
    // answer to Ctrl+Shift+A.
    const TShortCut pressed{key, shift & (winsys::shift::shift | winsys::shift::ctrl | winsys::shift::alt)};
    // Hidden and disabled items are passed over, so a later item with the same shortcut can still
    // act.
    for (const auto& item : items_)
        if (item->ShortCut.key != 0 && item->ShortCut == pressed && item->Visible && item->Enabled)
            return item->Click();
    return false;
}

TMenuItem* TPopupMenu::Popup(TForm& owner, Point screen) {
    if (showing_) return nullptr;
    if (OnPopup) OnPopup(*this);
    // Gathered after OnPopup, so that what the handler shows or hides counts for this opening.
    std::vector<TMenuItem*> shown;
    for (const auto& item : items_)
        if (item->Visible) shown.push_back(item.get());
    if (shown.empty() || showing_) return nullptr;
    winsys::Desktop& desktop = owner.Application().Desktop();
    MenuWindow events(shown, owner.EffectiveFont());
    const winsys::Size size = events.Measure(desktop);
    events.SetSize(size);
    const winsys::ScreenInfo metrics = desktop.screen();
    // 800 pixels across and a menu 192 wide move x from 700 to 608. The inner max keeps the upper
    // limit from going below 0 for a menu larger than the screen, as std::clamp needs.
    const Point at{std::clamp(screen.x, 0, std::max(0, metrics.width - size.width)),
                   std::clamp(screen.y, 0, std::max(0, metrics.height - size.height))};
    winsys::WindowOptions options;
    options.border = winsys::Border::none;
    options.bounds = Rect::fromSize(at, size);
    options.owner = owner.Handle();
    // The window refers to events, which is declared earlier and therefore destroyed after it.
    const auto window = desktop.createWindow(options, events);
    // Set before the loop, as a handler run from inside it may call Popup again and must be turned
    // away.
    showing_ = true;
    window->show();
    // A menu whose form goes away goes with it.
    (void)desktop.runLoop([&] { return events.closed || !owner.Handle()->visible(); });
    window->hide();
    showing_ = false;
    // By now the window is hidden and showing_ is down, so the handler can open this menu again.
    if (events.chosen) events.chosen->Click();
    return events.chosen;
}

} // namespace kv::toolkit

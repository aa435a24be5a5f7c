#include "toolkit/popup_menu.h"

#include "toolkit/classic_look.h"
#include "toolkit/form.h"

#include <algorithm>

namespace kv::toolkit {

namespace {

constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;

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

// The menu's own window: rows of items, a highlighted one, closing on a
// choice, on Esc or when another window takes the activation.
class MenuWindow final : public winsys::WindowEvents {
public:
    MenuWindow(std::vector<TMenuItem*> items, TFont font)
        : FItems(std::move(items)), FFont(std::move(font)) {}

    winsys::Size Measure(winsys::Desktop& desktop) {
        winsys::Image scratch(1, 1);
        const auto canvas = desktop.imageCanvas(scratch);
        canvas->setFont(FFont);
        int text = 0, keys = 0, height = 4;
        for (const TMenuItem* item : FItems) {
            height += item->IsSeparator() ? kSeparatorHeight : kItemHeight;
            text = std::max(text, canvas->textExtent(StripHotKey(item->Caption)).width);
            keys = std::max(keys, canvas->textExtent(ShortCutText(item->ShortCut)).width);
        }
        FKeyColumn = 24 + text + 24;
        return {FKeyColumn + keys + 24, height};
    }

    bool Closed = false;
    TMenuItem* Chosen = nullptr;

    void onPaint(Canvas& c) override {
        namespace colors = winsys::colors;
        const Rect all{0, 0, 2000, 2000};
        c.fillRect(all, colors::kFace);
        c.setFont(FFont);
        int y = 2;
        for (std::size_t i = 0; i < FItems.size(); ++i) {
            const TMenuItem& item = *FItems[i];
            if (item.IsSeparator()) {
                c.bevel({2, y + 3, FWidth - 2, y + 5}, colors::kShadow, colors::kHighlight);
                y += kSeparatorHeight;
                continue;
            }
            const Rect row{2, y, FWidth - 2, y + kItemHeight};
            const bool lit = static_cast<int>(i) == FHighlighted;
            if (lit) c.fillRect(row, kSelectionColor);
            TFont f = FFont;
            f.color = !item.Enabled ? kGrayTextColor : lit ? kSelectionTextColor : colors::kBlack;
            c.setFont(f);
            c.drawText({row.left + 20, row.top, row.right, row.bottom}, StripHotKey(item.Caption),
                       winsys::text::kVcenter);
            c.drawText({FKeyColumn, row.top, row.right, row.bottom}, ShortCutText(item.ShortCut),
                       winsys::text::kVcenter);
            y += kItemHeight;
        }
        c.bevel({0, 0, FWidth, FHeight}, colors::kLight, colors::kDarkShadow);
        c.bevel({1, 1, FWidth - 1, FHeight - 1}, colors::kHighlight, colors::kShadow);
    }

    void onKeyDown(const winsys::KeyEvent& key) override {
        namespace keys = winsys::keys;
        if (key.key == keys::kEscape)
            Closed = true;
        else if (key.key == keys::kDown)
            Move(+1);
        else if (key.key == keys::kUp)
            Move(-1);
        else if (key.key == keys::kEnter)
            Choose(FHighlighted);
    }

    void onMouseDown(const winsys::MouseEvent& mouse) override { FHighlighted = RowAt(mouse.position.y); }
    void onMouseUp(const winsys::MouseEvent& mouse) override {
        if (mouse.button == winsys::MouseButton::Left) Choose(RowAt(mouse.position.y));
    }
    void onActivate(bool active) override {
        if (!active) Closed = true;
    }
    void onCloseRequest() override { Closed = true; }

    void SetSize(winsys::Size size) {
        FWidth = size.width;
        FHeight = size.height;
    }

private:
    void Move(int step) {
        const auto n = static_cast<int>(FItems.size());
        for (int i = 1; i <= n; ++i) {
            const int at = ((FHighlighted + step * i) % n + n) % n;
            if (!FItems[static_cast<std::size_t>(at)]->IsSeparator()) {
                FHighlighted = at;
                return;
            }
        }
    }
    void Choose(int row) {
        if (row < 0 || row >= static_cast<int>(FItems.size())) return;
        TMenuItem* item = FItems[static_cast<std::size_t>(row)];
        if (item->IsSeparator() || !item->Enabled) return; // a disabled item does nothing
        Chosen = item;
        Closed = true;
    }
    int RowAt(int y) const {
        int top = 2;
        for (std::size_t i = 0; i < FItems.size(); ++i) {
            const int h = FItems[i]->IsSeparator() ? kSeparatorHeight : kItemHeight;
            if (y >= top && y < top + h) return static_cast<int>(i);
            top += h;
        }
        return -1;
    }

    std::vector<TMenuItem*> FItems;
    TFont FFont;
    int FHighlighted = -1;
    int FKeyColumn = 0;
    int FWidth = 0;
    int FHeight = 0;
};

} // namespace

bool TMenuItem::Click() {
    if (!Visible || !Enabled || IsSeparator()) return false;
    if (OnClick) OnClick(*this);
    return true;
}

TMenuItem& TPopupMenu::Add(std::string_view caption, TShortCut shortcut,
                           std::function<void(TMenuItem&)> onClick) {
    auto item = std::make_unique<TMenuItem>();
    item->Caption = caption;
    item->ShortCut = shortcut;
    item->OnClick = std::move(onClick);
    FItems.push_back(std::move(item));
    return *FItems.back();
}

TMenuItem& TPopupMenu::AddSeparator() { return Add("-"); }

TMenuItem* TPopupMenu::Find(std::string_view name) const {
    for (const auto& item : FItems)
        if (item->Name == name) return item.get();
    return nullptr;
}

bool TPopupMenu::IsShortCut(int key, ShiftState shift) {
    const TShortCut pressed{key,
                            shift & (winsys::shift::kShift | winsys::shift::kCtrl | winsys::shift::kAlt)};
    for (const auto& item : FItems)
        if (item->ShortCut.Key != 0 && item->ShortCut == pressed && item->Visible && item->Enabled)
            return item->Click();
    return false;
}

TMenuItem* TPopupMenu::Popup(TForm& owner, Point screen) {
    if (FShowing) return nullptr;
    if (OnPopup) OnPopup(*this);
    std::vector<TMenuItem*> shown;
    for (const auto& item : FItems)
        if (item->Visible) shown.push_back(item.get());
    if (shown.empty() || FShowing) return nullptr;
    winsys::Desktop& desktop = owner.Application().Desktop();
    MenuWindow events(shown, owner.EffectiveFont());
    const winsys::Size size = events.Measure(desktop);
    events.SetSize(size);
    const winsys::ScreenInfo metrics = desktop.screen();
    const Point at{std::clamp(screen.x, 0, std::max(0, metrics.width - size.width)),
                   std::clamp(screen.y, 0, std::max(0, metrics.height - size.height))};
    winsys::WindowOptions options;
    options.border = winsys::Border::None;
    options.bounds = Rect::fromSize(at, size);
    options.owner = owner.Handle();
    const auto window = desktop.createWindow(options, events);
    FShowing = true;
    window->show();
    // A menu whose form goes away goes with it.
    (void)desktop.runLoop([&] { return events.Closed || !owner.Handle()->visible(); });
    window->hide();
    FShowing = false;
    if (events.Chosen) events.Chosen->Click();
    return events.Chosen;
}

} // namespace kv::toolkit

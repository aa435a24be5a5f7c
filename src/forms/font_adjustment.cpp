#include "forms/font_adjustment.h"

#include "rtl/cp1251.h"
#include "toolkit/edit.h"
#include "toolkit/rich_edit.h"

namespace kv::forms {

namespace {

constexpr int kStandardDpi = 96;
constexpr int kShrinkAbovePoints = 9;
constexpr int kShrinkByPoints = 2;

int SizeInPoints(const toolkit::TFont& font, int dotsPerInch) {
    if (font.unit == winsys::FontUnit::Points) return font.size;
    if (dotsPerInch <= 0) return font.size;
    return (font.size * 72 + dotsPerInch / 2) / dotsPerInch;
}

// Edits keep the size the operator types in; only their face changes.
bool IsEditControl(const toolkit::TControl& control) {
    return dynamic_cast<const toolkit::TEdit*>(&control) != nullptr ||
           dynamic_cast<const toolkit::TRichEdit*>(&control) != nullptr;
}

} // namespace

bool IsStandardDpi(const winsys::ScreenInfo& screen) { return screen.dotsPerInch == kStandardDpi; }

void AdjustFont(toolkit::TFont& font, bool shrink, const winsys::ScreenInfo& screen) {
    if (!cp1251::sameText(font.face, "MS Sans Serif")) return;
    font.face = "Arial";
    if (!shrink) return;
    const int points = SizeInPoints(font, screen.dotsPerInch);
    if (points <= kShrinkAbovePoints) return;
    font.size = points - kShrinkByPoints;
    font.unit = winsys::FontUnit::Points;
}

void AdjustFonts(toolkit::TControl& control, bool shrink, const winsys::ScreenInfo& screen) {
    if (IsStandardDpi(screen)) return;
    const auto adjust = [&screen](toolkit::TControl& owner, bool shrinkIt) {
        toolkit::TFont font = owner.Font();
        AdjustFont(font, shrinkIt, screen);
        owner.SetFont(font);
    };
    adjust(control, false);
    for (int i = 0; i < control.ControlCount(); ++i) {
        toolkit::TControl& child = control.Controls(i);
        if (!child.ParentFont) adjust(child, shrink && !IsEditControl(child));
        if (child.ControlCount() > 0) AdjustFonts(child, shrink, screen);
    }
}

} // namespace kv::forms

#include "forms/narrow_screen.h"

namespace kv::forms {

void FitToNarrowScreen(toolkit::TForm& form, const winsys::ScreenInfo& screen) {
    if (screen.width < kDesignScreenWidth) form.ScaleBy(screen.width, kDesignScreenWidth);
}

} // namespace kv::forms

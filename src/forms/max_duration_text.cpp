#include "forms/max_duration_text.h"

#include "rtl/cp1251.h"
#include "rtl/format.h"

namespace kv::forms {

using namespace kv::literals;

namespace {

// The largest duration the tariffication answers as a limit; anything above
// it means there is none.
constexpr std::int32_t kLongestLimited = 0x7FFFFFFC;

} // namespace

TMaxDurationCaption MaxDurationCaption(std::int32_t seconds) {
    TMaxDurationCaption caption;
    if (seconds < 1) {
        seconds = 0;
        caption.Alarm = true;
    }
    caption.Text = " Макс.длит.: "_w;
    if (seconds > kLongestLimited)
        caption.Text += "неогр."_w;
    else
        caption.Text += kv::format("%4d:%2.2dс."_w, seconds / 60, seconds % 60);
    return caption;
}

} // namespace kv::forms

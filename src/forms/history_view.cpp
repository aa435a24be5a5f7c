#include "forms/history_view.h"

#include "rtl/date_time.h"

#include <cmath>
#include <optional>
#include <string>

namespace kv::forms {

namespace {

constexpr std::string_view kDayFormat = "DD MMMM YYYY";
constexpr std::string_view kEntryFormat = "    HH:NN:SS ";

// Closes the update bracket however the building ends.
class UpdateBracket {
public:
    explicit UpdateBracket(toolkit::TRichEdit& view) : View(view) { View.BeginUpdate(); }
    ~UpdateBracket() { View.EndUpdate(); }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    toolkit::TRichEdit& View;
};

void Append(toolkit::TRichEdit& view, std::string_view text, bool bold, winsys::Color color) {
    view.AppendLine(text, bold, color);
    view.ScrollToCaret();
}

} // namespace

void ShowHistory(toolkit::TRichEdit& view, const blank::tBlankHistory& history) {
    const UpdateBracket bracket(view);
    view.Clear();
    std::optional<double> lastDay;
    double time = 0;
    std::string text;
    for (int i = 0; i < history.Count(); ++i) {
        history.Get(i, time, text);
        const double day = std::floor(time);
        if (!lastDay || *lastDay != day) {
            Append(view, formatDateTime(kDayFormat, time), true, winsys::colors::kNavy);
            lastDay = day;
        }
        Append(view, formatDateTime(kEntryFormat, time) + text, false, view.EffectiveFont().color);
    }
}

} // namespace kv::forms

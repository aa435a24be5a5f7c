// The money lines of the call-order form: the talk, the sum (booked in red,
// expected in green), the ordered duration's cost and the longest talk the
// account allows.
#include "callorder/call_order_blank.h"
#include "forms/call_order_form.h"
#include "forms/cost_line_text.h"
#include "forms/max_duration_text.h"
#include "forms/money_text.h"

#include <algorithm>

namespace kv::forms {

using callorder::tCustomMTF5;

namespace {

// A label the form has folded away (1 pixel high) computes nothing.
bool Computes(const toolkit::TLabel& label) {
    // A label exactly 2 pixels wide or high already counts as folded; it takes 3 by 3 to make its
    // figure worth computing.
    return label.Visible() && label.Width() > 2 && label.Height() > 2;
}

} // namespace

// Picks one amount for the sum field, in falling priority: the total cost when above zero, else
// the display cost of the talk so far when the blank has a host and a B number, else the full sum
// read first.
void TfmCustomMTF5::ShowCost() {
    tCustomMTF5* blank = CallOrder();
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    ShowTalkLine(*blank);
    std::string sum = MoneyText(blank->GetFullSumm());
    edFullSumm->SetReadOnly(true);
    const bool hosted = blank->GetHostHandle() != 0;
    if (const Money total = blank->GetTotalCost(); total > Money()) {
        sum = MoneyText(total);
        edFullSumm->SetFontColor(kBookedColor);
    } else if (hosted && !blank->GetDialNumberB().empty()) {
        // A negative display cost is raised to zero, so -1 shows as 0.
        sum = MoneyText(std::max(blank->GetDisplayCost(blank->GetTalkDuration()), Money()));
        edFullSumm->SetFontColor(kExpectedColor);
    }
    edFullSumm->SetText(sum);

    // Both captions and the alarm colours are reset before the early return below, so a blank
    // without a host, or one that cannot execute, keeps no figures or red background from the last
    // update.
    lblOrderPayment->SetCaption("");
    lblMaxDuration->SetCaption("");
    lblMaxDuration->SetColor(lblOrderPayment->EffectiveColor());
    lblMaxDuration->SetFontColor(lblOrderPayment->Font().color);
    if (!hosted || !blank->CanExecute()) return;
    if (Computes(*lblOrderPayment) && !blank->GetDialNumberB().empty()) ShowOrderCost(*blank);
    if (Computes(*lblMaxDuration) && !blank->GetDialNumberB().empty()) ShowMaxDuration(*blank);
}

void TfmCustomMTF5::ShowOrderCost(tCustomMTF5& blank) {
    Money costB;
    Money costAll;
    blank.ComputeOrderCosts(blank.GetOrderDuration(), costB, costAll);
    lblOrderPayment->SetCaption(OrderCostCaption(costB, costAll, blank.GetCurrencyName()));
}

void TfmCustomMTF5::ShowMaxDuration(tCustomMTF5& blank) {
    std::int32_t error = 0;
    const TMaxDurationCaption caption = MaxDurationCaption(blank.GetMaxDuration(error));
    if (caption.Alarm) {
        // Only the alarm sets colours here; ShowCost has just put the ordinary ones back.
        lblMaxDuration->SetColor(winsys::colors::kRed);
        lblMaxDuration->SetFontColor(winsys::colors::kWhite);
    }
    lblMaxDuration->SetCaption(caption.Text);
}

} // namespace kv::forms

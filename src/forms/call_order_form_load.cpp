// The call-order form's fields from the blank and emptied: what LoadFromBlank
// and ClearFields put in every control, the panel's text, and the modified
// flags every reload ends with.
#include "callorder/call_order_blank.h"
#include "forms/call_order_form.h"
#include "forms/call_order_form_text_fields.h"
#include "forms/order_duration_text.h"
#include "forms/order_time_text.h"
#include "forms/talk_line_text.h"
#include "platform/clock.h"
#include "rtl/cp1251.h"
#include "rtl/string_list.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace kv::forms {

using namespace kv::literals;
using callorder::tCustomMTF5;
using toolkit::TControl;

namespace {

// The longest duration the field's three places of minutes hold.
constexpr std::int32_t kLongestShownDuration = 999 * 60 + 59;

void ClearModifiedOf(TControl& control) {
    if (auto* edit = dynamic_cast<toolkit::TEdit*>(&control)) edit->Modified = false;
    for (int i = 0; i < control.ControlCount(); ++i)
        ClearModifiedOf(control.Controls(i));
}

// A list box reloaded from a comma list keeps its place, clamped to the new
// items; only a focused list shows it selected.
void LoadList(toolkit::TListBox& list, std::string_view commaText) {
    const int kept = list.ItemIndex();
    StringList items;
    items.setCommaText(commaText);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < items.count(); ++i)
        lines.push_back(items[i]);
    list.SetItems(std::move(lines));
    const int count = static_cast<int>(list.Items.size());
    const int index = std::min(std::max(kept, 0), count - 1);
    list.SetItemIndex(list.Focused() ? index : -1);
}

std::string CallingPartyHeading(tCustomMTF5& blank) {
    std::string heading("--Вызывающая сторона----"_w);
    heading += blank.GetInputZoneId() < 0 ? std::string("???") : blank.GetInputZoneName();
    heading += std::string(60, '-');
    return heading;
}

void LoadTextFields(TfmCustomMTF5& form, tCustomMTF5& blank, std::span<const tTextField> fields) {
    for (const tTextField& field : fields) {
        const std::string value = (blank.*field.Load)();
        (form.*field.Edit)->SetText(FieldText(field, value));
    }
}

std::string CategoryName(std::int32_t index) {
    const StringList& names = callorder::CategoryNames();
    if (index < 0 || static_cast<std::size_t>(index) >= names.count()) return {};
    return names[static_cast<std::size_t>(index)];
}

} // namespace

tCustomMTF5* TfmCustomMTF5::CallOrder() const { return dynamic_cast<tCustomMTF5*>(FCurrentBlank); }

void TfmCustomMTF5::LoadFromBlank() {
    TfmCustomMTF::LoadFromBlank();
    tCustomMTF5* blank = CallOrder();
    if (!blank) {
        ClearFields();
        return;
    }
    const auto keepAlive = blank->weak_from_this().lock();
    lblNOrder->SetCaption(std::to_string(blank->GetOrderNo()));
    edCategType->SetText(CategoryName(blank->GetCategType()));
    LoadTextFields(*this, *blank, CalledSideTextFields());
    lblCallingParty->SetCaption(CallingPartyHeading(*blank));
    LoadTextFields(*this, *blank, CallingSideTextFields());
    const double ordered = blank->GetProcTime();
    meOrderDate->SetText(OrderDateText(ordered));
    meOrderTime->SetText(OrderClockText(ordered));
    ShowOrderDuration(blank->GetOrderDuration());
    LoadList(*lbxSLNotes, blank->GetSLNotes());
    LoadList(*lbxServices, blank->GetServices());
    mmNotes->SetText(blank->GetNotes());
    RenderInfoPanel(blank->GetInfoText());
    ShowTalkLine(*blank);
    ShowCost();
    ClearModified();
}

void TfmCustomMTF5::ShowOrderDuration(std::int32_t seconds) {
    // Three places of minutes: the format's fourth, blank below 1000
    // minutes, is the one the field drops; a longer duration shows the
    // longest the field holds and still commits as loaded.
    meZakDur->SetText(OrderDurationText(std::min(seconds, kLongestShownDuration)));
    LoadedZakDurText = meZakDur->Text();
    LoadedZakDur = seconds < 0 ? -1 : seconds;
}

void TfmCustomMTF5::ShowTalkLine(tCustomMTF5& blank) {
    const std::int32_t talk = blank.GetTalkDuration();
    if (talk < 1) {
        lblTalkInfo->SetCaption("");
        lblTalkDate->SetCaption("");
        return;
    }
    lblTalkInfo->SetCaption(TalkLineText(talk));
    const double start = blank.GetTalkStart();
    const std::string date = OrderDateText(start);
    lblTalkDate->SetCaption(date.empty() ? date : date + " " + OrderClockText(start));
}

void TfmCustomMTF5::ClearFields() {
    TfmCustomMTF::ClearFields();
    edCategType->SetText("");
    for (const tTextField& field : TextFields())
        (this->*field.Edit)->SetText("");
    const double now = platform::now();
    meOrderDate->SetText(OrderDateText(now));
    meOrderTime->SetText(OrderClockText(now));
    ShowOrderDuration(-1);
    RenderInfoPanel("");
    for (toolkit::TListBox* list : {lbxSLNotes, lbxServices}) {
        list->SetItems({});
        list->SetItemIndex(-1);
    }
    lblTalkInfo->SetCaption("");
    lblTalkDate->SetCaption("");
    mmNotes->SetText("");
    edFullSumm->SetText("");
    ClearModified();
    UpdateEnabling();
}

void TfmCustomMTF5::ClearModified() { ClearModifiedOf(*this); }

void TfmCustomMTF5::RenderInfoPanel(std::string_view text) { InfoPanel->RenderInfoPanel(text); }

} // namespace kv::forms

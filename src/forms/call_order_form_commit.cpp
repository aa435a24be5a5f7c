// The operator's input written back into the call-order blank, straight into
// its fields: the field handlers already checked and normalised each field
// as it was left.
#include "callorder/call_order_blank.h"
#include "callorder/call_order_form_input.h"
#include "callorder/comma_list.h"
#include "forms/call_order_form.h"
#include "forms/call_order_form_text_fields.h"
#include "forms/order_duration_text.h"
#include "forms/order_time_text.h"
#include "platform/clock.h"
#include "rtl/date_time.h"
#include "rtl/string_list.h"

#include <cmath>

namespace kv::forms {

using callorder::tCustomMTF5;

namespace {

std::optional<std::int32_t> CategoryIndex(std::string_view name) {
    const std::optional<std::size_t> at = callorder::CategoryNames().indexOf(name);
    if (!at) return std::nullopt;
    return static_cast<std::int32_t>(*at);
}

// The ordered duration to keep: the one entered when it is at least the
// talk already held; none (-1) entered before any talk; else the stored one.
std::optional<std::int32_t> DurationToStore(std::int32_t entered, std::int32_t talk) {
    if (entered >= talk) return entered;
    if (talk == 0 && entered < 0) return entered;
    return std::nullopt;
}

} // namespace

std::int32_t TfmCustomMTF5::EnteredDuration() const {
    const std::string shown = meZakDur->Text();
    return shown == LoadedZakDurText ? LoadedZakDur : ParseOrderDurationText(shown);
}

void TfmCustomMTF5::CommitInput() {
    TfmCustomMTF::CommitInput();
    tCustomMTF5* blank = CallOrder();
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    // What cannot be read as a date or a time is today, or now.
    const double now = platform::now();
    const double date = ParseOrderDate(meOrderDate->Text()).value_or(std::floor(now));
    const double time = ParseOrderClock(meOrderTime->Text()).value_or(now - std::floor(now));

    callorder::tCallOrderFormInput input;
    input.CategType = CategoryIndex(edCategType->Text());
    for (const tTextField& field : TextFields())
        input.*field.Commit = FieldText(field, (this->*field.Edit)->Text());
    input.OrderDuration = DurationToStore(EnteredDuration(), blank->GetTalkDuration());
    input.ProcTime = composeDateTime(date, time);
    input.InfoText = GetInfoPanelText();
    input.SLNotes = callorder::CommaText(lbxSLNotes->Items);
    input.Services = callorder::CommaText(lbxServices->Items);
    input.Notes = mmNotes->Text();
    blank->StoreFormInput(input);
}

} // namespace kv::forms

// The order form's field handlers that need no directory: who handles which
// field, the single texts stored as they are, the ordered date, time and
// duration, and the order's category.
#include "forms/call_order_form.h"
#include "forms/order_duration_text.h"
#include "forms/order_time_text.h"
#include "forms/show_list_form.h"
#include "platform/clock.h"
#include "rtl/date_time.h"

#include <cmath>

namespace kv::forms {

using callorder::tCustomMTF5;
using toolkit::TControl;
using toolkit::TEdit;
namespace keys = winsys::keys;

namespace {

using tExitMember = void (TfmCustomMTF5::*)(TControl&, std::int32_t, TControl*&);

} // namespace

// Ties each control to its member handlers. Exit handlers go through RegisterExitHandler because
// they also take a reason and the next control; enter, key and plain exit events are assigned
// straight to the control. The controls must exist before this runs, since their pointers are
// dereferenced here.
void TfmCustomMTF5::RegisterFieldHandlers() {
    const std::pair<TControl*, tExitMember> exits[] = {
        {edDestPlace, &TfmCustomMTF5::edDestPlaceExit},     {edDestCode, &TfmCustomMTF5::edDestCodeExit},
        {meZakDur, &TfmCustomMTF5::meZakDurExit},           {edLocName, &TfmCustomMTF5::edLocNameExit},
        {meOrderDate, &TfmCustomMTF5::meOrderDateExit},     {meOrderTime, &TfmCustomMTF5::meOrderDateExit},
        {edDestPhones, &TfmCustomMTF5::edDestPhonesExit},   {edDestName, &TfmCustomMTF5::edDestNameExit},
        {edDestAddress, &TfmCustomMTF5::edDestAddressExit}, {edLocPhones, &TfmCustomMTF5::edLocPhonesExit},
        {edCategType, &TfmCustomMTF5::edCategTypeExit},
    };
    // The date and time fields share meOrderDateExit, as either one changes the same moment.
    for (const auto& exit : exits) {
        // The member pointer is copied so the lambda can hold it by value: the exits array is gone
        // once this method returns, while the handlers stay registered.
        const tExitMember handler = exit.second;
        // The next control is passed on by reference, so a handler's change to it reaches the
        // caller.
        RegisterExitHandler(*exit.first,
                            [this, handler](TControl& control, std::int32_t reason, TControl*& next) {
                                (this->*handler)(control, reason, next);
                            });
    }

    // These three helpers wrap a member function in the signature an event expects. The handler is
    // captured by value, because the returned lambda outlives the call that made it.
    const auto enter = [this](void (TfmCustomMTF5::*handler)(TControl&)) {
        return [this, handler](TControl& control) { (this->*handler)(control); };
    };
    const auto keyDown = [this](void (TfmCustomMTF5::*handler)(TControl&, int&, toolkit::ShiftState)) {
        return [this, handler](TControl& control, int& key, toolkit::ShiftState held) {
            (this->*handler)(control, key, held);
        };
    };
    const auto keyPress = [this](void (TfmCustomMTF5::*handler)(TControl&, char&)) {
        return [this, handler](TControl& control, char& typed) { (this->*handler)(control, typed); };
    };
    edDestPhones->OnEnter = enter(&TfmCustomMTF5::edDestPhonesEnter);
    edDestPhones->OnKeyDown = keyDown(&TfmCustomMTF5::edDestPhonesKeyDown);
    edDestPhones->OnKeyPress = keyPress(&TfmCustomMTF5::edDestPhonesKeyPress);
    edLocPhones->OnEnter = enter(&TfmCustomMTF5::edLocPhonesEnter);
    edLocPhones->OnKeyDown = keyDown(&TfmCustomMTF5::edLocPhonesKeyDown);
    edLocPhones->OnKeyPress = keyPress(&TfmCustomMTF5::edLocPhonesKeyPress);
    meZakDur->OnEnter = enter(&TfmCustomMTF5::meZakDurEnter);
    meZakDur->OnKeyDown = keyDown(&TfmCustomMTF5::meZakDurKeyDown);
    edCategType->OnKeyDown = keyDown(&TfmCustomMTF5::edCategTypeKeyDown);
    lbxSLNotes->OnEnter = enter(&TfmCustomMTF5::lbxSLNotesEnter);
    // The enter helper serves plain exits too, as both kinds of handler take just the control.
    lbxSLNotes->OnExit = enter(&TfmCustomMTF5::lbxSLNotesExit);
    lbxSLNotes->OnKeyDown = keyDown(&TfmCustomMTF5::lbxSLNotesKeyDown);
    lbxServices->OnEnter = enter(&TfmCustomMTF5::lbxServicesEnter);
    lbxServices->OnExit = enter(&TfmCustomMTF5::lbxServicesExit);
    lbxServices->OnKeyDown = keyDown(&TfmCustomMTF5::lbxServicesKeyDown);
    mmNotes->OnExit = enter(&TfmCustomMTF5::mmNotesExit);
}

// Single texts: stored as typed, and the form is not reloaded.

void TfmCustomMTF5::edDestAddressExit(TControl&, std::int32_t, TControl*&) {
    // Only text marked as modified is written, so passing through the field leaves the blank
    // alone. The flag is cleared even with no blank, and the next exit starts afresh.
    if (tCustomMTF5* blank = CallOrder(); blank && edDestAddress->Modified)
        blank->SetDestAddress(edDestAddress->Text());
    edDestAddress->Modified = false;
}

void TfmCustomMTF5::edLocNameExit(TControl&, std::int32_t, TControl*&) {
    if (tCustomMTF5* blank = CallOrder(); blank && edLocName->Modified) blank->SetLocName(edLocName->Text());
    edLocName->Modified = false;
}

void TfmCustomMTF5::mmNotesExit(TControl&) {
    if (tCustomMTF5* blank = CallOrder(); blank && mmNotes->Modified) blank->SetNotes(mmNotes->Text());
    mmNotes->Modified = false;
}

// The ordered date and time: never before the order was taken.
void TfmCustomMTF5::meOrderDateExit(TControl& sender, std::int32_t, TControl*&) {
    // The sender is the date or the time field, and the cast holds because both are registered as
    // edits. Only the sender's flag decides whether to go on, but both texts are read below.
    auto& field = static_cast<TEdit&>(sender);
    tCustomMTF5* blank = CallOrder();
    if (!field.Modified || !blank) {
        field.Modified = false;
        return;
    }
    field.Modified = false;
    // Holds the blank alive through the store and the reload, should either make its other owners
    // let go of it.
    const auto keepAlive = blank->weak_from_this().lock();
    const double now = platform::now();
    // Unreadable parts are replaced one by one. With now at 45000.75, a bad date becomes 45000 and
    // a bad time 0.75, while the part that could be read is kept.
    const double date = ParseOrderDate(meOrderDate->Text()).value_or(std::floor(now));
    const double time = ParseOrderClock(meOrderTime->Text()).value_or(now - std::floor(now));
    double ordered = composeDateTime(date, time);
    // An order taken at 10:00 and entered for 09:30 the same day is stored as 10:00.
    if (blank->GetOrderTime() > ordered) ordered = blank->GetOrderTime();
    // An unchanged moment is neither stored nor followed by a reload.
    if (ordered == blank->GetProcTime()) return;
    blank->SetProcTime(ordered);
    blank->RefreshForm();
}

// With everything selected, the first digit typed replaces the old duration.
void TfmCustomMTF5::meZakDurEnter(TControl&) { meZakDur->SelectAll(); }

void TfmCustomMTF5::meZakDurKeyDown(TControl&, int& key, toolkit::ShiftState) {
    // Tab drops the selection made on entry and puts the caret at the start.
    if (key == keys::kTab) meZakDur->SetSelection(0, 0);
}

// A duration that cannot be read stores nothing; the form shows the stored one again.
void TfmCustomMTF5::meZakDurExit(TControl&, std::int32_t, TControl*&) {
    tCustomMTF5* blank = CallOrder();
    if (!meZakDur->Modified || !blank) {
        meZakDur->Modified = false;
        return;
    }
    meZakDur->Modified = false;
    const auto keepAlive = blank->weak_from_this().lock();
    const std::int32_t seconds = ParseOrderDurationText(meZakDur->Text());
    // Zero is a valid duration and is stored; a negative result means no usable value. The reload
    // below runs in both cases and so also brings the text back to what the blank holds.
    if (seconds >= 0) blank->SetOrderDuration(seconds);
    blank->RefreshForm();
}

// The category: picked from the category names by Space.
void TfmCustomMTF5::edCategTypeKeyDown(TControl&, int& key, toolkit::ShiftState) {
    if (key != keys::kSpace) return;
    const StringList names = callorder::CategoryNames();
    // A text that is not among the names gives no index, and the list then opens with -1, nothing
    // preselected.
    const std::optional<std::size_t> current = names.indexOf(edCategType->Text());
    const TListPlacement over{edCategType, 0, 0, list_size::kAnchorSize, 0, nullptr};
    const std::int32_t picked =
        ShowPickList(Application(), over, names, current ? static_cast<int>(*current) : -1);
    // A negative result means nothing was picked: the text and its modified flag stay as they
    // were.
    if (picked < 0) return;
    edCategType->SetText(names[static_cast<std::size_t>(picked)]);
    // The flag is set by hand because edCategTypeExit stores the category only from a modified
    // field; without it the pick would not reach the blank on exit.
    edCategType->Modified = true;
}

void TfmCustomMTF5::edCategTypeExit(TControl&, std::int32_t, TControl*&) {
    tCustomMTF5* blank = CallOrder();
    if (blank && edCategType->Modified) {
        // The blank keeps the category as its position in CategoryNames, so the third name is
        // stored as 2. A text not found there is stored as -1, which loading shows as an empty
        // field. The order of the names therefore matters to stored orders.
        const std::optional<std::size_t> index = callorder::CategoryNames().indexOf(edCategType->Text());
        blank->SetCategType(index ? static_cast<std::int32_t>(*index) : -1);
    }
    edCategType->Modified = false;
}

} // namespace kv::forms

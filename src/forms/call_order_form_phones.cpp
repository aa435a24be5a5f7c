// The two telephone lists of the order form: a separator offered for one
// more number on entry, the read-only rules while the order no longer lets a
// list be changed (numbers may be added, none taken away), and the list
// stored in the blank when the field is left.
#include "forms/call_order_form.h"
#include "forms/phone_list_field.h"
#include "rtl/text.h"

namespace kv::forms {

using callorder::tCustomMTF5;
using toolkit::TControl;
using toolkit::TEdit;

// Ties one edit to the form's Kept counter and to the blank's getter and setter, so that one set
// of handlers serves both lists. Kept is a pointer because entering and leaving write the new
// value back into the form.
struct TfmCustomMTF5::tPhoneFieldLink {
    TEdit* Field;
    std::int32_t* Kept;
    std::string (tCustomMTF5::*Get)();
    void (tCustomMTF5::*Set)(std::string_view);
};

namespace {

tPhoneListField StateOf(const TEdit& field, std::int32_t kept) {
    return {field.Text(), kept, field.SelStart(), field.SelLength(), field.Modified};
}

// The text is replaced only when it differs. Modified goes last, so the state's own flag remains
// whatever the two calls before it did to the edit's.
void ShowState(TEdit& field, const tPhoneListField& state) {
    if (field.Text() != state.Text()) field.SetText(state.Text());
    field.SetSelection(state.SelStart(), state.SelLength());
    field.Modified = state.Modified();
}

} // namespace

void TfmCustomMTF5::PhonesEnter(const tPhoneFieldLink& link) {
    tPhoneListField state = StateOf(*link.Field, *link.Kept);
    state.Enter();
    ShowState(*link.Field, state);
    *link.Kept = state.Kept();
}

// An editable field is left to its own key handling. In a read-only one every key is zeroed,
// Backspace too once EraseBack has dealt with it, so the edit is handed no key to act on.
void TfmCustomMTF5::PhonesKeyDown(const tPhoneFieldLink& link, int& key) {
    if (!link.Field->ReadOnly()) return;
    if (key == winsys::keys::kBack) {
        tPhoneListField state = StateOf(*link.Field, *link.Kept);
        state.EraseBack();
        ShowState(*link.Field, state);
    }
    key = 0;
}

void TfmCustomMTF5::PhonesKeyPress(const tPhoneFieldLink& link, char& typed) {
    if (!link.Field->ReadOnly()) return;
    tPhoneListField state = StateOf(*link.Field, *link.Kept);
    // The edit is redrawn only if Type took the character; the character is zeroed either way, so
    // the edit does not insert it a second time.
    if (state.Type(typed)) ShowState(*link.Field, state);
    typed = 0;
}

void TfmCustomMTF5::PhonesExit(const tPhoneFieldLink& link) {
    TEdit& field = *link.Field;
    tPhoneListField state = StateOf(field, *link.Kept);
    // Leave runs before the test for a blank, so the text and Kept are brought up to date even
    // when there is nowhere to store the list.
    state.Leave();
    ShowState(field, state);
    *link.Kept = state.Kept();
    tCustomMTF5* blank = CallOrder();
    if (!field.Modified || !blank) {
        field.Modified = false;
        return;
    }
    // Holds the blank until the end of the method, as the setter or RefreshForm could otherwise
    // let go of its last owner while it is still in use.
    const auto keepAlive = blank->weak_from_this().lock();
    // Cleared before the blank is called, so the field no longer counts as edited while Set and
    // RefreshForm run. A text equal to the stored one then causes neither a store nor a reload.
    field.Modified = false;
    if (field.Text() == (blank->*link.Get)()) return;
    (blank->*link.Set)(field.Text());
    blank->RefreshForm();
}

// Any control other than edDestPhones gets the calling side's link, so a third list would need its
// own branch here.
TfmCustomMTF5::tPhoneFieldLink TfmCustomMTF5::PhoneFieldLink(const TControl& field) {
    if (&field == edDestPhones)
        return {edDestPhones, &DestPhonesKept, &tCustomMTF5::GetDestPhones, &tCustomMTF5::SetDestPhones};
    return {edLocPhones, &LocPhonesKept, &tCustomMTF5::GetLocPhones, &tCustomMTF5::SetLocPhones};
}

void TfmCustomMTF5::edDestPhonesEnter(TControl&) { PhonesEnter(PhoneFieldLink(*edDestPhones)); }
void TfmCustomMTF5::OnDestPhonesShownFocused() { edDestPhonesEnter(*edDestPhones); }
void TfmCustomMTF5::edDestPhonesKeyDown(TControl&, int& key, toolkit::ShiftState) {
    PhonesKeyDown(PhoneFieldLink(*edDestPhones), key);
}
void TfmCustomMTF5::edDestPhonesKeyPress(TControl&, char& typed) {
    PhonesKeyPress(PhoneFieldLink(*edDestPhones), typed);
}
void TfmCustomMTF5::edDestPhonesExit(TControl&, std::int32_t, TControl*&) {
    PhonesExit(PhoneFieldLink(*edDestPhones));
}

void TfmCustomMTF5::edLocPhonesEnter(TControl&) { PhonesEnter(PhoneFieldLink(*edLocPhones)); }
void TfmCustomMTF5::edLocPhonesKeyDown(TControl&, int& key, toolkit::ShiftState) {
    PhonesKeyDown(PhoneFieldLink(*edLocPhones), key);
}
void TfmCustomMTF5::edLocPhonesKeyPress(TControl&, char& typed) {
    PhonesKeyPress(PhoneFieldLink(*edLocPhones), typed);
}
void TfmCustomMTF5::edLocPhonesExit(TControl&, std::int32_t, TControl*&) {
    PhonesExit(PhoneFieldLink(*edLocPhones));
}

} // namespace kv::forms

// The order's service notes and services on the form: items the account
// allows ticked in a check list and appended, the selected item taken away
// by Backspace; each change goes to the blank, which checks the money.
#include "callorder/comma_list.h"
#include "forms/call_order_form.h"
#include "forms/show_list_form.h"
#include "rtl/string_list.h"

namespace kv::forms {

using callorder::tCustomMTF5;
using toolkit::TControl;
using toolkit::TListBox;
namespace keys = winsys::keys;
namespace shift = winsys::shift;

// Joins a list box to the blank's query for its allowed items and the form's method that stores
// its text, so one key handler serves both lists.
struct TfmCustomMTF5::tItemListLink {
    TListBox* List;
    std::int32_t (tCustomMTF5::*Allowed)(StringList&);
    void (TfmCustomMTF5::*Store)(std::string_view);
};

namespace {

// Space, or Alt+Down with no other modifier: the check list opens.
bool OpensCheckList(int key, toolkit::ShiftState held) {
    return key == keys::kSpace || (key == keys::kDown && held == shift::kAlt);
}

} // namespace

TfmCustomMTF5::tItemListLink TfmCustomMTF5::ItemListLink(const TControl& list) {
    // Told apart by address: every control other than lbxSLNotes gets the services link.
    if (&list == lbxSLNotes)
        return {lbxSLNotes, &tCustomMTF5::GetAllowedNotes, &TfmCustomMTF5::SetServiceNotesText};
    return {lbxServices, &tCustomMTF5::GetAllowedServices, &TfmCustomMTF5::SetServicesText};
}

// Both branches work alike: commit the form's input, change the list box, then store its whole
// content as one comma text. A key that is handled is set to zero for the caller; others pass
// untouched.
void TfmCustomMTF5::ItemListKeyDown(const tItemListLink& link, int& key, toolkit::ShiftState held) {
    tCustomMTF5* blank = CallOrder();
    if (!blank) return;
    TListBox& list = *link.List;
    if (OpensCheckList(key, held)) {
        key = 0;
        StringList allowed;
        (blank->*link.Allowed)(allowed);
        // Only the texts are copied. Numbers attached to the allowed items stay behind, since a 1
        // beside an item is read below as a tick.
        StringList offered;
        for (std::size_t i = 0; i < allowed.count(); ++i)
            offered.add(allowed[i]);
        const TListPlacement above{&list, 0, 0, list_size::kAnchorSize, list_size::kAbove, nullptr};
        // The blank must outlive the dialog, during which the form may turn to another one.
        // StillShows then keeps the ticks from going to an order no longer on screen.
        const auto keepAlive = blank->weak_from_this().lock();
        if (!ShowCheckList(Application(), above, offered) || !StillShows(blank)) return;
        // Storing the list refreshes the form from the blank, so input still pending in other
        // fields is committed first or the reload would overwrite it.
        blank->CommitFormInput();
        // Ticked items go behind the present ones, in the order offered; nothing is replaced.
        for (std::size_t i = 0; i < offered.count(); ++i)
            if (offered.integer(i) == 1) list.Items.push_back(offered[i]);
        (this->*link.Store)(callorder::CommaText(list.Items));
    } else if (key == keys::kBack) {
        key = 0;
        const int selected = list.ItemIndex();
        // With no selection (-1) or an index past the end, nothing is removed or stored.
        if (selected < 0 || selected >= static_cast<int>(list.Items.size())) return;
        const auto keepAlive = blank->weak_from_this().lock();
        blank->CommitFormInput();
        std::vector<std::string> items = list.Items;
        items.erase(items.begin() + selected);
        list.SetItems(items);
        // The selection stays at the same place, now the following item, or moves to the new last
        // one. Removing index 2 of three items selects 1; removing the only item gives -1.
        list.SetItemIndex(std::min(selected, static_cast<int>(items.size()) - 1));
        (this->*link.Store)(callorder::CommaText(list.Items));
    }
}

void TfmCustomMTF5::lbxSLNotesKeyDown(TControl&, int& key, toolkit::ShiftState held) {
    ItemListKeyDown(ItemListLink(*lbxSLNotes), key, held);
}
void TfmCustomMTF5::lbxServicesKeyDown(TControl&, int& key, toolkit::ShiftState held) {
    ItemListKeyDown(ItemListLink(*lbxServices), key, held);
}

// The selection shows only while the list has the keyboard.
void TfmCustomMTF5::lbxSLNotesEnter(TControl&) {
    // Selecting the first item gives Backspace a target at once; an empty list stays without a
    // selection.
    if (!lbxSLNotes->Items.empty()) lbxSLNotes->SetItemIndex(0);
}
void TfmCustomMTF5::lbxSLNotesExit(TControl&) { lbxSLNotes->SetItemIndex(-1); }
void TfmCustomMTF5::lbxServicesEnter(TControl&) {
    if (!lbxServices->Items.empty()) lbxServices->SetItemIndex(0);
}
void TfmCustomMTF5::lbxServicesExit(TControl&) { lbxServices->SetItemIndex(-1); }

} // namespace kv::forms

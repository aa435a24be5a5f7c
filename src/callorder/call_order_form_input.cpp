// The order form's committed input, stored as it stands.
#include "callorder/call_order_form_input.h"

#include "callorder/call_order_blank.h"

namespace kv::callorder {

// Copies the form's input straight into the members, without trimming or normalising. CategType
// and OrderDuration keep their old values when the input holds none, while the other members are
// overwritten even by empty input.
void tCustomMTF5::StoreFormInput(const tCallOrderFormInput& input) {
    if (input.CategType) CategType = *input.CategType;
    DestPlace = input.DestPlace;
    DestCode = input.DestCode;
    DestPhones = input.DestPhones;
    DestName = input.DestName;
    DestAddress = input.DestAddress;
    LocPhones = input.LocPhones;
    LocName = input.LocName;
    if (input.OrderDuration) OrderDuration = *input.OrderDuration;
    ProcTime = input.ProcTime;
    InfoText = input.InfoText;
    SLNotes = input.SLNotes;
    Services = input.Services;
    Notes = input.Notes;
}

} // namespace kv::callorder

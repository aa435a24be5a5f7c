// The call-order form's plain text fields, each described once: its edit,
// the blank's value it shows, the input member it is committed to, whether
// blanks around the text are dropped both ways, and when the operator may
// change it. Loading, clearing, committing and the field states walk this
// table; the fields that convert their values (category, date and time,
// duration, the lists, the notes, the panel) stay written out beside the
// walks.
#pragma once

#include "callorder/call_order_blank.h"
#include "callorder/call_order_form_input.h"
#include "forms/call_order_form.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kv::forms {

// When the operator may change a field; the field states decide each from
// the order's talk, calls, connection and booked sums.
enum class tFieldFreedom : std::uint8_t {
    Always,
    DestinationFree, // the called place and its code
    DestPhonesFree,
    LocPhonesFree,
};

// How a field the operator may not change shows it: disabled, or read-only
// in grey (a telephone list stays enterable: numbers may follow the part
// that was there).
enum class tFieldLock : std::uint8_t { Disabled, ReadOnly };

struct tTextField {
    toolkit::TEdit* TfmCustomMTF5::*Edit;
    std::string (callorder::tCustomMTF5::*Load)();
    std::string callorder::tCallOrderFormInput::*Commit;
    bool Trimmed;
    tFieldFreedom FreeWhen;
    tFieldLock Lock;
};

// `text` as the field keeps it, loaded or committed: trimmed of blanks
// where the field says so. A view into `text`.
std::string_view FieldText(const tTextField& field, std::string_view text);

// Every plain text field, the called side's first; each side in the order
// its fields are loaded and their states set, since a blank's getter may
// ask the host.
std::span<const tTextField> TextFields();
// The called side's fields; the calling side's follow its heading.
std::span<const tTextField> CalledSideTextFields();
std::span<const tTextField> CallingSideTextFields();

} // namespace kv::forms

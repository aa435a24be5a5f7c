/*
 * Holds the constant table that ties the form's plain edits to the blank's getters and the input's
 * members, and hands it out whole or split into the called and the calling side.
 */
#include "forms/call_order_form_text_fields.h"

#include "rtl/text.h"

#include <array>

namespace kv::forms {

namespace {

using F = TfmCustomMTF5;
using B = callorder::tCustomMTF5;
using I = callorder::tCallOrderFormInput;
using enum tFieldFreedom;
using enum tFieldLock;

// The split is by position: the first 5 rows are the called side and rows 5 and 6 the calling
// side. A called-side row added to the table must raise this count too.
constexpr std::size_t kCalledSideCount = 5;

constexpr std::array<tTextField, 7> kTextFields{{
    {&F::edDestPlace, &B::GetDestPlace, &I::DestPlace, false, DestinationFree, Disabled},
    {&F::edDestCode, &B::GetDestCode, &I::DestCode, false, DestinationFree, Disabled},
    {&F::edDestPhones, &B::GetDestPhones, &I::DestPhones, true, DestPhonesFree, ReadOnly},
    {&F::edDestName, &B::GetDestName, &I::DestName, false, Always, Disabled},
    {&F::edDestAddress, &B::GetDestAddress, &I::DestAddress, false, Always, Disabled},
    {&F::edLocName, &B::GetLocName, &I::LocName, false, Always, Disabled},
    {&F::edLocPhones, &B::GetLocPhones, &I::LocPhones, false, LocPhonesFree, ReadOnly},
}};

} // namespace

std::string_view FieldText(const tTextField& field, std::string_view text) {
    return field.Trimmed ? trimBlanks(text) : text;
}

std::span<const tTextField> TextFields() { return kTextFields; }
std::span<const tTextField> CalledSideTextFields() { return TextFields().first(kCalledSideCount); }
std::span<const tTextField> CallingSideTextFields() { return TextFields().subspan(kCalledSideCount); }

} // namespace kv::forms

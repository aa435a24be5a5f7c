// The called side looked up in the office's directories as its fields are
// left: the place by name or by dialling code, the subscriber by surname.
// Several answers are offered in a pick list when the operator left the field
// by a key; the mouse leaving it chooses nothing.
#include "forms/call_order_form.h"
#include "forms/directory_pick_lines.h"
#include "forms/show_list_form.h"
#include "plugin/directory_lookups.h"
#include "rtl/cp1251.h"
#include "rtl/text.h"

#include <optional>

namespace kv::forms {

using namespace kv::literals;
using callorder::tCustomMTF5;
using toolkit::TControl;
using toolkit::TEdit;

namespace {

std::string Trimmed(const TEdit& field) { return std::string(trimBlanks(field.Text())); }
bool IsBlank(const TEdit& field) { return trimBlanks(field.Text()).empty(); }

// The line the operator takes: the only one, or the one picked from the
// list (by a key only). None when there is none, or the list was cancelled.
struct tChoice {
    std::optional<std::size_t> Line;
    bool Cancelled = false;
};

tChoice Choose(toolkit::TApplication& application, const StringList& lines, std::int32_t reason,
               const TListPlacement& placement, std::string (*shown)(std::string_view)) {
    if (lines.count() == 1) return {0, false};
    if (lines.empty() || reason != ExitByKey) return {};
    StringList items;
    for (std::size_t i = 0; i < lines.count(); ++i)
        items.add(shown(lines[i]));
    const std::int32_t picked = ShowPickList(application, placement, items, 0);
    if (picked < 0) return {std::nullopt, true};
    return {static_cast<std::size_t>(picked), false};
}

} // namespace

void TfmCustomMTF5::StayIn(TEdit& field, TControl*& next) {
    next = &field;
    field.SetSelection(static_cast<int>(field.Text().size()), 0);
}

// A destination that was already empty reloads nothing: the reload would
// only put back what the other fields showed when they were last stored,
// undoing what the field entered next has just prepared.
void TfmCustomMTF5::ClearDestination(tCustomMTF5& blank) {
    const bool wasEmpty = blank.GetDestPlace().empty() && blank.GetDestCode().empty();
    edDestPlace->SetText("");
    edDestCode->SetText("");
    edDestPlace->Modified = edDestCode->Modified = false;
    blank.SetDestPlace("");
    blank.SetDestCode("");
    blank.ClearPlaceNumbers();
    if (!wasEmpty) blank.RefreshForm();
}

void TfmCustomMTF5::edDestPlaceExit(TControl&, std::int32_t reason, TControl*& next) {
    tCustomMTF5* blank = CallOrder();
    if (!blank) {
        edDestPlace->Modified = false;
        return;
    }
    if (!edDestPlace->Modified && !IsBlank(*edDestCode)) return;
    const auto keepAlive = blank->weak_from_this().lock();
    edDestPlace->Modified = false;
    std::string name = Trimmed(*edDestPlace);
    const bool hadCallB = blank->GetCall(blank::kSideB) != nullptr;
    if (blank->ReleaseCallBBeforeDestination(true) && name.empty()) {
        name = blank->GetDestPlace();
        edDestPlace->SetText(name);
        blank->RefreshForm();
    }
    if (name.empty()) {
        ClearDestination(*blank);
        return;
    }
    if (name == blank->GetDestPlace() && !IsBlank(*edDestCode)) return;

    blank->SetPlaceLookupPending();
    StringList lines;
    plugin::LookupPlaces(blank->GetTariffBase(), name, lines);
    if (lines.empty()) {
        edDestCode->SetText("");
        blank->ShowMessage("Город не найден в базе данных!"_w);
    }
    const int wide = edDestCode->Left() + edDestCode->Width() - edDestPlace->Left();
    const tChoice choice = Choose(Application(), lines, reason,
                                  {edDestPlace, edDestPlace->Height(), 0, wide, 0, nullptr}, PlacePickLine);
    if (!StillShows(blank)) return;
    if (choice.Line) {
        const tChosenPlace chosen = ChosenPlace(lines[*choice.Line]);
        edDestPlace->SetText(chosen.Place);
        edDestCode->SetText(chosen.Code);
    }
    edDestPlace->Modified = edDestCode->Modified = false;
    blank->SetDestPlace(Trimmed(*edDestPlace));
    blank->SetDestCode(Trimmed(*edDestCode));
    blank->RefreshForm();
    if (hadCallB) blank->GiveCallBDestination();
    if (choice.Cancelled) StayIn(*edDestPlace, next);
}

void TfmCustomMTF5::edDestCodeExit(TControl&, std::int32_t, TControl*&) {
    tCustomMTF5* blank = CallOrder();
    if (!blank) {
        edDestCode->Modified = false;
        return;
    }
    if (!edDestCode->Modified && !IsBlank(*edDestPlace)) return;
    const auto keepAlive = blank->weak_from_this().lock();
    edDestCode->Modified = false;
    std::string code = Trimmed(*edDestCode);
    const bool hadCallB = blank->GetCall(blank::kSideB) != nullptr;
    if (blank->ReleaseCallBBeforeDestination(false) && code.empty()) {
        code = blank->GetDestCode();
        edDestCode->SetText(code);
        blank->RefreshForm();
    }
    if (code.empty()) {
        ClearDestination(*blank);
        return;
    }
    if (code == blank->GetDestCode() && !IsBlank(*edDestPlace)) return;

    const StringList names = blank->LookupDestCode(code);
    if (!names.empty()) {
        edDestPlace->SetText(names[0]);
        edDestCode->SetText(code);
    } else {
        blank->ShowMessage(CodeNotFoundText(code));
    }
    edDestPlace->Modified = edDestCode->Modified = false;
    blank->SetDestPlace(edDestPlace->Text());
    blank->SetDestCode(edDestCode->Text());
    blank->RefreshForm();
    if (hadCallB) blank->GiveCallBDestination();
}

void TfmCustomMTF5::edDestNameExit(TControl&, std::int32_t reason, TControl*& next) {
    tCustomMTF5* blank = CallOrder();
    if (!edDestName->Modified || !blank) {
        edDestName->Modified = false;
        return;
    }
    const auto keepAlive = blank->weak_from_this().lock();
    blank->SetDestName(edDestName->Text());
    edDestName->Modified = false;
    const std::string name = Trimmed(*edDestName);
    // Only a local number's subscriber is in the office's directory.
    if (!IsBlank(*edDestCode) || name.empty() || name == blank->GetLocName()) return;

    StringList lines;
    plugin::LookupSubscribers(blank->GetTariffBase(), name, lines);
    if (lines.empty()) blank->ShowMessage("Абонент не найден в базе данных!"_w);
    const tChoice choice =
        Choose(Application(), lines, reason,
               {edDestName, edDestName->Height(), 0, list_size::kFitWidest, 0, nullptr}, SubscriberPickLine);
    if (!StillShows(blank)) return;
    if (choice.Line) {
        const tChosenSubscriber chosen = ChosenSubscriber(lines[*choice.Line]);
        edDestPhones->SetText(chosen.Phones);
        edDestName->SetText(chosen.Name);
        edDestAddress->SetText(chosen.Address);
    }
    for (TEdit* field : {edDestPhones, edDestName, edDestAddress})
        field->Modified = false;
    blank->SetDestPhones(Trimmed(*edDestPhones));
    blank->SetDestName(Trimmed(*edDestName));
    blank->SetDestAddress(Trimmed(*edDestAddress));
    blank->RefreshForm();
    if (choice.Cancelled) StayIn(*edDestName, next);
}

} // namespace kv::forms

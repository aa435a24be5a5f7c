// The call-order blank's services and service notes: what the account
// allows, the lists the operator chose with the money re-check on every
// change, and the priority and flags derived from them.
#include "blank/blank_tar_service.h"
#include "blank/blank_tar_session.h"
#include "callorder/call_order_blank.h"
#include "callorder/call_order_service_state.h"
#include "callorder/comma_list.h"

namespace kv::callorder {

namespace {

// An allowed item's packed value: code << 16 | priority << 8 | flags.
constexpr std::int64_t kFirstService = 16LL << 16;
constexpr std::int64_t kLastService = (1000LL << 16) - 1;
constexpr std::int64_t kFirstNote = 1000LL << 16;
constexpr std::int64_t kLastNote = (2000LL << 16) - 1;

std::int32_t AllowedInRange(const std::optional<StringList>& allowed, StringList& list, std::int64_t first,
                            std::int64_t last) {
    list.clear();
    if (!allowed) return 0;
    std::int32_t added = 0;
    for (std::size_t i = 0; i < allowed->count(); ++i) {
        const std::int64_t packed = allowed->integer(i).value_or(-1);
        if (packed < first || packed > last) continue;
        list.add((*allowed)[i]);
        ++added;
    }
    return added;
}

// The items of `chosen` that `allowed` has, in their order.
std::string OnlyAllowed(std::string_view chosen, const StringList& allowed) {
    const StringList items = CommaItems(chosen);
    StringList kept;
    for (std::size_t i = 0; i < items.count(); ++i)
        if (allowed.indexOf(items[i])) kept.add(items[i]);
    return kept.commaText();
}

} // namespace

std::int32_t tCustomMTF5::GetAllowedServices(StringList& list) {
    return AllowedInRange(AllowedItems, list, kFirstService, kLastService);
}

std::int32_t tCustomMTF5::GetAllowedNotes(StringList& list) {
    return AllowedInRange(AllowedItems, list, kFirstNote, kLastNote);
}

void tCustomMTF5::ReconcileItems() {
    const auto keepAlive = KeepAlive();
    if (AllowedItems) AllowedItems->clear();
    // Without an account nothing can be chosen, and every choice made stays
    // until an account can say what it allows.
    if (GetAccountState() == blank::asNone || !AllowedItems || !TarSession) return;
    if (!TarSession->QueryAllowedItems(BlankClass().GetPaymentType(), *AllowedItems)) return;
    StringList allowed;
    GetAllowedServices(allowed);
    SetServices(OnlyAllowed(GetServices(), allowed));
    GetAllowedNotes(allowed);
    SetSLNotes(OnlyAllowed(GetSLNotes(), allowed));
}

std::int32_t tCustomMTF5::ItemPriority(std::string_view name, std::int32_t& flags) {
    if (!AllowedItems) return -1;
    const auto index = AllowedItems->indexOf(name);
    if (!index) return -1;
    const std::int64_t packed = AllowedItems->integer(*index).value_or(0);
    flags = static_cast<std::int32_t>(packed & 0xFF);
    return static_cast<std::int32_t>((packed >> 8) & 0xFF);
}

void tCustomMTF5::HighestPriorityItem(std::string_view items, std::int32_t* priority, std::string* name,
                                      std::int32_t* flags) {
    std::string best;
    std::int32_t bestPriority = 0;
    std::int32_t all = 0;
    const StringList list = CommaItems(items);
    for (std::size_t i = 0; i < list.count(); ++i) {
        std::int32_t itemFlags = 0;
        const std::int32_t p = ItemPriority(list[i], itemFlags);
        all |= itemFlags;
        if (p > bestPriority) {
            bestPriority = p;
            best = list[i];
        }
    }
    if (!best.empty() && priority) *priority = bestPriority;
    if (name) *name = best;
    if (flags) *flags = all;
}

bool tCustomMTF5::SetSLNotes(std::string_view value) { return ChangeItems(SLNotes, value); }

bool tCustomMTF5::SetServices(std::string_view value) { return ChangeItems(Services, value); }

bool tCustomMTF5::ChangeItems(std::string& field, std::string_view value) {
    const auto keepAlive = KeepAlive();
    const std::string chosen = NormalisedCommaText(value);
    // The same choice in another order is no change: the operator's order
    // of the first choice stays.
    if (SameItems(CommaItems(field), CommaItems(chosen))) return true;

    const bool notes = &field == &SLNotes;
    const std::string combined = notes ? JoinedItems(chosen, Services) : JoinedItems(SLNotes, chosen);
    bool taken = true;
    if (Running(ServiceB)) {
        // The running charge answers at once what the new items leave; a
        // choice it cannot pay for is quietly undone.
        ServiceB->Update(TalkDuration, false, false, 0, combined);
        if (ServiceB->GetAllowedSeconds() < TalkDuration) {
            ServiceB->Update(TalkDuration, false, false, 0, GetTarItems());
            taken = false;
        } else {
            field = chosen;
        }
    } else {
        const std::string old = field;
        field = chosen;
        std::int32_t error = 0;
        if (GetMaxDuration(error) == 0 && error != 0) {
            field = old;
            taken = false;
            const std::string text = plugin::rqErrorText(GetTariffBase(), error);
            if (!text.empty()) {
                LastError = text;
                ShowMessage(text);
            }
        }
    }
    HighestPriorityItem(GetTarItems(), &PriorServValue, &PriorService, &ServFlagsValue);
    RefreshForm();
    return taken;
}

std::string tCustomMTF5::GetColumnText(std::int32_t index) {
    if (index != 1) return tRMTBlank::GetColumnText(index);
    const StringList& categories = CategoryNames();
    if (CategType > 0 && static_cast<std::size_t>(CategType) < categories.count())
        return categories[static_cast<std::size_t>(CategType)];
    std::string name;
    HighestPriorityItem(GetTarItems(), nullptr, &name, nullptr);
    return name;
}

} // namespace kv::callorder

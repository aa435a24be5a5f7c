// The call-order blank's data: construction, the field operations and the
// values derived from the fields.
#include "callorder/call_order_blank.h"

#include "blank/blank_tar_service.h"
#include "blank/blank_tar_session.h"
#include "callorder/comma_list.h"
#include "platform/clock.h"
#include "rtl/text.h"

#include <algorithm>

namespace kv::callorder {

tCustomMTF5::tCustomMTF5(std::uint32_t hostHandle, std::uint32_t sessionHandle, std::int32_t tarSessionHigh,
                         std::int32_t tarSessionLow)
    : tCustomMTF5(tOwnSession{}, hostHandle, sessionHandle, tarSessionHigh, tarSessionLow) {
    // Not virtual here: a derived blank that needs its own session class
    // makes it in its own constructor, through the constructor that makes
    // none.
    CreateTarSession();
}

tCustomMTF5::tCustomMTF5(tOwnSession, std::uint32_t hostHandle, std::uint32_t sessionHandle,
                         std::int32_t tarSessionHigh, std::int32_t tarSessionLow)
    : tRMTBlank(hostHandle, sessionHandle, tarSessionHigh, tarSessionLow) {
    // The fields start from their member defaults; only a blank that has a
    // tariff session gets the tariff's directories and caches.
    if (tarSessionHigh != -1 || tarSessionLow != -1) {
        AllowedItems.emplace();
        Currencies = plugin::EmptySharedList();
        InputZones = plugin::EmptySharedList();
        TarCache.emplace();
    }
}

// The lists first, then the session, then the base blank (which may still
// unbind the form). Emptying a list cannot fail, so one never keeps the
// next from going.
tCustomMTF5::~tCustomMTF5() {
    AllowedItems.reset();
    NumberCache.clear();
    LookupCache.clear();
    Currencies.reset();
    InputZones.reset();
    TarCache.reset();
    InfoValues.Clear();
    FreeTarSession();
}

std::int32_t tCustomMTF5::GetPriorityKey() {
    // Unsigned arithmetic: a stored CategType that does not fit the upper
    // half wraps instead of overflowing.
    const std::uint32_t category = CategType > 0 ? static_cast<std::uint32_t>(CategType) << 16 : 0;
    PriorityKey = static_cast<std::int32_t>(category + static_cast<std::uint32_t>(PriorServValue));
    return PriorityKey;
}

void tCustomMTF5::SetOrderDuration(std::int32_t value) {
    ClearTarCache();
    std::int32_t error = 0;
    const std::int32_t most = GetMaxDuration(error);
    if (value > 0 && value < TalkDuration && OrderDuration >= 0) value = OrderDuration;
    if (most > 0 && most < value) value = most;
    OrderDuration = value;
}

std::int32_t tCustomMTF5::GetAllowedDuration() {
    std::int32_t error = 0;
    const std::int32_t most = GetMaxDuration(error);
    return OrderDuration > 0 && OrderDuration < most ? OrderDuration : most;
}

std::int32_t tCustomMTF5::GetServiceFlag() {
    return (ServFlagsValue & 1) != 0 ? 1 : tRMTBlank::GetServiceFlag();
}

void tCustomMTF5::CreateTarSession() { TarSession = std::make_shared<blank::tBlankTarSession>(TarLink); }

void tCustomMTF5::FreeTarSession() { TarSession.reset(); }

void tCustomMTF5::SetDestPhones(std::string_view value) {
    const StringList phones = CommaItems(value);
    NewDestPhones = ItemsNotIn(phones, CommaItems(DestPhones)).commaText();
    DestPhones = phones.commaText();
}

void tCustomMTF5::SetLocPhones(std::string_view value) {
    const StringList phones = CommaItems(value);
    const std::string oldFirst = FirstItem(LocPhones);
    NewLocPhones = ItemsNotIn(phones, CommaItems(LocPhones)).commaText();
    LocPhones = phones.commaText();
    const std::string newFirst = FirstItem(LocPhones);
    if (newFirst != oldFirst && !GetCall(blank::kSideA)) IdentifyByNumber(newFirst);
    RefreshForm();
}

std::string tCustomMTF5::GetTarItems() { return JoinedItems(SLNotes, Services); }

double tCustomMTF5::GetTarTime() {
    if (TalkStart > 0) return TalkStart;
    if (TarTime > 0) return TarTime;
    return std::max(GetProcTime(), platform::now());
}

namespace {

// The name a directory gives an id; empty when no line carries it.
std::string NameOf(const StringList& directory, std::int32_t id) {
    const auto index = directory.indexOfInteger(id);
    return index ? directory[*index] : std::string();
}

} // namespace

std::string tCustomMTF5::GetCurrencyName() {
    if (Currencies && !Currencies->empty()) CurrencyName = NameOf(*Currencies, CurrencyId);
    return CurrencyName;
}

std::int32_t tCustomMTF5::GetInputZoneId() {
    if (!GetTarSessionId().None()) InputZoneId = GetHostInputZone();
    return InputZoneId;
}

std::string tCustomMTF5::GetInputZoneName() {
    if (InputZones && !InputZones->empty()) InputZoneName = NameOf(*InputZones, GetInputZoneId());
    return InputZoneName;
}

void tCustomMTF5::ClearTarCache() {
    if (TarCache) TarCache->clear();
}

const StringList& CategoryNames() {
    static const StringList kNames;
    return kNames;
}

} // namespace kv::callorder

// The numbers of a call order's two sides (to dial, to tariff, to show), the
// caches of number translations and look-ups, the identification of the
// caller by number, the dial lists the host dials from and the short texts
// that describe the sides.
#include "blank/blank_tar_session.h"
#include "callorder/call_order_blank.h"
#include "callorder/comma_list.h"
#include "platform/clock.h"
#include "plugin/directory_lookups.h"
#include "plugin/rmt_proxies.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "rtl/format.h"
#include "rtl/text.h"

#include <array>
#include <memory>

namespace kv::callorder {

using plugin::kNoChannel;
using plugin::LongDistancePrefix;

using namespace kv::literals;

namespace {

constexpr std::int32_t kIdentifyParam = 4;
// A money limit at or above this shows no limit.
constexpr std::int32_t kUnlimitedSeconds = 2147483645;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Item `index` of a comma list, trimmed; empty past its end.
std::string ItemAt(const StringList& items, std::size_t index) {
    return index < items.count() ? std::string(trimBlanks(items[index])) : std::string();
}

// The number dialled on a call that the blank itself had dialled: an outgoing
// call with an ordinary (not special) dial address.
std::optional<std::string> DialledNumber(const blank::CallRef& call) {
    // An incoming call has a number too, but the blank did not dial it, so callers fall back to
    // the phones of the order.
    if (!call || call->IsIncoming()) return std::nullopt;
    const std::optional<plugin::tDialAddress> address = call->GetDialAddress();
    // A special entry, such as the place's own service numbers that GetDialList marks, does not
    // count as the ordered number. GetDialNumberB and GetTarNumberB then behave as if nothing had
    // been dialled.
    if (!address || address->Special()) return std::nullopt;
    return call->GetNumber();
}

// "m:ss" of a number of seconds.
std::string MinutesSeconds(std::int32_t seconds) {
    // The precision pads the seconds to two digits: 125 gives "2:05". Minutes are not carried into
    // hours, so 3600 gives "60:00".
    return kv::format("%d:%2.2d", seconds / kSecondsPerMinute, seconds % kSecondsPerMinute);
}

} // namespace

std::string tCustomMTF5::GetDialNumberA() {
    // The dialled number goes before the order because LocPhones may have changed since, or a
    // later phone of the list may have been dialled. The move takes the string out of the optional
    // instead of copying it.
    if (auto dialled = DialledNumber(GetCall(blank::kSideA))) return std::move(*dialled);
    return FirstItem(LocPhones);
}

std::string tCustomMTF5::GetDialNumberB() {
    if (auto dialled = DialledNumber(GetCall(blank::kSideB))) return std::move(*dialled);
    const std::string phone = FirstItem(DestPhones);
    // The result is ready to dial. With a prefix of 8, a code of 495 and a first phone of 1234567
    // it is 84951234567; without a code the phone goes out as ordered.
    if (!phone.empty()) return DestCode.empty() ? phone : LongDistancePrefix() + DestCode + phone;
    // No phone ordered: a special number of the called place, with the
    // place's code when it has one.
    for (std::size_t which = kPlaceTimePhones; which <= kPlaceChiefPhones; ++which) {
        const std::string special = FirstItem(PlaceNumber(which));
        if (special.empty()) continue;
        return DestCode.empty() ? special : LongDistancePrefix() + DestCode;
    }
    return {};
}

// The first of the three translated forms is the one charged. ConnectSides passes it on when it
// starts side A's charge.
std::string tCustomMTF5::GetTarNumberA() {
    const std::string number = GetDialNumberA();
    return number.empty() ? std::string() : TranslateNumber(number).First;
}

std::string tCustomMTF5::GetTarNumberB() {
    std::string number;
    if (auto dialled = DialledNumber(GetCall(blank::kSideB))) {
        number = std::move(*dialled);
        if (plugin::rqFindCode(number) >= 0 && !DestCode.empty())
            number = LongDistancePrefix() + DestCode + number;
    } else {
        number = FirstItem(DestPhones);
        // When no phone is ordered the prefix and code still go to the translation by themselves,
        // so a tariff number can exist before the subscriber's number is known. The special
        // numbers of the place, which GetDialNumberB falls back to, are not used here.
        if (!DestCode.empty()) number = LongDistancePrefix() + DestCode + number;
    }
    return TranslateNumber(number).First;
}

std::int32_t tCustomMTF5::GetChannelA() {
    const blank::CallRef call = GetCall(blank::kSideA);
    // An incoming side A has no channel here, while GetChannelB answers the channel of a call in
    // either direction. This fits ConnectSides, which needs no charge for A when A called in.
    return !call || call->IsIncoming() ? kNoChannel : call->GetChannel();
}

std::int32_t tCustomMTF5::GetChannelB() {
    const blank::CallRef call = GetCall(blank::kSideB);
    return call ? call->GetChannel() : kNoChannel;
}

std::string tCustomMTF5::GetDisplayNumberB() {
    // NumberB is what ConnectSides stored from GetDialNumberB, so after a talk this shows the
    // number really used. Until then it is built from the order, without falling back to the
    // place's special numbers.
    if (!NumberB.empty()) return NumberB;
    const std::string phone = FirstItem(DestPhones);
    if (phone.empty()) return {};
    return DestCode.empty() ? phone : LongDistancePrefix() + DestCode + phone;
}

std::string tCustomMTF5::GetDisplayNumberA() { return NumberA.empty() ? FirstItem(LocPhones) : NumberA; }

// Cached lines read "number=third,first,second".
blank::tNumberForms tCustomMTF5::TranslateNumber(std::string_view number) {
    const std::string text(trimBlanks(number));
    // All three forms start as the number itself, so an empty number comes back as three empty
    // texts without a look-up.
    blank::tNumberForms forms{text, text, text};
    if (text.empty()) return forms;
    if (const auto index = NumberCache.indexOfName(text)) {
        const StringList cached = CommaItems(NumberCache.valueFromIndex(*index));
        // The cached order differs from that of the struct: a line "N=c,a,b" returns First a,
        // Second b and Third c. Change this line and the three add calls below together.
        if (cached.count() == 3) return {cached[1], cached[2], cached[0]};
        // An entry that does not split into exactly three items is dropped, and the number is
        // looked up again below.
        NumberCache.remove(*index);
    }
    // The answer depends on the zone, but the cache key holds the number alone. The cache must
    // therefore be cleared when the zone changes, as IdentifyByNumber does.
    const std::int32_t zone = TarSession ? TarSession->GetInputZone() : GetInputZoneId();
    // Preset with the number, so a form that the look-up leaves untouched stays the number as
    // given.
    plugin::tNumberForms answer{text, text, text};
    plugin::LookupNumberForms(zone, text, answer);
    forms = {answer.First, answer.Second, std::string(trimBlanks(answer.Third))};
    StringList value;
    value.add(forms.Third);
    value.add(forms.First);
    value.add(forms.Second);
    NumberCache.setValue(text, value.commaText());
    return forms;
}

std::int32_t tCustomMTF5::LookupNumber(std::string_view number) {
    const std::string text(trimBlanks(number));
    if (text.empty()) return 0;
    if (const auto index = LookupCache.indexOfName(text)) {
        // The result is the integer attached to the cached line, not the text after its "=". A
        // line without an integer is dropped and looked up afresh.
        if (const auto value = LookupCache.integer(*index)) return static_cast<std::int32_t>(*value);
        LookupCache.remove(*index);
    }
    std::string answer;
    const std::int32_t value = plugin::LookupNumberValue(text, answer);
    // An empty answer is stored as one blank, so the line still has something after its "=". The
    // number's value is kept beside it and is what later calls return.
    LookupCache.add(text + "=" + (answer.empty() ? std::string(" ") : answer), value);
    return value;
}

void tCustomMTF5::IdentifyByNumber(std::string_view number) {
    if (GetTarSessionId().None() || !TarSession) return;
    const auto keepAlive = KeepAlive();
    // The zone is noted before the session identifies the caller, because that call can change it.
    // Translations and tariff data gathered for the old zone are then thrown away; LookupCache is
    // kept.
    const std::int32_t zone = GetInputZoneId();
    TarSession->Identify(kNoChannel, number, 0, -1, plugin::rqHostParam(kIdentifyParam, 0), -1, {},
                         platform::now());
    if (GetInputZoneId() != zone) {
        NumberCache.clear();
        ClearTarCache();
    }
}

void tCustomMTF5::LookupPlaceNumbers() {
    if (!PlaceLookupPending) return;
    // The flag drops before the look-up, so a failed look-up is not repeated on each call but
    // waits until the flag is set again. The old numbers go first too, so a failure or an empty
    // code leaves none from the previous place; PlaceZone keeps its value in both cases.
    PlaceLookupPending = false;
    ClearPlaceNumbers();
    if (DestCode.empty()) return;
    StringList places;
    plugin::tCodeLookup info;
    if (plugin::LookupCode(GetTariffBase(), LongDistancePrefix() + DestCode, places, info) != 0) return;
    SetPlaceNumbers(info.Numbers);
    PlaceZone = info.Zone;
}

namespace {

struct tSpecialList {
    std::size_t Which;
    std::string_view Label;
};

// Adds an entry that has a number; the list itself refuses the eleventh.
void AddEntry(plugin::tRMTDialAddressList& list, const plugin::tDialAddress& entry) {
    if (!entry.Number().empty()) list.Add(entry);
}

} // namespace

plugin::tRMTDialAddressList& tCustomMTF5::GetDialList(char side) {
    plugin::tRMTDialAddressList& list = tRMTBlank::GetDialList(side);
    // The list belongs to the base blank and is refilled on each call, so an entry taken from it
    // must be copied before the list is asked for again. A side other than A or B gets it empty.
    list.Clear();
    if (side == blank::kSideA) {
        const StringList phones = CommaItems(LocPhones);
        for (std::size_t i = 0;; ++i) {
            const std::string number = ItemAt(phones, i);
            // ItemAt answers empty both past the end and for a blank item, so a blank item also
            // ends the list.
            if (number.empty()) break;
            plugin::tDialAddress entry = plugin::tDialAddress::Template();
            entry.SetNumber(number);
            entry.SetDisplayText(number);
            entry.SetShortText(number);
            entry.SetName(LocName);
            AddEntry(list, entry);
        }
        return list;
    }
    if (side != blank::kSideB) return list;

    plugin::tDialAddress base = plugin::tDialAddress::Template();
    const blank::CallRef callA = GetCall(blank::kSideA);
    // Side B's entries take over the dial parameters of a caller who rang in; otherwise they keep
    // those of the template.
    if (callA && callA->IsIncoming()) {
        base.SetDialParam1(callA->GetDialParam1());
        base.SetDialParam2(callA->GetDialParam2());
    }
    base.SetPlace(DestPlace);
    base.SetName(DestName);

    const StringList phones = CommaItems(DestPhones);
    const std::string prefix = DestCode.empty() ? std::string() : LongDistancePrefix() + DestCode;
    for (std::size_t i = 0;; ++i) {
        const std::string phone = ItemAt(phones, i);
        if (phone.empty()) break;
        plugin::tDialAddress entry = base;
        // The shown text stays the bare phone, without prefix or code. HandOverNewNumber finds an
        // entry by comparing this text with the number typed, so adding the code here would stop
        // it from matching.
        entry.SetDisplayText(phone);
        entry.SetShortText(phone);
        // The code is added when the phone starts with a digit or when no code is found in it. A
        // phone that starts with another character and has a code found in it is dialled as
        // written. Reading the first character is possible because an empty phone has already
        // ended the loop.
        const bool withCode = !DestCode.empty() && (plugin::rqFindCode(phone) < 0 || IsDigit(phone[0]));
        entry.SetNumber(withCode ? prefix + phone : phone);
        AddEntry(list, entry);
    }

    static const std::array<tSpecialList, 4> kSpecials{{
        {kPlaceTimePhones, "(ВРМ"_w},
        {kPlaceInfoPhones, "(СПР"_w},
        {kPlaceTechPhones, "(ТЕХ"_w},
        {kPlaceChiefPhones, "(НАЧ"_w},
    }};
    // These come after the ordered phones, so when the list is nearly full it is the special
    // numbers that are left out.
    for (const tSpecialList& special : kSpecials) {
        const StringList items = CommaItems(PlaceNumber(special.Which));
        for (std::size_t i = 0;; ++i) {
            const std::string item = ItemAt(items, i);
            if (item.empty()) break;
            // Numbering starts at 1 within each kind, so the second information number is labelled
            // "(СПР2) ".
            const std::string label = std::string(special.Label) + std::to_string(i + 1) + ") ";
            plugin::tDialAddress entry = base;
            entry.SetNumber(item);
            entry.SetDisplayText(label + item);
            entry.SetShortText(label + DestPhones);
            // This mark is what DialledNumber checks, so a call to such a number is not taken for
            // the ordered one when dialling or charging.
            entry.SetSpecial(true);
            AddEntry(list, entry);
        }
    }
    return list;
}

std::string tCustomMTF5::GetSideText(char side, std::int32_t kind) {
    const bool sideA = side == blank::kSideA;
    // An unknown side or kind answers three zero characters, which a caller can tell from the
    // empty text of a known side with nothing to show.
    if ((!sideA && side != blank::kSideB) || kind < 0 || kind > 2) return std::string(3, '\0');
    if (kind == 2) return sideA ? LocName : DestName;
    if (kind == 0) {
        if (!sideA) return (DestCode.empty() ? std::string() : "(" + DestCode + ") ") + DestPlace;
        if (!GetCall(blank::kSideA)) return {};
        std::string text;
        // For side A this is the ordered time, a slash and the longest possible time: 300 and 125
        // seconds give "5:00/2:05". Without an ordered time the slash is missing too; with an
        // unlimited or negative maximum nothing follows the slash.
        const std::int32_t ordered = GetOrderDuration();
        if (ordered > 0) text = MinutesSeconds(ordered) + "/";
        std::int32_t error = 0;
        const std::int32_t most = GetMaxDuration(error);
        if (most >= 0 && most < kUnlimitedSeconds) text += MinutesSeconds(most);
        return text;
    }
    const blank::CallRef call = GetCall(side);
    if (!sideA) {
        const auto address = call ? call->GetDialAddress() : std::nullopt;
        return address ? address->ShortText() : std::string();
    }
    std::string text = GetHostNumberA();
    // The host's number for side A is kept for an incoming call. For an outgoing one the dialled
    // address replaces it, but where there is no address the host's number remains.
    if (text.empty() || !call || !call->IsIncoming()) {
        const auto address = call ? call->GetDialAddress() : std::nullopt;
        if (address) text = address->Number();
    }
    return text;
}

} // namespace kv::callorder

#include "plugin/directory_lookups.h"

#include "plugin/host_requests.h"
#include "plugin/service_request.h"
#include "rtl/byte_view.h"
#include "rtl/cp1251.h"
#include "rtl/text.h"

#include <algorithm>

namespace kv::plugin {
namespace {

using namespace kv::literals;

// The largest signed 32-bit value; Send passes it with each look-up.
constexpr std::int32_t kNoLimit = 0x7FFFFFFF;

constexpr std::int32_t kLongDistancePrefixParam = 111;
constexpr std::string_view kDefaultLongDistancePrefix = "8";

// A text field of an entry or a record: offset and array size.
struct Text {
    std::size_t Offset;
    std::size_t Capacity;
};

// Where a look-up's entries lie in its inner record: the room the module
// tells the host (which the host overwrites with the number found), the
// offset of the entries, and how many entries of what size are prepared.
struct EntryArea {
    std::size_t RoomField;
    std::size_t OffsetField;
    std::size_t First;
    std::size_t EntrySize;
    std::int32_t Room;
    std::size_t Prepared;

    std::size_t End() const { return First + EntrySize * Prepared; }
};

// The directory look-ups' key: no tariff session, the base in the high word.
constexpr std::int32_t kBaseKeyLow = -1;
// Keeps the low four bits, so base indexes 1 and 17 give the same key.
std::int32_t BaseKeyHigh(std::int32_t baseIndex) { return baseIndex & 0xF; }

namespace CodeRecord {
constexpr Text kSearch{48, 17};
// Overlays kSearch, so a request carries one or the other and the mode must match. The field ends
// exactly where kReserved starts, 48 + 129 = 177.
constexpr Text kNameSearch{48, 129};
constexpr std::size_t kReserved = 177;
constexpr std::size_t kMode = 181;
constexpr std::int32_t kByCode = 0;
constexpr std::int32_t kByName = 1;
constexpr EntryArea kOneEntry{185, 189, 193, 506, 1, 1};
// These entries are 158 bytes long and end where kNumbers would begin. Only kCode and kPlaces may
// be read from them; the numbers, value and zone exist only in the 506-byte entry.
constexpr EntryArea kPlaceEntries{185, 189, 193, 158, 100, 101};
// Within an entry.
constexpr Text kCode{4, 17};
constexpr Text kPlaces{25, 129};
constexpr std::array<Text, 4> kNumbers{{{158, 81}, {243, 81}, {328, 81}, {413, 81}}};
constexpr std::size_t kValue = 498;
constexpr std::size_t kZone = 502;
} // namespace CodeRecord

namespace SubscriberRecord {
constexpr std::size_t kKind = 48;
constexpr Text kSearch{52, 101};
constexpr std::size_t kReserved = 462;
constexpr EntryArea kEntries{466, 470, 474, 523, 100, 101};
constexpr Text kSurname{4, 101};
constexpr Text kPhone{109, 65};
constexpr Text kStreet{283, 101};
constexpr Text kHouse{388, 11};
constexpr Text kFlat{403, 11};
} // namespace SubscriberRecord

// Currencies and input zones: an identifier and a name per entry.
namespace NamedIdRecord {
constexpr EntryArea kCurrencies{48, 52, 56, 45, 100, 101};
constexpr EntryArea kInputZones{48, 52, 56, 269, 100, 101};
constexpr std::size_t kId = 4;
constexpr Text kCurrencyName{8, 33};
constexpr Text kZoneName{8, 257};
} // namespace NamedIdRecord

namespace NumberValueRecord {
constexpr std::size_t kSize = 226;
constexpr Text kNumber{48, 65};
constexpr std::size_t kReserved = 113;
constexpr std::size_t kValue = 117;
constexpr Text kText{121, 101};
} // namespace NumberValueRecord

namespace NumberFormsRecord {
constexpr std::size_t kSize = 401;
constexpr std::size_t kInputZone = 48;
constexpr std::size_t kReserved = 52;
constexpr Text kNumber{56, 65};
constexpr Text kPrefix{125, 65};
// Stored in this order; they make the third, first and second form.
constexpr Text kThirdReplacement{194, 65};
constexpr Text kFirstReplacement{263, 65};
constexpr Text kSecondReplacement{332, 65};
} // namespace NumberFormsRecord

std::string ReadText(const ByteView& v, std::size_t base, Text field) {
    return v.getText(base + field.Offset, field.Capacity);
}

void PutText(const ByteView& v, Text field, std::string_view text) {
    v.putText(field.Offset, field.Capacity, text);
}

// An empty prefix matches every text; callers that must not accept one test for it themselves.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The items between commas, two commas in a row giving an empty item.
template <typename Visit>
void ForEachCommaItem(std::string_view list, Visit visit) {
    // Without this test an empty list would yield one empty item. A trailing comma still does:
    // "a," visits "a" and then "".
    if (list.empty()) return;
    for (std::size_t start = 0;;) {
        const std::size_t comma = list.find(',', start);
        visit(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

std::string CommaText(std::initializer_list<std::string_view> items) {
    StringList list;
    for (std::string_view item : items)
        list.add(std::string(item));
    return list.commaText();
}

// An inner record with its entry area prepared: every entry carries its size.
ServiceRecord PrepareEntries(const EntryArea& area) {
    ServiceRecord inner(area.End());
    const ByteView v = inner.View();
    v.put<std::int32_t>(area.RoomField, area.Room);
    v.put<std::int32_t>(area.OffsetField, static_cast<std::int32_t>(area.First));
    for (std::size_t i = 0; i < area.Prepared; ++i)
        v.put<std::int32_t>(area.First + i * area.EntrySize, static_cast<std::int32_t>(area.EntrySize));
    return inner;
}

// Visits the offset of each entry found, never more than the room told.
template <typename Visit>
void ForEachEntry(const ByteView& inner, const EntryArea& area, Visit visit) {
    const std::int32_t found = std::clamp(inner.get<std::int32_t>(area.RoomField), 0, area.Room);
    for (std::size_t i = 0; i < static_cast<std::size_t>(found); ++i)
        visit(area.First + i * area.EntrySize);
}

std::int32_t Send(ServiceRecord& inner, std::int32_t service, std::int32_t keyHigh) {
    return inner.Send(service, kNoLimit, nullptr, kBaseKeyLow, keyHigh);
}

// Works for both directories because their entries keep the identifier at the same offset;
// service, entry size and name field are what differ. Both are asked under base 0. Clearing comes
// before sending, so a failed request leaves an empty list rather than old names.
std::int32_t LookupNamedIds(std::int32_t service, const EntryArea& area, Text name, StringList& list) {
    using namespace NamedIdRecord;
    list.clear();
    ServiceRecord inner = PrepareEntries(area);
    const std::int32_t status = Send(inner, service, BaseKeyHigh(0));
    if (status != kServiceOk) return status;
    const ByteView v = inner.View();
    ForEachEntry(v, area, [&](std::size_t entry) {
        list.add(cp1251::upperCase(ReadText(v, entry, name)), v.get<std::int32_t>(entry + kId));
    });
    return status;
}

// The code and the name look-ups send one request: the search text in its
// field, a reserved zero and the mode.
std::int32_t AskCodes(ServiceRecord& inner, Text search, std::string_view text, std::int32_t mode,
                      std::int32_t baseIndex) {
    using namespace CodeRecord;
    const ByteView v = inner.View();
    PutText(v, search, text);
    v.put<std::int32_t>(kReserved, 0);
    v.put<std::int32_t>(kMode, mode);
    return Send(inner, svCodes, BaseKeyHigh(baseIndex));
}

} // namespace

std::string LongDistancePrefix() { return rqHostParam(kLongDistancePrefixParam, kDefaultLongDistancePrefix); }

std::int32_t LookupCode(std::int32_t baseIndex, std::string_view code, StringList& places,
                        tCodeLookup& info) {
    using namespace CodeRecord;
    places.clear();
    ServiceRecord inner = PrepareEntries(kOneEntry);
    const ByteView v = inner.View();
    const std::int32_t status = AskCodes(inner, kSearch, code, kByCode, baseIndex);
    if (status != kServiceOk) return status;
    const std::size_t entry = kOneEntry.First;
    ForEachCommaItem(ReadText(v, entry, kPlaces),
                     [&](std::string_view name) { places.add(cp1251::upperCase(name)); });
    for (std::size_t i = 0; i < kNumbers.size(); ++i)
        info.Numbers[i] = ReadText(v, entry, kNumbers[i]);
    info.Value = v.get<std::int32_t>(entry + kValue);
    info.Zone = v.get<std::int32_t>(entry + kZone);
    return status;
}

std::int32_t LookupPlaces(std::int32_t baseIndex, std::string_view text, StringList& lines) {
    using namespace CodeRecord;
    lines.clear();
    ServiceRecord inner = PrepareEntries(kPlaceEntries);
    const ByteView v = inner.View();
    const std::int32_t status = AskCodes(inner, kNameSearch, text, kByName, baseIndex);
    if (status != kServiceOk) return status;

    const std::string prefix = LongDistancePrefix();
    const bool everyName = text.find('%') != std::string_view::npos;
    const std::string search = cp1251::upperCase(text);
    ForEachEntry(v, kPlaceEntries, [&](std::size_t entry) {
        StringList line;
        const std::string entryCode = ReadText(v, entry, kCode);
        line.add(StartsWith(entryCode, prefix) ? entryCode.substr(prefix.size()) : entryCode);
        ForEachCommaItem(ReadText(v, entry, kPlaces), [&](std::string_view name) {
            std::string upper = cp1251::upperCase(name);
            if (!everyName && !StartsWith(upper, search)) return;
            line.add(std::move(upper));
            lines.add(line.commaText());
        });
    });
    return status;
}

std::int32_t LookupSubscribers(std::int32_t baseIndex, std::string_view text, StringList& lines) {
    using namespace SubscriberRecord;
    lines.clear();
    ServiceRecord inner = PrepareEntries(kEntries);
    const ByteView v = inner.View();
    v.put<std::int32_t>(kKind, 1);
    PutText(v, kSearch, text);
    v.put<std::int32_t>(kReserved, 0);
    const std::int32_t status = Send(inner, svSubscribers, BaseKeyHigh(baseIndex));
    if (status != kServiceOk) return status;
    ForEachEntry(v, kEntries, [&](std::size_t entry) {
        const std::string phone(trimBlanks(ReadText(v, entry, kPhone)));
        // Blanks were trimmed first, so a phone field of spaces alone also drops the subscriber.
        if (phone.empty()) return;
        std::string address(trimBlanks(ReadText(v, entry, kStreet)));
        const std::string house(trimBlanks(ReadText(v, entry, kHouse)));
        const std::string flat(trimBlanks(ReadText(v, entry, kFlat)));
        // House and flat are appended only to a known street, so without one the address stays
        // empty. Street "Lenina", house "5" and flat "12" give "Lenina 5 кв. 12"; with no house it
        // is "Lenina кв. 12".
        if (!address.empty() && !house.empty()) address += " " + house;
        if (!address.empty() && !flat.empty()) address += std::string(" кв. "_w) + flat;
        lines.add(CommaText({phone, ReadText(v, entry, kSurname), address}));
    });
    return status;
}

std::int32_t LookupCurrencies(StringList& currencies) {
    return LookupNamedIds(svCurrencies, NamedIdRecord::kCurrencies, NamedIdRecord::kCurrencyName, currencies);
}

std::int32_t LookupInputZones(StringList& zones) {
    return LookupNamedIds(svInputZones, NamedIdRecord::kInputZones, NamedIdRecord::kZoneName, zones);
}

// Differs from the other look-ups in what it returns: the number's value instead of the status.
// Any failing status becomes -1, and text is then left untouched.
std::int32_t LookupNumberValue(std::string_view number, std::string& text) {
    using namespace NumberValueRecord;
    ServiceRecord inner(kSize);
    const ByteView v = inner.View();
    PutText(v, kNumber, number);
    v.put<std::int32_t>(kReserved, 0);
    if (Send(inner, svNumberValue, BaseKeyHigh(0)) != kServiceOk) return -1;
    text = ReadText(v, 0, kText);
    return v.get<std::int32_t>(kValue);
}

std::int32_t LookupNumberForms(std::int32_t inputZone, std::string_view number, tNumberForms& forms) {
    using namespace NumberFormsRecord;
    ServiceRecord inner(kSize);
    const ByteView v = inner.View();
    v.put<std::int32_t>(kInputZone, inputZone);
    v.put<std::int32_t>(kReserved, 0);
    PutText(v, kNumber, number);
    const std::int32_t status = Send(inner, svNumberForms, BaseKeyHigh(0));
    if (status != kServiceOk) return status;
    // All three forms start as the number itself, which is the final result when the zone's prefix
    // does not apply.
    forms = {std::string(number), std::string(number), std::string(number)};
    const std::string prefix = ReadText(v, 0, kPrefix);
    // An empty prefix would match every number and put the replacements in front of it, hence the
    // first test. With prefix "8" and first replacement "7", "84951234567" gives "74951234567" as
    // the first form.
    if (!prefix.empty() && StartsWith(number, prefix)) {
        const std::string_view rest = number.substr(prefix.size());
        forms.First = ReadText(v, 0, kFirstReplacement) + std::string(rest);
        forms.Second = ReadText(v, 0, kSecondReplacement) + std::string(rest);
        forms.Third = ReadText(v, 0, kThirdReplacement) + std::string(rest);
    }
    return status;
}

} // namespace kv::plugin

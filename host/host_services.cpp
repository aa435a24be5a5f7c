// The simulator's service channel: the directory services answered from the
// office's directories, the tariff services by its tariffication
// (host_tariffs.cpp). Any other service is answered with status 3.
#include "host/host_simulator.h"
#include "plugin/directory_lookups.h"
#include "plugin/service_request.h"
#include "rtl/cp1251.h"

#include <algorithm>

namespace kv::host {
namespace {

constexpr std::int32_t kNotFound = 1;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length is checked first so that a text shorter than the prefix cannot match on its part.
    return text.size() >= prefix.size() && cp1251::sameText(text.substr(0, prefix.size()), prefix);
}

// Goes through a comma-separated list of places. For "Oslo,Bergen" and "ber", the first round
// compares "Oslo" and moves start to 5; the second finds no further comma and matches "Bergen".
// Places are not trimmed, so a blank after a comma belongs to the name.
bool AnyPlaceStartsWith(std::string_view places, std::string_view search) {
    for (std::size_t start = 0;;) {
        const std::size_t comma = places.find(',', start);
        // Without a further comma, comma - start is a huge length, which substr cuts to the end of
        // the text; the last place needs no special case.
        if (StartsWithNoCase(places.substr(start, comma - start), search)) return true;
        if (comma == std::string_view::npos) return false;
        start = comma + 1;
    }
}

// The entries the module prepared: room at `roomField` (overwritten with the
// number written), their offset at `offsetField`, each entry `entrySize`
// bytes. Writes what `fill` says for each chosen item.
template <typename Item, typename Fill>
void WriteEntries(const ByteView& inner, std::size_t roomField, std::size_t offsetField,
                  std::size_t entrySize, const std::vector<const Item*>& items, Fill fill) {
    // Negative numbers from the module count as zero before the cast, which would otherwise make
    // them huge.
    const auto room = static_cast<std::size_t>(std::max(0, inner.get<std::int32_t>(roomField)));
    const auto first = static_cast<std::size_t>(std::max(0, inner.get<std::int32_t>(offsetField)));
    // Items beyond the room are dropped without a sign: with room for 2 and 5 items found, 2 are
    // written and the field says 2.
    const std::size_t count = std::min(room, items.size());
    // Each fill gets a view of its own entry, so its offsets count from the entry's start.
    for (std::size_t i = 0; i < count; ++i)
        fill(inner.sub(first + i * entrySize, entrySize), *items[i]);
    // This overwrites the room, so it has to come after the room was read.
    inner.put<std::int32_t>(roomField, static_cast<std::int32_t>(count));
}

// A short entry ends after the places; a full one goes on with numbers, value and zone. The
// caller's entry size must suit `full`: 158 bytes or 506.
void PutCodeEntry(const ByteView& entry, const CodeEntry& code, bool full) {
    entry.putText(4, 17, code.Code);
    entry.putText(25, 129, code.Places);
    if (!full) return;
    // The numbers start at 158, 243, 328 and 413. A fifth would start at 498, where Value stands,
    // so an entry has space for four.
    for (std::size_t i = 0; i < code.Numbers.size(); ++i)
        entry.putText(158 + 85 * i, 81, code.Numbers[i]);
    entry.put<std::int32_t>(498, code.Value);
    entry.put<std::int32_t>(502, code.Zone);
}

std::int32_t Codes(const Directories& d, const ByteView& inner) {
    constexpr std::int32_t kByName = 1;
    std::vector<const CodeEntry*> found;
    if (inner.get<std::int32_t>(181) == kByName) {
        const std::string search = inner.getText(48, 129);
        const bool every = search.find('%') != std::string::npos;
        for (const CodeEntry& c : d.Codes)
            if (every || AnyPlaceStartsWith(c.Places, search)) found.push_back(&c);
        WriteEntries(inner, 185, 189, 158, found,
                     [](const ByteView& entry, const CodeEntry& c) { PutCodeEntry(entry, c, false); });
        return plugin::kServiceOk;
    }
    const std::string code = inner.getText(48, 17);
    for (const CodeEntry& c : d.Codes)
        if (c.Code == code) found.push_back(&c);
    if (found.empty()) return kNotFound;
    WriteEntries(inner, 185, 189, 506, found,
                 [](const ByteView& entry, const CodeEntry& c) { PutCodeEntry(entry, c, true); });
    return plugin::kServiceOk;
}

std::int32_t Subscribers(const Directories& d, const ByteView& inner) {
    const std::string search = inner.getText(52, 101);
    std::vector<const Subscriber*> found;
    for (const Subscriber& s : d.Subscribers)
        if (StartsWithNoCase(s.Surname, search) || StartsWithNoCase(s.Phone, search)) found.push_back(&s);
    WriteEntries(inner, 466, 470, 523, found, [](const ByteView& entry, const Subscriber& s) {
        entry.putText(4, 101, s.Surname);
        entry.putText(109, 65, s.Phone);
        entry.putText(283, 101, s.Street);
        entry.putText(388, 11, s.House);
        entry.putText(403, 11, s.Flat);
    });
    return plugin::kServiceOk;
}

std::int32_t NamedIds(const std::vector<NamedId>& list, std::size_t entrySize, std::size_t nameCapacity,
                      const ByteView& inner) {
    std::vector<const NamedId*> all;
    for (const NamedId& n : list)
        all.push_back(&n);
    WriteEntries(inner, 48, 52, entrySize, all, [&](const ByteView& entry, const NamedId& n) {
        entry.put<std::int32_t>(4, n.Id);
        entry.putText(8, nameCapacity, n.Name);
    });
    return plugin::kServiceOk;
}

std::int32_t NumberValues(const Directories& d, const ByteView& inner) {
    const auto it = d.NumberValues.find(inner.getText(48, 65));
    if (it == d.NumberValues.end()) return kNotFound;
    inner.put<std::int32_t>(117, it->second.Value);
    inner.putText(121, 101, it->second.Text);
    return plugin::kServiceOk;
}

std::int32_t NumberForms(const Directories& d, const ByteView& inner) {
    const auto zone = inner.get<std::int32_t>(48);
    const std::string number = inner.getText(56, 65);
    for (const NumberForm& f : d.NumberForms) {
        if (f.Zone != zone || f.Prefix.empty() || number.compare(0, f.Prefix.size(), f.Prefix) != 0) continue;
        inner.putText(125, 65, f.Prefix);
        inner.putText(194, 65, f.Third);
        inner.putText(263, 65, f.First);
        inner.putText(332, 65, f.Second);
        break;
    }
    return plugin::kServiceOk;
}

} // namespace

bool HostSimulator::AnswerService(const ByteView& record) {
    const ByteView inner = ServiceInner(record);
    const Directories& d = FOffice.Directory;
    const auto service = inner.get<std::int32_t>(plugin::kServiceNumber);
    if (AnswerTariff(service, inner)) return true;
    std::int32_t status;
    switch (service) {
    case plugin::svCodes:
        status = Codes(d, inner);
        break;
    case plugin::svCurrencies:
        status = NamedIds(d.Currencies, 45, 33, inner);
        break;
    case plugin::svNumberValue:
        status = NumberValues(d, inner);
        break;
    case plugin::svInputZones:
        status = NamedIds(d.InputZones, 269, 257, inner);
        break;
    case plugin::svSubscribers:
        status = Subscribers(d, inner);
        break;
    case plugin::svNumberForms:
        status = NumberForms(d, inner);
        break;
    default:
        status = plugin::kServiceNoAnswer;
        break;
    }
    inner.put<std::int32_t>(plugin::kServiceResult, status == plugin::kServiceNoAnswer ? 1 : 0);
    inner.put<std::int32_t>(plugin::kServiceStatus, status);
    return true;
}

} // namespace kv::host

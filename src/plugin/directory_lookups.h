// The host's directories as the module reads them through the service
// channel: dialling codes and places, subscribers, currencies, input zones,
// number values and number forms.
//
// Every look-up answers the service status (0 success). It clears the
// caller's list first and fills it only on success; its other outputs change
// only on success. Entries are read only up to the room the module prepared,
// whatever count the host answers.
#pragma once

#include "rtl/string_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv::plugin {

// The directories' services, by the number the service channel carries.
enum DirectoryService : std::int32_t {
    svNumberForms = 25,
    svCodes = 300,
    svCurrencies = 302,
    svNumberValue = 303,
    svInputZones = 304,
    svSubscribers = 305,
};

// What the code directory knows of a place besides its names.
struct tCodeLookup {
    // In entry order: the place's time, information, technical and chief numbers.
    std::array<std::string, 4> Numbers;
    std::int32_t Value = 0;
    std::int32_t Zone = 0;
};

// Three ways of writing a number, as the input zone rewrites it.
struct tNumberForms {
    std::string First;
    std::string Second;
    std::string Third;
};

// What leads a place's dialling code in a number dialled to it, and in the
// code directory: the host's parameter 111, "8" when it has none.
std::string LongDistancePrefix();

// `places` gets the upper-cased names of the place with that dialling code.
std::int32_t LookupCode(std::int32_t baseIndex, std::string_view code, StringList& places, tCodeLookup& info);

// One comma list per matching name: the code (without the long-distance
// prefix), then the entry's matching names so far. A search text holding "%"
// matches every name.
std::int32_t LookupPlaces(std::int32_t baseIndex, std::string_view text, StringList& lines);

// One comma list per subscriber with a telephone number: the number, the
// surname, the address ("street house кв. flat", as far as known).
std::int32_t LookupSubscribers(std::int32_t baseIndex, std::string_view text, StringList& lines);

// Upper-cased names, each with its identifier attached.
std::int32_t LookupCurrencies(StringList& currencies);
std::int32_t LookupInputZones(StringList& zones);

// The number's value, or -1 when the look-up fails; `text` gets the host's text.
std::int32_t LookupNumberValue(std::string_view number, std::string& text);

std::int32_t LookupNumberForms(std::int32_t inputZone, std::string_view number, tNumberForms& forms);

} // namespace kv::plugin

// What the order form writes back into a call-order blank when it commits
// the operator's input: the fields as they stand, none of the setters'
// checks, normalising or look-ups (the field handlers ran those as each field
// was left).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kv::callorder {

struct tCallOrderFormInput {
    // None: the category shown is no known one, and the stored one stays.
    std::optional<std::int32_t> CategType;
    std::string DestPlace;
    std::string DestCode;
    std::string DestPhones;
    std::string DestName;
    std::string DestAddress;
    std::string LocPhones;
    std::string LocName;
    // None: the stored ordered duration stays.
    std::optional<std::int32_t> OrderDuration;
    double ProcTime = 0;
    std::string InfoText;
    std::string SLNotes;
    std::string Services;
    std::string Notes;
};

} // namespace kv::callorder

// The call-order blank's stored fields, each described once: which member it
// is, its key and older key, how its value is written and read, when it is
// written, and the blank-message property and print macro that show it.
// Saving and loading walk this table; nothing else lists the keys.
#pragma once

#include "callorder/call_order_blank.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace kv::callorder {

enum class tValueKind : std::uint8_t {
    Integer,     // decimal
    Byte,        // decimal, kept as one byte, written without its top bit
    Text,        // as it stands
    TrimmedText, // read trimmed of blanks
    CommaList,   // text, normalised as a comma list when read
    Stamp,       // 14-digit date-time
    Money,       // five decimals
    Lines,       // a multi-line text as a list of its lines
    NameValues,  // a name=value list as a list of whole lines
};

enum class tWriteWhen : std::uint8_t {
    Always,
    Never,
    NotZero,
    Positive,
    NotEmpty,        // the value written is not empty
    TrimmedNotEmpty, // the value trimmed is not empty, and written trimmed
    NotBlank,        // the value trimmed is not empty; written as it is
    FieldNotEmpty,   // the member is not empty before the value is asked for
};

using tFieldMember =
    std::variant<std::int32_t tCustomMTF5::*, std::uint8_t tCustomMTF5::*, std::string tCustomMTF5::*,
                 double tCustomMTF5::*, Money tCustomMTF5::*, tInfoValues tCustomMTF5::*>;

// Where a value to be saved comes from when it is not the member itself: an
// operation that may ask the host (and keeps its answer in the member).
using tFieldGetter =
    std::variant<std::monostate, std::int32_t (tCustomMTF5::*)(), std::string (tCustomMTF5::*)()>;

struct tCallOrderField {
    std::string_view Member;
    std::string_view Key;
    tValueKind Kind;
    tWriteWhen When;
    std::int32_t ReadDefault;  // integers; other kinds read empty or 0
    std::string_view OlderKey; // read when Key has no line; never written
    std::int32_t PropertyCode; // blank message property, 0 for none
    std::string_view Macro;    // print macro, empty for none
    tFieldMember Field;
    tFieldGetter SavedFrom = {};
};

} // namespace kv::callorder

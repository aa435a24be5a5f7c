// The module's interface as data: every line of its catalogues (exports,
// host requests, manager, window and blank messages, and their records), for
// the programs that write the reference and the host's header from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kv::tools {

enum class Catalogue { Exports, Requests, Manager, Window, Blank };
enum class LineKind { Callback, Export, Request, Message, Property, Record, Value, Field };
enum class FieldType { I32, U32, U16, U8, Side, Handle, DateTime, Int64, Text, CountedText, Bytes };
enum class FieldWay { In, Out, InOut, Zeroed, Unused };

// One row of a catalogue. Which members mean something depends on the kind:
// a request or a message names its Record and its Code; a value of a record
// carries its Number; a field its offset (Number), Width, Type and Way.
struct CatalogueLine {
    LineKind Kind;
    Catalogue Of;
    std::string_view Name;
    std::string_view Record = {};
    std::int64_t Number = 0;
    std::size_t Width = 0;
    FieldType Type = FieldType::Bytes;
    FieldWay Way = FieldWay::Unused;
    // A request's key family; an export's parameters; a property's value.
    std::string_view Key = {};
    // A request's default; a manager or window message's refusals; a blank
    // message's reply; whether a property is written.
    std::string_view Default = {};
    std::string_view Help = {};
};

std::span<const CatalogueLine> CatalogueLines();

struct ResultCodeLine {
    std::string_view Name;
    std::int32_t Code;
    std::string_view Help;
};

std::span<const ResultCodeLine> ResultCodeLines();

std::string_view TypeName(FieldType type);
std::string_view WayName(FieldWay way);

} // namespace kv::tools

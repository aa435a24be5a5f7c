// The property record of the base blank (blank messages 0x30002 and
// 0x30003): one table row per property code, with how to read it and, where
// the host may change it, how to write it.
#include "blank/blank_message.h"
#include "blank/rmt_blank.h"
#include "plugin/frame.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

namespace kv::blank {
namespace {

constexpr std::size_t kSideInData = 4; // the side letter of a side value

// A side value travels as a 5-character text: the int32, then the letter.
struct SideValue {
    std::int32_t Value;
    char Side;
};
constexpr std::size_t kSideValueLength = 5;

// Fixed-size values (int32; date-times and amounts as doubles) and texts,
// which also need room for their terminating zero.
using PropertyValue = std::variant<std::int32_t, double, std::string, SideValue>;

template <typename... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <typename... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

// What the record reports at +13: bytes of a fixed value, characters of a text.
std::size_t ValueLength(const PropertyValue& value) {
    return std::visit(Overloaded{[](std::int32_t v) { return sizeof v; }, [](double v) { return sizeof v; },
                                 [](const std::string& text) { return text.size(); },
                                 [](const SideValue&) { return kSideValueLength; }},
                      value);
}

bool FitsIn(const PropertyValue& value, std::int32_t room) {
    const bool text = std::holds_alternative<std::string>(value) || std::holds_alternative<SideValue>(value);
    const std::size_t needed = ValueLength(value) + (text ? 1 : 0);
    return room > 0 && static_cast<std::size_t>(room) >= needed;
}

// Texts with their terminating zero; the caller has made room.
void WriteValue(const ByteView& area, const PropertyValue& value) {
    std::visit(Overloaded{[&](std::int32_t v) { area.put(0, v); }, [&](double v) { area.put(0, v); },
                          [&](const std::string& text) {
                              area.copyFrom(0, text.data(), text.size());
                              area.put<std::uint8_t>(text.size(), 0);
                          },
                          [&](const SideValue& v) {
                              area.put(0, v.Value);
                              area.put(kSideInData, static_cast<std::uint8_t>(v.Side));
                              area.put<std::uint8_t>(kSideValueLength, 0);
                          }},
               value);
}

char SideAt(const ByteView& record, std::size_t offset) {
    return static_cast<char>(record.get<std::uint8_t>(offset));
}

struct Property {
    std::int32_t Code;
    // Null: GetProperty writes nothing for the code.
    PropertyValue (*Get)(tRMTBlank& blank, char side);
    // Null: SetProperty changes nothing for the code.
    void (*Set)(tRMTBlank& blank, std::int32_t value, char side);
    // The value goes with the side letter at data+4.
    bool Sided = false;
};

std::int32_t AsInt32(bool value) { return value ? 1 : 0; }

constexpr Property kProperties[] = {
    {property_codes::kProcTime, [](tRMTBlank& b, char) -> PropertyValue { return b.GetProcTime(); }, nullptr},
    {property_codes::kPriorityKey, [](tRMTBlank& b, char) -> PropertyValue { return b.GetPriorityKey(); },
     nullptr},
    {property_codes::kTalkDuration, [](tRMTBlank& b, char) -> PropertyValue { return b.GetTalkDuration(); },
     [](tRMTBlank& b, std::int32_t v, char) { b.SetTalkDuration(v); }},
    {property_codes::kAllowedDuration,
     [](tRMTBlank& b, char) -> PropertyValue { return b.GetAllowedDuration(); }, nullptr},
    {property_codes::kShown, [](tRMTBlank& b, char) -> PropertyValue { return AsInt32(b.IsShown()); },
     nullptr},
    {property_codes::kSides, [](tRMTBlank& b, char) -> PropertyValue { return b.GetSides(); }, nullptr},
    {property_codes::kTag1, [](tRMTBlank& b, char) -> PropertyValue { return b.GetTag1(); },
     [](tRMTBlank& b, std::int32_t v, char) { b.SetTag1(v); }},
    {property_codes::kTag2, [](tRMTBlank& b, char) -> PropertyValue { return b.GetTag2(); },
     [](tRMTBlank& b, std::int32_t v, char) { b.SetTag2(v); }},
    {property_codes::kSessionHandle, nullptr,
     [](tRMTBlank& b, std::int32_t v, char) { b.SetSessionHandle(static_cast<std::uint32_t>(v)); }},
    {property_codes::kDisplayNumberB,
     [](tRMTBlank& b, char) -> PropertyValue { return b.GetDisplayNumberB(); }, nullptr},
    {property_codes::kDisplayNumberA,
     [](tRMTBlank& b, char) -> PropertyValue { return b.GetDisplayNumberA(); }, nullptr},
    {property_codes::kTotalCost,
     [](tRMTBlank& b, char) -> PropertyValue { return b.GetTotalCost().toDouble(); }, nullptr},
    {property_codes::kStatus, [](tRMTBlank& b, char) -> PropertyValue { return b.GetStatus(); }, nullptr},
    {property_codes::kOrderDuration, [](tRMTBlank& b, char) -> PropertyValue { return b.GetOrderDuration(); },
     nullptr},
    {property_codes::kExecTime, [](tRMTBlank& b, char) -> PropertyValue { return b.GetExecTime(); }, nullptr},
    {property_codes::kSideValue,
     [](tRMTBlank& b, char side) -> PropertyValue {
         return SideValue{b.GetSideValue(side), side};
     },
     [](tRMTBlank& b, std::int32_t v, char side) { b.SetSideValue(side, v); }, true},
    {18,
     [](tRMTBlank& b, char side) -> PropertyValue {
         return SideValue{b.GetSideValue2(side), side};
     },
     nullptr, true},
};

// The catalogue's properties (blank/blank_messages.def), which the table
// must follow one for one: the same codes in the same order, written where
// the catalogue says they are.
struct CatalogueProperty {
    std::int32_t Code;
    bool Writable;
};
constexpr CatalogueProperty kCatalogue[] = {
#define KV_BLANK_PROPERTY(Name, Code, Value, Writable, Help) {Code, Writable},
#include "blank/blank_messages.def"
};

consteval bool FollowsCatalogue() {
    if (std::size(kProperties) != std::size(kCatalogue)) return false;
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
        if (kProperties[i].Code != kCatalogue[i].Code ||
            (kProperties[i].Set != nullptr) != kCatalogue[i].Writable)
            return false;
    return true;
}
static_assert(FollowsCatalogue(), "one row per property of blank/blank_messages.def, in its order");

const Property* FindProperty(std::int32_t code) {
    const auto* it = std::find_if(std::begin(kProperties), std::end(kProperties),
                                  [&](const Property& p) { return p.Code == code; });
    return it == std::end(kProperties) ? nullptr : it;
}

// The side letter a read of a side value names, at data+4. A record whose
// data area cannot hold it gets none: such a value never reaches the area
// (its room or its place in the buffer is refused).
char SideToRead(const ByteView& record, std::int32_t offset) {
    if (offset <= 0) return '\0';
    const std::size_t at = static_cast<std::size_t>(offset) + kSideInData;
    return record.fits(at, 1) ? SideAt(record, at) : '\0';
}

// A field outside the record gives 7, any other failure 2.
template <typename Work>
bool Guarded(std::int32_t& result, Work&& work) {
    return plugin::GuardedStep(&result, plugin::rcInvalid, std::forward<Work>(work));
}

} // namespace

// +13 reports the value's length whether or not it fits the room; a value
// is copied only into a data area the record locates.
bool tRMTBlank::GetProperty(const ByteView& record, std::int32_t& result) {
    return Guarded(result, [&] {
        if (record.size() < PropertyRecord::kSize) return plugin::Refuse(&result, plugin::rcTooSmall);
        result = plugin::rcProperty;
        const Property* property = FindProperty(record.get<std::int32_t>(PropertyRecord::kCode));
        if (!property || !property->Get) return false;
        const std::int32_t room = record.get<std::int32_t>(PropertyRecord::kLength);
        const std::int32_t offset = record.get<std::int32_t>(PropertyRecord::kOffset);
        const plugin::Area data =
            plugin::LocateArea(record, PropertyRecord::kLength, PropertyRecord::kOffset);
        const PropertyValue value = property->Get(*this, property->Sided ? SideToRead(record, offset) : '\0');
        record.put(PropertyRecord::kLength, static_cast<std::int32_t>(ValueLength(value)));
        if (!FitsIn(value, room) || data.Place == plugin::Area::Where::Outside)
            return plugin::Refuse(&result, plugin::rcTooSmall);
        if (data.Present()) WriteValue(data.Bytes, value);
        result = plugin::rcOk;
        return true;
    });
}

// A write never answers success, also when the value was applied. Both
// fields are read before the blank changes.
bool tRMTBlank::SetProperty(const ByteView& record, std::int32_t& result) {
    return Guarded(result, [&] {
        if (record.size() < PropertyRecord::kSize) return plugin::Refuse(&result, plugin::rcTooSmall);
        const std::int32_t offset = record.get<std::int32_t>(PropertyRecord::kOffset);
        if (offset <= 0) return plugin::Refuse(&result, plugin::rcInvalid);
        result = plugin::rcProperty;
        const Property* property = FindProperty(record.get<std::int32_t>(PropertyRecord::kCode));
        if (!property || !property->Set) return false;
        const auto data = static_cast<std::size_t>(offset);
        const std::int32_t value = record.get<std::int32_t>(data);
        const char side = property->Sided ? SideAt(record, data + kSideInData) : '\0';
        property->Set(*this, value, side);
        return false;
    });
}

} // namespace kv::blank

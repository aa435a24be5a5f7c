// The dial-address record a call carries on the host (the number to dial and
// the texts the operator sees for it), and the fixed-size list of them a
// blank builds for each side of an order.
#pragma once

#include "rtl/byte_view.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kv::plugin {

// The dial-address record's layout (plugin/dial_address.def): 401 packed
// bytes, exchanged with the host as they stand. Texts are counted
// (ByteView::getCountedText): one length byte, then up to the field's capacity
// of characters, the rest zero.
namespace DialAddressRecord {
// One counted text: where it starts and how many characters fit.
struct TextField {
    std::size_t Offset;
    std::size_t Capacity;
};
// Numbers by their offset, texts by their offset and capacity; the unused rest has no name.
#define KV_VALUE(Record, Name, Type, Value, Help) inline constexpr Type k##Name = Value;
#define KV_FIELD(Record, Name, Offset, Size, Kind, Direction, Help) KV_DIAL_ADDRESS_##Kind(Name, Offset, Size)
#define KV_DIAL_ADDRESS_I32(Name, Offset, Size) inline constexpr std::size_t k##Name = Offset;
#define KV_DIAL_ADDRESS_U8(Name, Offset, Size) inline constexpr std::size_t k##Name = Offset;
#define KV_DIAL_ADDRESS_CountedText(Name, Offset, Size) inline constexpr TextField k##Name{Offset, Size - 1};
#define KV_DIAL_ADDRESS_Bytes(Name, Offset, Size)
#include "plugin/dial_address.def"
#undef KV_DIAL_ADDRESS_I32
#undef KV_DIAL_ADDRESS_U8
#undef KV_DIAL_ADDRESS_CountedText
#undef KV_DIAL_ADDRESS_Bytes
} // namespace DialAddressRecord

class tDialAddress {
public:
    using TextField = DialAddressRecord::TextField;
    using Bytes = std::array<std::uint8_t, DialAddressRecord::kSize>;

    // All zero: what a call's cache holds before the host ever gave one.
    tDialAddress() = default;
    explicit tDialAddress(std::span<const std::uint8_t, DialAddressRecord::kSize> bytes);

    // The record every new entry starts from: channel -1, both dial
    // parameters -2, everything else zero.
    static tDialAddress Template();

    std::int32_t Channel() const { return GetInt(DialAddressRecord::kChannel); }
    void SetChannel(std::int32_t value) { PutInt(DialAddressRecord::kChannel, value); }
    std::int32_t DialParam1() const { return GetInt(DialAddressRecord::kDialParam1); }
    void SetDialParam1(std::int32_t value) { PutInt(DialAddressRecord::kDialParam1, value); }
    std::int32_t DialParam2() const { return GetInt(DialAddressRecord::kDialParam2); }
    void SetDialParam2(std::int32_t value) { PutInt(DialAddressRecord::kDialParam2, value); }

    // A special number of the called place, not an ordinary subscriber's.
    bool Special() const { return FBytes[DialAddressRecord::kSpecial] != 0; }
    void SetSpecial(bool value) { FBytes[DialAddressRecord::kSpecial] = value ? 1 : 0; }

    // A length byte larger than the field (a record from the host) reads as
    // the whole field; a text longer than the field is cut to it.
    std::string GetText(TextField field) const;
    void SetText(TextField field, std::string_view text);

    std::string Number() const { return GetText(DialAddressRecord::kNumber); }
    void SetNumber(std::string_view text) { SetText(DialAddressRecord::kNumber, text); }
    std::string DisplayText() const { return GetText(DialAddressRecord::kDisplayText); }
    void SetDisplayText(std::string_view text) { SetText(DialAddressRecord::kDisplayText, text); }
    std::string Place() const { return GetText(DialAddressRecord::kPlace); }
    void SetPlace(std::string_view text) { SetText(DialAddressRecord::kPlace, text); }
    std::string ShortText() const { return GetText(DialAddressRecord::kShortText); }
    void SetShortText(std::string_view text) { SetText(DialAddressRecord::kShortText, text); }
    std::string Name() const { return GetText(DialAddressRecord::kName); }
    void SetName(std::string_view text) { SetText(DialAddressRecord::kName, text); }

    const Bytes& Raw() const { return FBytes; }
    Bytes& Raw() { return FBytes; }

    friend bool operator==(const tDialAddress&, const tDialAddress&) = default;

private:
    std::int32_t GetInt(std::size_t offset) const;
    void PutInt(std::size_t offset, std::int32_t value);

    Bytes FBytes{};
};

// Count, then room for 11 records back to back, of which at most 10 are ever
// stored: the layout the blanks have always kept.
class tRMTDialAddressList {
public:
    static constexpr std::int32_t kMaxCount = 10;
    static constexpr std::size_t kRoom = 11;

    void Clear() { FCount = 0; }
    std::int32_t Count() const { return FCount; }
    // None for an index that is negative or not below the count.
    const tDialAddress* Get(std::int32_t index) const;
    // Copies the record into the next free place; a full list drops it.
    void Add(const tDialAddress& record);

private:
    std::int32_t FCount = 0;
    std::array<tDialAddress, kRoom> Items{};
};

} // namespace kv::plugin

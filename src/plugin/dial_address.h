// The dial-address record a call carries on the host (the number to dial and
// the texts the operator sees for it), and the fixed-size list of them a
// blank builds for each side of an order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kv::plugin {

// 401 packed bytes, exchanged with the host as they stand. Texts are
// length-prefixed: one length byte, then up to the field's capacity of
// characters, the rest of the field zero.
class tDialAddress {
public:
    static constexpr std::size_t kSize = 401;

    // One length-prefixed text: where it starts and how many characters fit.
    struct TextField {
        std::size_t offset;
        std::size_t capacity;
    };
    static constexpr std::size_t kChannel = 0;
    static constexpr std::size_t kDialParam1 = 4;
    static constexpr std::size_t kDialParam2 = 8;
    static constexpr TextField kNumber{12, 32};
    static constexpr std::size_t kSpecial = 45;
    static constexpr TextField kDisplayText{46, 100};
    static constexpr TextField kPlace{147, 50};
    static constexpr TextField kShortText{198, 50};
    static constexpr TextField kName{249, 50};

    using Bytes = std::array<std::uint8_t, kSize>;

    // All zero: what a call's cache holds before the host ever gave one.
    tDialAddress() = default;
    explicit tDialAddress(std::span<const std::uint8_t, kSize> bytes);

    // The record every new entry starts from: channel -1, both dial
    // parameters -2, everything else zero.
    static tDialAddress Template();

    std::int32_t Channel() const { return GetInt(kChannel); }
    void SetChannel(std::int32_t value) { PutInt(kChannel, value); }
    std::int32_t DialParam1() const { return GetInt(kDialParam1); }
    void SetDialParam1(std::int32_t value) { PutInt(kDialParam1, value); }
    std::int32_t DialParam2() const { return GetInt(kDialParam2); }
    void SetDialParam2(std::int32_t value) { PutInt(kDialParam2, value); }

    // A special number of the called place, not an ordinary subscriber's.
    bool Special() const { return Bytes_[kSpecial] != 0; }
    void SetSpecial(bool value) { Bytes_[kSpecial] = value ? 1 : 0; }

    // A length byte larger than the field (a record from the host) reads as
    // the whole field; a text longer than the field is cut to it.
    std::string GetText(TextField field) const;
    void SetText(TextField field, std::string_view text);

    std::string Number() const { return GetText(kNumber); }
    void SetNumber(std::string_view text) { SetText(kNumber, text); }
    std::string DisplayText() const { return GetText(kDisplayText); }
    void SetDisplayText(std::string_view text) { SetText(kDisplayText, text); }
    std::string Place() const { return GetText(kPlace); }
    void SetPlace(std::string_view text) { SetText(kPlace, text); }
    std::string ShortText() const { return GetText(kShortText); }
    void SetShortText(std::string_view text) { SetText(kShortText, text); }
    std::string Name() const { return GetText(kName); }
    void SetName(std::string_view text) { SetText(kName, text); }

    const Bytes& bytes() const { return Bytes_; }
    Bytes& bytes() { return Bytes_; }

    friend bool operator==(const tDialAddress&, const tDialAddress&) = default;

private:
    std::int32_t GetInt(std::size_t offset) const;
    void PutInt(std::size_t offset, std::int32_t value);

    Bytes Bytes_{};
};

// Count, then room for 11 records back to back, of which at most 10 are ever
// stored: the layout the blanks have always kept.
class tRMTDialAddressList {
public:
    static constexpr std::int32_t kMaxCount = 10;
    static constexpr std::size_t kRoom = 11;

    void Clear() { Count_ = 0; }
    std::int32_t Count() const { return Count_; }
    // None for an index that is negative or not below the count.
    const tDialAddress* Get(std::int32_t index) const;
    // Copies the record into the next free place; a full list drops it.
    void Add(const tDialAddress& record);

private:
    std::int32_t Count_ = 0;
    std::array<tDialAddress, kRoom> Items{};
};

} // namespace kv::plugin

/*
 * Keeps dial-address records as the packed bytes exchanged with the host and reads or writes
 * fields in place at fixed offsets. Integers are copied with memcpy and texts go through ByteView.
 * The list copies whole records into fixed slots and hands them out by pointer, bounded by its
 * count.
 */
#include "plugin/dial_address.h"

#include <algorithm>
#include <cstring>

namespace kv::plugin {

// A text takes a length byte plus its capacity and must end where the next field starts: 12 + 1 +
// 32 = 45.
static_assert(DialAddressRecord::kNumber.offset + 1 + DialAddressRecord::kNumber.capacity ==
              DialAddressRecord::kSpecial);
static_assert(DialAddressRecord::kDisplayText.offset + 1 + DialAddressRecord::kDisplayText.capacity ==
              DialAddressRecord::kPlace.offset);
static_assert(DialAddressRecord::kPlace.offset + 1 + DialAddressRecord::kPlace.capacity ==
              DialAddressRecord::kShortText.offset);
static_assert(DialAddressRecord::kShortText.offset + 1 + DialAddressRecord::kShortText.capacity ==
              DialAddressRecord::kName.offset);
// The name ends before 300; the bytes from there to 400 have no named field but travel with every
// copy.
static_assert(DialAddressRecord::kName.offset + 1 + DialAddressRecord::kName.capacity <=
              DialAddressRecord::kSize);
// A length must fit its one byte.
static_assert(DialAddressRecord::kDisplayText.capacity <= 255);

tDialAddress::tDialAddress(std::span<const std::uint8_t, DialAddressRecord::kSize> bytes) {
    std::copy(bytes.begin(), bytes.end(), Bytes_.begin());
}

tDialAddress tDialAddress::Template() {
    tDialAddress record;
    record.SetChannel(-1);
    record.SetDialParam1(-2);
    record.SetDialParam2(-2);
    return record;
}

// The view only reads here; ByteView has no read-only form.
std::string tDialAddress::GetText(TextField field) const {
    return ByteView(const_cast<std::uint8_t*>(Bytes_.data()), Bytes_.size())
        .getCountedText(field.offset, field.capacity);
}

void tDialAddress::SetText(TextField field, std::string_view text) {
    ByteView(Bytes_.data(), Bytes_.size()).putCountedText(field.offset, field.capacity, text);
}

// memcpy, because the byte array promises no alignment for an int32.
std::int32_t tDialAddress::GetInt(std::size_t offset) const {
    std::int32_t value;
    std::memcpy(&value, Bytes_.data() + offset, sizeof value);
    return value;
}

void tDialAddress::PutInt(std::size_t offset, std::int32_t value) {
    std::memcpy(Bytes_.data() + offset, &value, sizeof value);
}

const tDialAddress* tRMTDialAddressList::Get(std::int32_t index) const {
    // Clear resets only the count, so old records may remain beyond it; this check keeps them out
    // of reach.
    if (index < 0 || index >= Count_) return nullptr;
    return &Items[static_cast<std::size_t>(index)];
}

void tRMTDialAddressList::Add(const tDialAddress& record) {
    if (Count_ >= kMaxCount) return;
    Items[static_cast<std::size_t>(Count_)] = record;
    ++Count_;
}

} // namespace kv::plugin

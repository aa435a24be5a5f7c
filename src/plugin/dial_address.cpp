#include "plugin/dial_address.h"

#include <algorithm>
#include <cstring>

namespace kv::plugin {

static_assert(DialAddressRecord::kNumber.Offset + 1 + DialAddressRecord::kNumber.Capacity ==
              DialAddressRecord::kSpecial);
static_assert(DialAddressRecord::kDisplayText.Offset + 1 + DialAddressRecord::kDisplayText.Capacity ==
              DialAddressRecord::kPlace.Offset);
static_assert(DialAddressRecord::kPlace.Offset + 1 + DialAddressRecord::kPlace.Capacity ==
              DialAddressRecord::kShortText.Offset);
static_assert(DialAddressRecord::kShortText.Offset + 1 + DialAddressRecord::kShortText.Capacity ==
              DialAddressRecord::kName.Offset);
static_assert(DialAddressRecord::kName.Offset + 1 + DialAddressRecord::kName.Capacity <=
              DialAddressRecord::kSize);
// A length must fit its one byte.
static_assert(DialAddressRecord::kDisplayText.Capacity <= 255);

tDialAddress::tDialAddress(std::span<const std::uint8_t, DialAddressRecord::kSize> bytes) {
    std::copy(bytes.begin(), bytes.end(), FBytes.begin());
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
    return ByteView(const_cast<std::uint8_t*>(FBytes.data()), FBytes.size())
        .getCountedText(field.Offset, field.Capacity);
}

void tDialAddress::SetText(TextField field, std::string_view text) {
    ByteView(FBytes.data(), FBytes.size()).putCountedText(field.Offset, field.Capacity, text);
}

std::int32_t tDialAddress::GetInt(std::size_t offset) const {
    std::int32_t value;
    std::memcpy(&value, FBytes.data() + offset, sizeof value);
    return value;
}

void tDialAddress::PutInt(std::size_t offset, std::int32_t value) {
    std::memcpy(FBytes.data() + offset, &value, sizeof value);
}

const tDialAddress* tRMTDialAddressList::Get(std::int32_t index) const {
    if (index < 0 || index >= FCount) return nullptr;
    return &Items[static_cast<std::size_t>(index)];
}

void tRMTDialAddressList::Add(const tDialAddress& record) {
    if (FCount >= kMaxCount) return;
    Items[static_cast<std::size_t>(FCount)] = record;
    ++FCount;
}

} // namespace kv::plugin

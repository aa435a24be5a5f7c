#include "plugin/dial_address.h"

#include <algorithm>
#include <cstring>

namespace kv::plugin {

static_assert(tDialAddress::kNumber.offset + 1 + tDialAddress::kNumber.capacity == tDialAddress::kSpecial);
static_assert(tDialAddress::kDisplayText.offset + 1 + tDialAddress::kDisplayText.capacity ==
              tDialAddress::kPlace.offset);
static_assert(tDialAddress::kPlace.offset + 1 + tDialAddress::kPlace.capacity ==
              tDialAddress::kShortText.offset);
static_assert(tDialAddress::kShortText.offset + 1 + tDialAddress::kShortText.capacity ==
              tDialAddress::kName.offset);
static_assert(tDialAddress::kName.offset + 1 + tDialAddress::kName.capacity <= tDialAddress::kSize);
// A length must fit its one byte.
static_assert(tDialAddress::kDisplayText.capacity <= 255);

tDialAddress::tDialAddress(std::span<const std::uint8_t, kSize> bytes) {
    std::copy(bytes.begin(), bytes.end(), Bytes_.begin());
}

tDialAddress tDialAddress::Template() {
    tDialAddress record;
    record.SetChannel(-1);
    record.SetDialParam1(-2);
    record.SetDialParam2(-2);
    return record;
}

std::string tDialAddress::GetText(TextField field) const {
    const std::size_t length = std::min<std::size_t>(Bytes_[field.offset], field.capacity);
    const auto* first = reinterpret_cast<const char*>(Bytes_.data() + field.offset + 1);
    return {first, length};
}

void tDialAddress::SetText(TextField field, std::string_view text) {
    const std::size_t length = std::min(text.size(), field.capacity);
    std::uint8_t* first = Bytes_.data() + field.offset;
    std::fill_n(first, field.capacity + 1, std::uint8_t{0});
    first[0] = static_cast<std::uint8_t>(length);
    if (length) std::memcpy(first + 1, text.data(), length);
}

std::int32_t tDialAddress::GetInt(std::size_t offset) const {
    std::int32_t value;
    std::memcpy(&value, Bytes_.data() + offset, sizeof value);
    return value;
}

void tDialAddress::PutInt(std::size_t offset, std::int32_t value) {
    std::memcpy(Bytes_.data() + offset, &value, sizeof value);
}

const tDialAddress* tRMTDialAddressList::Get(std::int32_t index) const {
    if (index < 0 || index >= Count_) return nullptr;
    return &Items[static_cast<std::size_t>(index)];
}

void tRMTDialAddressList::Add(const tDialAddress& record) {
    if (Count_ >= kMaxCount) return;
    Items[static_cast<std::size_t>(Count_)] = record;
    ++Count_;
}

} // namespace kv::plugin

#include "plugin/frame.h"

namespace kv::plugin {

void SetResult(std::int32_t* target, std::int32_t value) {
    if (target) *target = value;
}

bool CheckSize(const void* buffer, std::uint32_t minimum, std::int32_t* result) {
    if (!buffer) {
        SetResult(result, rcInvalid);
        return false;
    }
    std::uint32_t size;
    // Copying the bytes lets the buffer start at any address, aligned for 32 bits or not.
    std::memcpy(&size, buffer, sizeof size);
    if (size < minimum) {
        SetResult(result, rcTooSmall);
        return false;
    }
    SetResult(result, rcOk);
    return true;
}

void* InitRecord(void* record, std::uint32_t size) {
    if (!record) return nullptr;
    std::memset(record, 0, size);
    if (size >= sizeof size) std::memcpy(record, &size, sizeof size);
    return record;
}

ByteView MessageView(void* buffer) {
    std::uint32_t size;
    std::memcpy(&size, buffer, sizeof size);
    return {buffer, size};
}

Area LocateArea(const ByteView& message, std::size_t lengthField, std::size_t offsetField) {
    const auto length = message.get<std::int32_t>(lengthField);
    const auto offset = message.get<std::int32_t>(offsetField);
    if (length <= 0 || offset <= 0) return {};
    const auto len = static_cast<std::size_t>(length);
    const auto off = static_cast<std::size_t>(offset);
    if (!message.fits(off, len)) return {Area::Where::Outside, {}};
    return {Area::Where::Inside, message.sub(off, len)};
}

} // namespace kv::plugin

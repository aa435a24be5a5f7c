#include "platform/os.h"
#include "platform/win32/this_module.h"

#include <algorithm>
#include <array>

namespace kv::platform::os {
namespace {

// The identifiers are short (see resources.cpp): a zero-terminated copy on
// the stack spares an allocation for each look-up.
class ZeroTerminated {
public:
    explicit ZeroTerminated(std::string_view text) {
        const std::size_t length = std::min(text.size(), buffer_.size() - 1);
        text.copy(buffer_.data(), length);
        buffer_[length] = '\0';
    }
    const char* get() const { return buffer_.data(); }

private:
    std::array<char, 256> buffer_{};
};

} // namespace

std::optional<std::string_view> findModuleResource(std::string_view name, std::string_view type) {
    HMODULE module = win32::thisModule();
    if (!module) return std::nullopt;
    // FindResource compares names and types without regard to case itself.
    HRSRC found = ::FindResourceA(module, ZeroTerminated(name).get(), ZeroTerminated(type).get());
    if (!found) return std::nullopt;
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    return std::string_view(static_cast<const char*>(bytes), ::SizeofResource(module, found));
}

} // namespace kv::platform::os

// Queries are checked here, once for every OS: the Windows look-up would read
// "#12" as a resource number and stop a name at an embedded NUL, and neither
// may make the two platforms answer differently.
#include "platform/resources.h"

#include "platform/os.h"

#include <algorithm>

namespace kv::platform {
namespace {

constexpr std::size_t kMaxIdentifierLength = 255;

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isIdentifierChar(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

constexpr bool isIdentifier(std::string_view text) {
    return !text.empty() && text.size() <= kMaxIdentifierLength && !isDigit(text.front()) &&
           std::all_of(text.begin(), text.end(), isIdentifierChar);
}

} // namespace

std::optional<std::string_view> findResource(std::string_view name, std::string_view type) {
    if (!isIdentifier(name) || !isIdentifier(type)) return std::nullopt;
    return os::findModuleResource(name, type);
}

} // namespace kv::platform

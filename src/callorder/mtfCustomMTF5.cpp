#include "callorder/mtfCustomMTF5.h"

#include "blank/key_value_text.h"

namespace kv::callorder {

bool tCustomMTF5::SaveToBuffer(std::span<char> area, std::int32_t& length, std::int32_t& result) {
    result = 0;
    return blank::TextToBuffer(SaveToText(), area, length);
}

// A text that cannot be read (an impossible history hour, a text beyond the
// length the module reads) fails the load by its exception; everything else
// reads with the keys' defaults.
bool tCustomMTF5::LoadFromBuffer(const char* data, std::int32_t length) {
    if (const auto text = blank::TextFromBuffer(data, length)) LoadFromText(*text);
    return true;
}

std::string tCustomMTF5Class::DescribeBlankText(const char*, std::int32_t) const { return {}; }

} // namespace kv::callorder

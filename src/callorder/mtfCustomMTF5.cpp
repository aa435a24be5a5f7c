#include "callorder/mtfCustomMTF5.h"

namespace kv::callorder {

std::string tCustomMTF5Class::DescribeBlankText(const char*, std::int32_t) const { return {}; }

} // namespace kv::callorder

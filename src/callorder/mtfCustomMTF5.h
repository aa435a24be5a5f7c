// The call-order blank, on which the enquiry blanks are built.
#pragma once

#include "blank/rmt_blank.h"

namespace kv::callorder {

class tCustomMTF5 : public blank::tRMTBlank {
public:
    using tRMTBlank::tRMTBlank;

    // The stored text travels as bytes: whole when it fits, its length always.
    bool SaveToBuffer(std::span<char> area, std::int32_t& length, std::int32_t& result) override;
    bool LoadFromBuffer(const char* data, std::int32_t length) override;
};

class tCustomMTF5Class : public blank::tRMTBlankClass {
public:
    std::string DescribeBlankText(const char* data, std::int32_t length) const override;
};

} // namespace kv::callorder

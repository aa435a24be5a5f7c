// The enquiry blank: a call-order blank that describes a stored enquiry by
// the services it was taken for.
#pragma once

#include "callorder/call_order_blank.h"

#include <cstdint>
#include <string>

namespace kv::credit {

class tSpravkaMTF : public callorder::tCustomMTF5 {
public:
    using tCustomMTF5::tCustomMTF5;
};

class tSpravkaMTFClass : public callorder::tCustomMTF5Class {
public:
    // The services of the stored enquiry, read into a scratch blank of the
    // concrete class; empty without data or when anything on the way fails.
    std::string DescribeBlankText(const char* data, std::int32_t length) const override;
};

} // namespace kv::credit

// The enquiry blank: a call-order blank that describes itself by its services.
#pragma once

#include "callorder/call_order_blank.h"

namespace kv::credit {

class tSpravkaMTF : public callorder::tCustomMTF5 {
public:
    using tCustomMTF5::tCustomMTF5;
};

class tSpravkaMTFClass : public callorder::tCustomMTF5Class {};

} // namespace kv::credit

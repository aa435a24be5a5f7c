// The credit enquiry blank: the one blank kind this module contributes.
#pragma once

#include "credit/mtfSpravka.h"

namespace kv::credit {

class tCreditSpravkaMTF : public tSpravkaMTF {
public:
    using tSpravkaMTF::tSpravkaMTF;
};

class tCreditSpravkaMTFClass : public tSpravkaMTFClass {
public:
    std::int32_t GetPaymentType() const override { return 10; }
    const char* GetTypeName() const override;
    plugin::ObjectRef Create(std::uint32_t hostReference, std::uint32_t sessionHandle,
                             std::int32_t tarSessionHigh, std::int32_t tarSessionLow) const override;

    // The class reference the module registers.
    static const tCreditSpravkaMTFClass& Class();
};

} // namespace kv::credit

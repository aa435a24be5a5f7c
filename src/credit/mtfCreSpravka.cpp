/*
 * Gives the credit enquiry's class object its type name, its way of making blanks and its one
 * shared instance.
 */
#include "credit/mtfCreSpravka.h"

#include "rtl/cp1251.h"

namespace kv::credit {

using namespace kv::literals;

namespace {
constexpr std::string_view kTypeName = "Спр.Кредит"_w;
} // namespace

// The caller gets a pointer without a length, so the name must stay zero-terminated text of static
// lifetime.
const char* tCreditSpravkaMTFClass::GetTypeName() const { return kTypeName.data(); }

plugin::ObjectRef tCreditSpravkaMTFClass::Create(std::uint32_t hostReference, std::uint32_t sessionHandle,
                                                 std::int32_t tarSessionHigh,
                                                 std::int32_t tarSessionLow) const {
    return Make<tCreditSpravkaMTF>(hostReference, sessionHandle, tarSessionHigh, tarSessionLow);
}

const tCreditSpravkaMTFClass& tCreditSpravkaMTFClass::Class() {
    // Built on the first call, and only once even if several threads arrive together.
    static const tCreditSpravkaMTFClass instance;
    return instance;
}

} // namespace kv::credit

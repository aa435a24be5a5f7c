// Ties the module's one blank class and one form class to the frame when the
// library is loaded, before the host can call an export.
#include "credit/credit_enquiry_blank.h"
#include "plugin/descriptor.h"
#include "plugin/headless_form.h"

namespace {

const kv::plugin::tHeadlessFormClass FormClass;

const bool Registered = [] {
    kv::plugin::RegisterPlugin(&kv::credit::tCreditSpravkaMTFClass::Class(), &FormClass, nullptr, nullptr,
                               nullptr);
    return true;
}();

} // namespace

// Ties the module's one blank class and one form class to the frame when the
// library is loaded, before the host can call an export.
#include "credit/credit_enquiry_blank.h"
#include "forms/credit_enquiry_form.h"
#include "forms/module_form.h"
#include "plugin/descriptor.h"

namespace {

const kv::forms::tModuleFormClass<kv::forms::TfmSpravkaCredit> kFormClass;

const bool kRegistered = [] {
    kv::plugin::RegisterPlugin(&kv::credit::tCreditSpravkaMTFClass::Class(), &kFormClass, nullptr, nullptr,
                               nullptr);
    return true;
}();

} // namespace

/*
 * Casts the plugin descriptor's form to tBlankFormLink, or gives null.
 */
#include "blank/blank_form.h"

#include "plugin/descriptor.h"

namespace kv::blank {

tBlankFormLink* ModuleBlankForm() { return dynamic_cast<tBlankFormLink*>(plugin::Descriptor().Form.get()); }

} // namespace kv::blank

// On 32-bit Windows the module calls out through two function pointers: the
// host's callback and the drawing library's entry point. Both are standard-call
// functions that pop their own arguments; a pointer of another convention or
// argument size would still compile and leave the stack out of balance after
// every call. The build checks the pointers the calls go through, as the test
// command checks (scripts/check-stdcall.sh) that the callees pop those bytes.
#include "forms/html_library.h"
#include "platform/calling_convention.h"
#include "plugin/descriptor.h"

#if KV_HAS_STDCALL
// Five 32-bit arguments: payment type, key, code, record and result.
static_assert(
    kv::platform::StandardCall<decltype(kv::plugin::tPluginDescriptor::HostCallback)>::kArgumentBytes == 20);
// Seven: the page, the window, the device context and the rectangle's four sides.
static_assert(kv::platform::StandardCall<kv::forms::tDrawHTMLEx>::kArgumentBytes == 28);
#endif

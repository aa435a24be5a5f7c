// The host's header as a C++ host includes it: alone, under the project's
// warnings; its constants are usable where C++ wants constant expressions.
#include "pt_kolvane_host.h"

static_assert(PT_CreateBlankRecord_Size > PT_CreateBlankRecord_Handle, "the handle lies inside the record");
static_assert(PT_HeaderSize == 9, "every buffer starts with the 9-byte header");

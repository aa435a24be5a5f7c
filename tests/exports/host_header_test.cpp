// The header a host copies (include/pt_kolvane_host.h) says what the module is
// compiled from: every code and every record constant of the catalogues has
// its constant there with the same value. A catalogue row the header misses
// does not compile here.
#include "blank/blank_message.h"
#include "plugin/frame.h"
#include "plugin/host_request_records.h"
#include "plugin/host_requests.h"
#include "plugin/manager_records.h"
#include "plugin/window_records.h"
#include "pt_kolvane_host.h"

#include <cstdint>

namespace {

using kv::plugin::RequestCode;
using kv::plugin::ToCode;

// Constants of a C enum and of the module, whatever their types.
constexpr bool Same(std::int64_t header, std::int64_t module) { return header == module; }

#define KV_RESULT_CODE_CHECK(name, value, help) static_assert(Same(PT_##name, kv::plugin::name));
KV_RESULT_CODES(KV_RESULT_CODE_CHECK)
#undef KV_RESULT_CODE_CHECK

#define KV_HOST_REQUEST(Name, Code, Key, Record, Default, Help)                                              \
    static_assert(Same(PT_##Name, ToCode(RequestCode::Name)));
#include "plugin/host_requests.def"
#define KV_MANAGER_MESSAGE(Name, Code, Record, Failures, Help)                                               \
    static_assert(Same(PT_##Name, kv::plugin::Name));
#include "plugin/manager_messages.def"
#define KV_WINDOW_MESSAGE(Name, Code, Record, Failures, Help)                                                \
    static_assert(Same(PT_##Name, kv::plugin::Name));
#include "plugin/window_messages.def"
#define KV_BLANK_MESSAGE(Name, Code, Record, Operation, Reply)                                               \
    static_assert(Same(PT_bm##Name, kv::blank::message_codes::k##Name));
#include "blank/blank_messages.def"

// Every value and every field offset of each catalogue's records; KV_SPACE is
// the namespace the catalogue's records are in.
#define KV_RECORD_CONSTANT(Record, Name)                                                                     \
    static_assert(Same(PT_##Record##_##Name, static_cast<std::int64_t>(KV_SPACE::Record::k##Name)));
#define KV_SPACE kv::plugin
#define KV_VALUE(Record, Name, Type, Value, Help) KV_RECORD_CONSTANT(Record, Name)
#define KV_FIELD(Record, Name, Offset, Size, Kind, Direction, Help) KV_RECORD_CONSTANT(Record, Name)
#include "plugin/host_requests.def"
#define KV_VALUE(Record, Name, Type, Value, Help) KV_RECORD_CONSTANT(Record, Name)
#define KV_FIELD(Record, Name, Offset, Size, Kind, Direction, Help) KV_RECORD_CONSTANT(Record, Name)
#include "plugin/manager_messages.def"
#define KV_VALUE(Record, Name, Type, Value, Help) KV_RECORD_CONSTANT(Record, Name)
#define KV_FIELD(Record, Name, Offset, Size, Kind, Direction, Help) KV_RECORD_CONSTANT(Record, Name)
#include "plugin/window_messages.def"
#undef KV_SPACE
#define KV_SPACE kv::blank
#define KV_VALUE(Record, Name, Type, Value, Help) KV_RECORD_CONSTANT(Record, Name)
#define KV_FIELD(Record, Name, Offset, Size, Kind, Direction, Help) KV_RECORD_CONSTANT(Record, Name)
#include "blank/blank_messages.def"
#undef KV_SPACE
#undef KV_RECORD_CONSTANT

static_assert(Same(PT_HeaderSize, kv::plugin::kHeaderSize));
static_assert(Same(PT_Header_ResultField, kv::plugin::kResultField));
static_assert(Same(PT_Header_SuccessField, kv::plugin::kSuccessField));

} // namespace

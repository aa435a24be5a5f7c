#include "interface_catalogue.h"

#include "blank/blank_message.h"
#include "plugin/dial_address.h"
#include "plugin/frame.h"
#include "plugin/host_request_records.h"
#include "plugin/manager_records.h"
#include "plugin/window_records.h"

namespace kv::tools {
namespace {

#define KV_MESSAGE_LINE(name, code, record, failures, help)                                                  \
    {.Kind = LineKind::Message,                                                                              \
     .Of = KV_OF,                                                                                            \
     .Name = #name,                                                                                          \
     .Record = #record,                                                                                      \
     .Number = code,                                                                                         \
     .Default = failures,                                                                                    \
     .Help = help},

constexpr CatalogueLine kLines[] = {
#define KV_CALLBACK(name, parameters, help)                                                                  \
    {.Kind = LineKind::Callback, .Of = Catalogue::Exports, .Name = #name, .Key = #parameters, .Help = help},
#define KV_EXPORT_FUNCTION(name, parameters, help)                                                           \
    {.Kind = LineKind::Export, .Of = Catalogue::Exports, .Name = #name, .Key = #parameters, .Help = help},
#include "plugin/exports.def"

#define KV_OF Catalogue::Requests
#define KV_SPACE plugin
#include "catalogue_line_macros.h"
#define KV_HOST_REQUEST(name, code, key, record, fallback, help)                                             \
    {.Kind = LineKind::Request,                                                                              \
     .Of = KV_OF,                                                                                            \
     .Name = #name,                                                                                          \
     .Record = #record,                                                                                      \
     .Number = code,                                                                                         \
     .Key = #key,                                                                                            \
     .Default = fallback,                                                                                    \
     .Help = help},
#include "plugin/host_requests.def"
// The dial-address record, which two requests and a blank message carry.
#include "catalogue_line_macros.h"
// Its rows, as lines of the requests.
#include "plugin/dial_address.def"
#undef KV_OF
#define KV_OF Catalogue::Manager
#define KV_MANAGER_MESSAGE KV_MESSAGE_LINE
#include "catalogue_line_macros.h"
#include "plugin/manager_messages.def"
#undef KV_OF
#define KV_OF Catalogue::Window
#define KV_WINDOW_MESSAGE KV_MESSAGE_LINE
#include "catalogue_line_macros.h"
#include "plugin/window_messages.def"
#undef KV_OF
#undef KV_SPACE
#define KV_OF Catalogue::Blank
#define KV_SPACE blank
#include "catalogue_line_macros.h"
// A blank message's operation is its help, its reply what it answers.
#define KV_BLANK_MESSAGE(name, code, record, operation, reply)                                               \
    KV_MESSAGE_LINE(name, code, record, reply, operation)
#define KV_BLANK_PROPERTY(name, code, value, writable, help)                                                 \
    {.Kind = LineKind::Property,                                                                             \
     .Of = KV_OF,                                                                                            \
     .Name = #name,                                                                                          \
     .Number = code,                                                                                         \
     .Key = value,                                                                                           \
     .Default = (writable) ? "yes" : "no",                                                                   \
     .Help = help},
#include "blank/blank_messages.def"
#undef KV_OF
#undef KV_SPACE
};

#undef KV_MESSAGE_LINE

constexpr ResultCodeLine kResultCodeLines[] = {
#define KV_RESULT_CODE_LINE(name, value, help) {#name, value, help},
    KV_RESULT_CODES(KV_RESULT_CODE_LINE)
#undef KV_RESULT_CODE_LINE
};

} // namespace

std::span<const CatalogueLine> CatalogueLines() { return kLines; }
std::span<const ResultCodeLine> ResultCodeLines() { return kResultCodeLines; }

std::string_view TypeName(FieldType type) {
    constexpr std::string_view kNames[] = {"i32",       "u32",   "u16",  "u8",           "side", "handle",
                                           "date-time", "int64", "text", "counted text", "bytes"};
    return kNames[static_cast<std::size_t>(type)];
}

std::string_view WayName(FieldWay way) {
    constexpr std::string_view kNames[] = {"in", "out", "in/out", "zeroed", "unused"};
    return kNames[static_cast<std::size_t>(way)];
}

} // namespace kv::tools

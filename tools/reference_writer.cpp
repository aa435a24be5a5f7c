// The interface reference (docs/interface.md): every export, every message and
// request with its code, its record's layout, its refusals or its default,
// and the print macros the blank class offers.
#include "catalogue_queries.h"
#include "credit/credit_enquiry_blank.h"
#include "interface_writers.h"
#include "plugin/frame.h"
#include "rtl/cp1251.h"

#include <array>
#include <cctype>
#include <optional>

namespace kv::tools {
namespace {

// A link to the record's heading, by the anchor a markdown renderer gives it.
std::string RecordLink(std::string_view record) {
    if (IsNoRecord(record)) return "none";
    std::string anchor(record);
    for (char& c : anchor)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "[" + std::string(record) + "](#" + anchor + ")";
}

void WriteExports(std::ostream& out) {
    out << "## Exports\n\n"
           "The module exports three functions and is handed one callback. All four use the standard-call\n"
           "convention on 32-bit Windows (arguments pushed right to left, the callee removes them), take\n"
           "32-bit arguments and return a boolean in the low byte of the 32-bit result (1 true, 0 "
           "false).\n\n";
    for (const CatalogueLine& line : CatalogueLines()) {
        if (line.Kind != LineKind::Export && line.Kind != LineKind::Callback) continue;
        const bool callback = line.Kind == LineKind::Callback;
        out << "### " << line.Name << "\n\n```c\n"
            << (callback ? "typedef int32_t (*" + std::string(line.Name) + ")"
                         : "int32_t " + std::string(line.Name))
            << line.Key << ";\n```\n\n"
            << line.Help << "\n\n";
    }
}

void WriteFrame(std::ostream& out) {
    out << "## The message frame\n\n"
           "Every buffer of a message, and every record of a host request, is packed little-endian with no\n"
           "padding and starts with a "
        << plugin::kHeaderSize
        << "-byte header. Texts are Windows-1251.\n\n"
           "| offset | size | kind | in/out | field | meaning |\n|---|---|---|---|---|---|\n"
           "| "
        << plugin::kSizeField
        << " | 4 | u32 | in | Size | the whole buffer's size in bytes |\n"
           "| "
        << plugin::kResultField
        << " | 4 | i32 | out | Result | the result code |\n"
           "| "
        << plugin::kSuccessField
        << " | 1 | u8 | out | Success | 1 when the message succeeded |\n\n"
           "`PT_ProcessMessage` hands a message to its group by the code's upper 16 bits: 0 manager "
           "messages,\n"
           "3 blank messages, 5 window messages; any other code is unknown (result 3). A size field below 9\n"
           "gives result 7 and leaves the buffer untouched. An area inside a buffer (stored data, a text) "
           "is\n"
           "located by a length and an offset from the buffer's start, and present only when both are > "
           "0.\n\n";
}

void WriteResultCodes(std::ostream& out) {
    out << "## Result codes\n\n| code | name | when |\n|---|---|---|\n";
    for (const ResultCodeLine& line : ResultCodeLines())
        out << "| " << line.Code << " | `" << line.Name << "` | " << line.Help << " |\n";
    out << '\n';
}

void WriteRecord(std::ostream& out, const CatalogueLine& record) {
    out << "#### " << record.Name << "\n\n" << record.Help << "\n\n";
    ForEachOfRecord(record.Of, record.Name, LineKind::Value, [&](const CatalogueLine& value) {
        out << "- " << value.Name << " = " << value.Number << (value.Help.empty() ? "" : ": ") << value.Help
            << '\n';
    });
    bool header = false;
    ForEachOfRecord(record.Of, record.Name, LineKind::Field, [&](const CatalogueLine& field) {
        if (!header)
            out << "\n| offset | size | kind | in/out | field | meaning |\n|---|---|---|---|---|---|\n";
        header = true;
        out << "| " << field.Number << " | " << (field.Width ? std::to_string(field.Width) : "varies")
            << " | " << TypeName(field.Type) << " | " << WayName(field.Way) << " | " << field.Name << " | "
            << field.Help << " |\n";
    });
    if (header) out << '\n';
}

void WriteRecords(std::ostream& out, Catalogue of) {
    out << "### Records\n\nOffsets from the start of the record.\n\n";
    ForEachLine(of, LineKind::Record, [&](const CatalogueLine& record) {
        if (!IsNoRecord(record.Name)) WriteRecord(out, record);
    });
}

// The properties of GetProperty and SetProperty, where the catalogue has any.
void WriteProperties(std::ostream& out, Catalogue of) {
    bool header = false;
    ForEachLine(of, LineKind::Property, [&](const CatalogueLine& property) {
        if (!header)
            out << "### Properties\n\nThe codes of PropertyRecord: the value GetProperty writes into the "
                   "data "
                   "area, and whether SetProperty applies one (it answers false with result 6 all the "
                   "same).\n\n"
                   "| code | name | value | written | what |\n|---|---|---|---|---|\n";
        header = true;
        out << "| " << property.Number << " | " << property.Name << " | " << property.Key << " | "
            << property.Default << " | " << property.Help << " |\n";
    });
    if (header) out << '\n';
}

struct MessageGroup {
    Catalogue Of;
    std::string_view Title;
    std::string_view Intro;
    std::string_view LastColumn;
};

void WriteMessages(std::ostream& out, const MessageGroup& group) {
    out << "## " << group.Title << "\n\n"
        << group.Intro << "\n\n"
        << "| code | name | minimum size | record | what it does | " << group.LastColumn
        << " |\n|---|---|---|---|---|---|\n";
    ForEachLine(group.Of, LineKind::Message, [&](const CatalogueLine& message) {
        const std::optional<std::int64_t> size = RecordSize(message.Of, message.Record);
        const bool none = IsNoRecord(message.Record) || !size;
        out << "| " << CodeText(message.Number) << " | `" << message.Name << "` | "
            << (none ? "none (not read)" : std::to_string(*size)) << " | " << RecordLink(message.Record)
            << " | " << message.Help << " | " << message.Default << " |\n";
    });
    out << '\n';
    WriteProperties(out, group.Of);
    WriteRecords(out, group.Of);
}

void WriteRequests(std::ostream& out) {
    out << "## Host requests\n\n"
           "What the module asks the host through the callback: the request's code, the handle of the "
           "object\n"
           "it is about (key), and a record that starts with the header (the module sets its size field, "
           "the\n"
           "host writes the answer fields). When the host answers false the module goes on with the "
           "default.\n"
           "Keys: Host 0; Blank the host reference given with mmCreateBlank; Session, Call, Conn the host's\n"
           "handle of that object.\n\n"
           "| code | name | key | record | default | what |\n|---|---|---|---|---|---|\n";
    ForEachLine(Catalogue::Requests, LineKind::Request, [&](const CatalogueLine& request) {
        out << "| " << CodeText(request.Number) << " | `" << request.Name << "` | " << request.Key << " | "
            << RecordLink(request.Record) << " | " << request.Default << " | " << request.Help << " |\n";
    });
    out << '\n';
    WriteRecords(out, Catalogue::Requests);
}

void WritePrintMacros(std::ostream& out) {
    const plugin::tBlankClass& blankClass = credit::tCreditSpravkaMTFClass::Class();
    std::array<std::int32_t, 16> ids{};
    const auto count = static_cast<std::size_t>(blankClass.GetTemplateIds(ids));
    out << "## Print macros\n\n"
           "The blank class of this module: payment type "
        << blankClass.GetPaymentType() << ", \"" << cp1251::toUtf8(blankClass.GetTypeName())
        << "\". Its print templates and the help mmMacroHelp gives for each (Windows-1251 in the "
           "buffer):\n\n";
    for (std::size_t i = 0; i < count && i < ids.size(); ++i)
        out << "### Template " << ids[i] << "\n\n```\n"
            << cp1251::toUtf8(blankClass.GetMacroHelp(ids[i])) << "\n```\n\n";
}

} // namespace

void WriteReference(std::ostream& out) {
    out << "# The module's interface\n\n"
           "<!-- Made from the catalogues (src/plugin/exports.def, src/plugin/*_messages.def,\n"
           "     src/plugin/host_requests.def, src/blank/blank_messages.def); do not edit: run\n"
           "     `cmake --build build/debug --target interface_files` to write it again. -->\n\n"
           "How a host loads the module and talks to it, byte by byte. `include/pt_kolvane_host.h` declares\n"
           "the same for a host in C or C++: the codes as `PT_<name>` (blank messages `PT_bm<name>`), the\n"
           "records' sizes and offsets as `PT_<record>_<field>`.\n\n";
    WriteExports(out);
    WriteFrame(out);
    WriteResultCodes(out);
    WriteMessages(out,
                  {Catalogue::Manager, "Manager messages",
                   "Codes 0 to 0xFFFF: objects as a whole and the blank class's class-level facts. The key "
                   "is ignored but by mmFreeObject.",
                   "refusals"});
    WriteMessages(out,
                  {Catalogue::Blank, "Blank messages",
                   "Codes 0x30000 to 0x3FFFF, to the blank whose handle (from mmCreateBlank) is the key: "
                   "result 4 for a key that is no blank's. bool32 is an int32 holding 0 or 1.",
                   "reply"});
    WriteMessages(out, {Catalogue::Window, "Window messages",
                        "Codes 0x50000 to 0x5FFFF: the module's one form. The key is ignored.", "refusals"});
    WriteRequests(out);
    WritePrintMacros(out);
}

} // namespace kv::tools

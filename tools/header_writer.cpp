// The header a host copies alone (include/pt_kolvane_host.h): C and C++, the
// standard-call convention on 32-bit Windows, every code of the interface and
// every record's size and field offsets as named constants.
#include "catalogue_queries.h"
#include "interface_writers.h"
#include "plugin/frame.h"

namespace kv::tools {
namespace {

constexpr std::size_t kLineWidth = 100;

// A block comment of whole words after `indent`, no line longer than the width.
void Comment(std::ostream& out, std::string_view text, std::string_view indent = "") {
    std::string line = std::string(indent) + "/*";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        if (line.size() + 1 + word.size() + 3 > kLineWidth) {
            out << line << '\n';
            line = std::string(indent) + "  ";
        }
        line += ' ';
        line += word;
        start = end + 1;
    }
    out << line << " */\n";
}

// A constant of a C enum (every value of the interface is far below 2^31),
// its help beside it, or above it where the line would be too long.
void Constant(std::ostream& out, std::string_view name, const std::string& value, std::string_view help) {
    const std::string constant = "    PT_" + std::string(name) + " = " + value + ',';
    if (help.empty()) {
        out << constant << '\n';
    } else if (constant.size() + help.size() + 7 <= kLineWidth) {
        out << constant << " /* " << help << " */\n";
    } else {
        Comment(out, help, "    ");
        out << constant << '\n';
    }
}

// "(a, b)" as it stands when it fits after `used` characters, else one
// parameter a line.
std::string Parameters(std::string_view list, std::size_t used) {
    if (used + list.size() + 1 <= kLineWidth) return std::string(list);
    std::string text = "(\n    ";
    for (const char c : list.substr(1, list.size() - 2))
        text += c == ',' ? std::string(",\n   ") : std::string(1, c);
    return text + ")";
}

void WriteFunctionTypes(std::ostream& out) {
    for (const CatalogueLine& line : CatalogueLines()) {
        if (line.Kind != LineKind::Callback && line.Kind != LineKind::Export) continue;
        const bool callback = line.Kind == LineKind::Callback;
        Comment(out, callback
                         ? std::string(line.Help)
                         : std::string(line.Name) + ", looked up by that name: " + std::string(line.Help));
        const std::string type =
            "typedef int32_t(PT_STDCALL* " + std::string(callback ? "" : "t") + std::string(line.Name) + ")";
        out << type << Parameters(line.Key, type.size()) << ";\n\n";
    }
}

// The exports as functions, for a host that links with one of the package's
// import libraries instead of looking them up.
void WriteLinkedDeclarations(std::ostream& out) {
    out << "/* A host that links with an import library of the package (lib/) defines PT_KOLVANE_LINKED\n"
           "   before it includes this file, and calls the exports by their names. */\n"
           "#ifdef PT_KOLVANE_LINKED\n#ifdef _WIN32\n#define PT_IMPORT __declspec(dllimport)\n#else\n"
           "#define PT_IMPORT\n#endif\n";
    for (const CatalogueLine& line : CatalogueLines()) {
        if (line.Kind != LineKind::Export) continue;
        const std::string declaration = "PT_IMPORT int32_t PT_STDCALL " + std::string(line.Name);
        out << declaration << Parameters(line.Key, declaration.size()) << ";\n";
    }
    out << "#endif\n\n";
}

void WriteFrameConstants(std::ostream& out) {
    out << "/* Every buffer and record starts with this header. */\nenum {\n";
    Constant(out, "HeaderSize", std::to_string(plugin::kHeaderSize), "");
    Constant(out, "Header_SizeField", std::to_string(plugin::kSizeField), "u32: the whole buffer's size");
    Constant(out, "Header_ResultField", std::to_string(plugin::kResultField), "i32: the result code");
    Constant(out, "Header_SuccessField", std::to_string(plugin::kSuccessField),
             "u8: 1 when the message succeeded");
    out << "};\n\n/* Result codes. */\nenum {\n";
    for (const ResultCodeLine& line : ResultCodeLines())
        Constant(out, line.Name, std::to_string(line.Code), line.Help);
    out << "};\n\n";
}

void WriteCodes(std::ostream& out, Catalogue of, LineKind kind, std::string_view prefix,
                std::string_view title) {
    out << "/* " << title << " */\nenum {\n";
    ForEachLine(of, kind, [&](const CatalogueLine& line) {
        const bool property = line.Kind == LineKind::Property;
        Constant(out, std::string(prefix) + std::string(line.Name), CodeText(line.Number),
                 property                  ? line.Key
                 : IsNoRecord(line.Record) ? "no record"
                                           : line.Record);
    });
    out << "};\n\n";
}

// Texts and byte areas also get their width: what a host needs to fill them.
bool NeedsWidth(const CatalogueLine& field) {
    return field.Width > 0 && (field.Type == FieldType::Text || field.Type == FieldType::CountedText ||
                               field.Type == FieldType::Bytes);
}

void WriteRecords(std::ostream& out, Catalogue of) {
    ForEachLine(of, LineKind::Record, [&](const CatalogueLine& record) {
        const std::string prefix = std::string(record.Name) + "_";
        Comment(out, std::string(record.Name) + ": " + std::string(record.Help));
        out << "enum {\n";
        ForEachOfRecord(of, record.Name, LineKind::Value, [&](const CatalogueLine& value) {
            Constant(out, prefix + std::string(value.Name), std::to_string(value.Number), value.Help);
        });
        ForEachOfRecord(of, record.Name, LineKind::Field, [&](const CatalogueLine& field) {
            const std::string help = std::string(TypeName(field.Type)) + ", " +
                                     std::string(WayName(field.Way)) + ": " + std::string(field.Help);
            Constant(out, prefix + std::string(field.Name), std::to_string(field.Number), help);
            if (NeedsWidth(field))
                Constant(out, prefix + std::string(field.Name) + "Width", std::to_string(field.Width), "");
        });
        out << "};\n\n";
    });
}

} // namespace

void WriteHostHeader(std::ostream& out) {
    // The layout is the generator's, not the formatter's.
    out << "/* clang-format off */\n"
           "/* The interface of the payment-type module pt_Kolvane, for a host in C or C++. This file "
           "stands\n"
           "   alone: copy it into the host. Made from the module's catalogues; do not edit (the reference,\n"
           "   docs/interface.md, tells each message, request and field at length). All buffers are packed\n"
           "   little-endian; texts are Windows-1251. */\n"
           "#ifndef PT_KOLVANE_HOST_H\n#define PT_KOLVANE_HOST_H\n\n#include <stdint.h>\n\n"
           "/* The exports and the callback use the standard-call convention on 32-bit Windows. */\n"
           "#if defined(_WIN32) && !defined(_WIN64)\n#define PT_STDCALL __stdcall\n#else\n#define "
           "PT_STDCALL\n"
           "#endif\n\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n";
    WriteFunctionTypes(out);
    WriteLinkedDeclarations(out);
    WriteFrameConstants(out);
    WriteCodes(out, Catalogue::Manager, LineKind::Message, "", "Manager messages (key: see each).");
    WriteCodes(out, Catalogue::Blank, LineKind::Message, "bm", "Blank messages (key: the blank's handle).");
    WriteCodes(out, Catalogue::Blank, LineKind::Property, "bp",
               "Properties of bmGetProperty and bmSetProperty.");
    WriteCodes(out, Catalogue::Window, LineKind::Message, "", "Window messages.");
    WriteCodes(out, Catalogue::Requests, LineKind::Request, "",
               "Host requests (the code the callback gets).");
    for (const Catalogue of : {Catalogue::Manager, Catalogue::Blank, Catalogue::Window, Catalogue::Requests})
        WriteRecords(out, of);
    out << "#ifdef __cplusplus\n}\n#endif\n\n#endif /* PT_KOLVANE_HOST_H */\n";
}

} // namespace kv::tools

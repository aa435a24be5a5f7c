#include "catalogue_queries.h"

#include <cstdio>

namespace kv::tools {

void ForEachLine(Catalogue of, LineKind kind, const std::function<void(const CatalogueLine&)>& visit) {
    for (const CatalogueLine& line : CatalogueLines())
        if (line.Of == of && line.Kind == kind) visit(line);
}

void ForEachOfRecord(Catalogue of, std::string_view record, LineKind kind,
                     const std::function<void(const CatalogueLine&)>& visit) {
    ForEachLine(of, kind, [&](const CatalogueLine& line) {
        if (line.Record == record) visit(line);
    });
}

bool HasRecord(Catalogue of, std::string_view record) {
    bool found = false;
    ForEachLine(of, LineKind::Record,
                [&](const CatalogueLine& line) { found = found || line.Name == record; });
    return found;
}

std::string CodeText(std::int64_t code) {
    if (code < 0x10000) return std::to_string(code);
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%llX", static_cast<unsigned long long>(code));
    return hex;
}

bool IsNoRecord(std::string_view record) { return record == "NoRecord" || record == "NoBuffer"; }

std::optional<std::int64_t> RecordSize(Catalogue of, std::string_view record) {
    std::optional<std::int64_t> size;
    ForEachOfRecord(of, record, LineKind::Value, [&](const CatalogueLine& value) {
        if (value.Name == "Size") size = value.Number;
    });
    return size;
}

std::vector<std::string> CatalogueProblems() {
    std::vector<std::string> problems;
    for (const CatalogueLine& line : CatalogueLines()) {
        const bool usesRecord = line.Kind == LineKind::Request || line.Kind == LineKind::Message;
        if (usesRecord && !IsNoRecord(line.Record) && !HasRecord(line.Of, line.Record))
            problems.push_back(std::string(line.Name) + " names " + std::string(line.Record) +
                               ", which its catalogue does not lay out");
        const std::optional<std::int64_t> size =
            line.Kind == LineKind::Field ? RecordSize(line.Of, line.Record) : std::nullopt;
        if (size && line.Number + static_cast<std::int64_t>(line.Width) > *size)
            problems.push_back(std::string(line.Record) + "." + std::string(line.Name) +
                               " ends past the record");
    }
    return problems;
}

} // namespace kv::tools

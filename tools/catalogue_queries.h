// Walks over the interface's catalogue lines: the rows of one catalogue, the
// fields and values of one record.
#pragma once

#include "interface_catalogue.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv::tools {

// Calls `visit` with each line of `kind` in `of`, in the catalogue's order.
void ForEachLine(Catalogue of, LineKind kind, const std::function<void(const CatalogueLine&)>& visit);

// Calls `visit` with each line of `kind` (Value or Field) of the record.
void ForEachOfRecord(Catalogue of, std::string_view record, LineKind kind,
                     const std::function<void(const CatalogueLine&)>& visit);

// Whether the catalogue lays out a record of this name.
bool HasRecord(Catalogue of, std::string_view record);

// "0x50001" for codes from 0x10000, the decimal number below.
std::string CodeText(std::int64_t code);

// Where no record is exchanged.
bool IsNoRecord(std::string_view record);

// The value named Size of the record, when it has one.
std::optional<std::int64_t> RecordSize(Catalogue of, std::string_view record);

// What does not hold together: a request or message naming a record its
// catalogue does not lay out, a field that ends past its record's size.
std::vector<std::string> CatalogueProblems();

} // namespace kv::tools

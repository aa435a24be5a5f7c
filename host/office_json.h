// The office as a readable JSON file: what pt-host answers the module from.
// Texts are UTF-8 in the file and Windows-1251 in the office. A field left
// out keeps its default; a field the office does not know is an error, so a
// misspelt name never passes silently.
#pragma once

#include "host/office.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace kv::host {

// What is wrong with an office file: the file, the JSON path inside it and
// what was expected there, as "FILE: /path/to/field: expected ...".
class OfficeFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The built-in demo office: operator 7, one session, a few places,
// subscribers, currencies and input zones, and a tariffication: accounts,
// callers, tariffs, services and notes, groups and the refusals' texts.
Office DemoOffice();

// The office's data as a JSON document, indented for people.
std::string OfficeToJson(const Office& office);

// Reads an office from a JSON text; `file` only names it in errors.
// Throws OfficeFileError.
Office OfficeFromJson(std::string_view text, std::string_view file);

// Reads an office file. Throws OfficeFileError, also when it cannot be read.
Office ReadOfficeFile(const std::string& path);

} // namespace kv::host

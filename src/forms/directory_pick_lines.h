// The order form's directory answers as the pick list shows them, and the
// line the operator chose taken apart again into the form's fields.
#pragma once

#include <string>
#include <string_view>

namespace kv::forms {

// A place line (its dialling code, then the entry's matching names) as
// offered: the last name, trimmed and cut to 25 characters, padded to 25,
// a blank and the code.
std::string PlacePickLine(std::string_view line);

struct tChosenPlace {
    std::string Place;
    std::string Code;
};
// The name the pick list showed (the line's last) and the code of a place
// line, trimmed; both empty when the line has no name. A line holds the
// names of one entry that matched so far, so the shown name is the one the
// operator chose.
tChosenPlace ChosenPlace(std::string_view line);

// A subscriber line (telephone, surname, address) as offered: the telephone
// padded or cut to 12 characters, then, as far as the line has them, a tab, a
// blank and the surname padded or cut to 25, a tab, a blank and the address.
std::string SubscriberPickLine(std::string_view line);

struct tChosenSubscriber {
    std::string Phones;
    std::string Name;
    std::string Address;
};
// The three items of a subscriber line, trimmed; a line that lacks some gives
// them empty.
tChosenSubscriber ChosenSubscriber(std::string_view line);

// What the operator is told when no place has the dialling code: the code
// after a long-distance "8", whatever prefix the office dials.
std::string CodeNotFoundText(std::string_view code);

} // namespace kv::forms

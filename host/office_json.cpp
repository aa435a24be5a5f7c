/*
 * Turns an office into JSON text and back, and builds a ready-made demonstration office. Each
 * record lists its fields in one Fields template, which a Writer walks to fill a JSON object and a
 * Reader walks to fill the record, so both directions share the same names. Overloads of ToJson
 * and FromJson handle the values and call each other for nested records, arrays and maps. A fault
 * in reading is thrown with its JSON path and leaves OfficeFromJson as an OfficeFileError that
 * also names the file. The accounts are checked after the whole office has been read, since that
 * check compares them with one another.
 */
#include "host/office_json.h"

#include "host/office_amount.h"
#include "rtl/cp1251.h"

#include <charconv>
#include <concepts>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kv::host {
namespace {

using nlohmann::json;

// Strips const so that one Fields template serves both the Writer, which passes a const record,
// and the Reader, which passes one to fill.
template <class S, class T>
concept Is = std::same_as<std::remove_const_t<S>, T>;

// Each record's fields, named once for both reading and writing. A new record
// of the office needs one such function and a line in its owner's.

template <class V, class S>
requires Is<S, CallTarData>
void Fields(V& v, S& d) {
    v("a", d.A);
    v("b", d.B);
    v("c", d.C);
    v("d", d.D);
}

// What a call is when the office starts; what the module tells the host about
// it (option, flag, hang-ups, releases) is not office data.
template <class V, class S>
requires Is<S, Call>
void Fields(V& v, S& c) {
    v("state", c.State);
    // A byte, written as a number; reading accepts 0 to 255, whether or not the value is a named
    // line state.
    v("lineState", c.LineState);
    v("mode", c.Mode);
    // A char, which has its own overloads: the file holds a text of one character, not a character
    // code.
    v("side", c.Side);
    v("identKind", c.IdentKind);
    v("time", c.Time);
    v("channel", c.Channel);
    v("number", c.Number);
    v("dialParam1", c.DialParam1);
    v("dialParam2", c.DialParam2);
    v("param", c.Param);
    v("incoming", c.Incoming);
    v("identText", c.IdentText);
    v("identCode", c.IdentCode);
    v("ani", c.Ani);
    v("tarData", c.TarData);
    v("info", c.Info);
    v("acceptState", c.AcceptState);
}

template <class V, class S>
requires Is<S, Session>
void Fields(V& v, S& s) {
    // These are keys into the office's calls. Nothing here checks that such a call exists.
    v("call", s.Call);
    v("activeCall", s.ActiveCall);
}

// Only the state is office data; the order, its calls and the talk clock start at their defaults.
template <class V, class S>
requires Is<S, Connection>
void Fields(V& v, S& c) { v("state", c.State); }

template <class V, class S>
requires Is<S, HostKey>
void Fields(V& v, S& k) {
    v("key", k.Key);
    v("handled", k.Handled);
}

template <class V, class S>
requires Is<S, CodeEntry>
void Fields(V& v, S& e) {
    v("code", e.Code);
    v("places", e.Places);
    // Four places in a fixed order. A shorter array in the file leaves the remaining ones empty.
    v("numbers", e.Numbers);
    v("value", e.Value);
    v("zone", e.Zone);
}

template <class V, class S>
requires Is<S, Subscriber>
void Fields(V& v, S& s) {
    v("surname", s.Surname);
    v("phone", s.Phone);
    v("street", s.Street);
    v("house", s.House);
    v("flat", s.Flat);
}

template <class V, class S>
requires Is<S, NamedId>
void Fields(V& v, S& n) {
    v("id", n.Id);
    v("name", n.Name);
}

template <class V, class S>
requires Is<S, NumberValue>
void Fields(V& v, S& n) {
    v("value", n.Value);
    v("text", n.Text);
}

template <class V, class S>
requires Is<S, NumberForm>
void Fields(V& v, S& f) {
    v("zone", f.Zone);
    v("prefix", f.Prefix);
    v("first", f.First);
    v("second", f.Second);
    v("third", f.Third);
}

template <class V, class S>
requires Is<S, Directories>
void Fields(V& v, S& d) {
    v("codes", d.Codes);
    v("subscribers", d.Subscribers);
    v("currencies", d.Currencies);
    v("inputZones", d.InputZones);
    // The numbers themselves are the keys of this object, so they are read as texts and keep
    // leading zeros.
    v("numberValues", d.NumberValues);
    v("numberForms", d.NumberForms);
}

// The office's tariffication as it starts. What it keeps as the module asks
// (contexts, charges, the ledger) is its output, not its data.
template <class V, class S>
requires Is<S, Account>
void Fields(V& v, S& a) {
    v("number", a.Number);
    // Money goes through a decimal text, so no binary rounding touches the balance.
    v("balance", a.Balance);
    v("currencyId", a.CurrencyId);
    v("type", a.Type);
    v("groupId", a.GroupId);
    v("hasLastService", a.HasLastService);
    v("lastServiceType", a.LastServiceType);
    v("lastServiceTime", a.LastServiceTime);
    v("lastServicePaid", a.LastServicePaid);
    v("lastServiceCurrency", a.LastServiceCurrency);
    v("owner", a.Owner);
    v("info", a.Info);
    v("city", a.City);
    v("street", a.Street);
    v("house", a.House);
    v("flat", a.Flat);
    v("placeInfo", a.PlaceInfo);
    v("accountNo", a.AccountNo);
    v("accountId", a.AccountId);
}

template <class V, class S>
requires Is<S, Caller>
void Fields(V& v, S& c) {
    v("number", c.Number);
    v("fullNumber", c.FullNumber);
    v("inputZone", c.InputZone);
    v("account", c.Account);
}

template <class V, class S>
requires Is<S, Tariff>
void Fields(V& v, S& t) {
    v("code", t.Code);
    // When the field is absent the tariff keeps -1, which means every zone.
    v("inputZone", t.InputZone);
    v("minutePrice", t.MinutePrice);
    v("charging", t.Charging);
}

template <class V, class S>
requires Is<S, TarItem>
void Fields(V& v, S& i) {
    v("code", i.Code);
    v("itemCode", i.ItemCode);
    v("name", i.Name);
    v("price", i.Price);
    // An absent or empty list means every payment type.
    v("paymentTypes", i.PaymentTypes);
}

template <class V, class S>
requires Is<S, TariffErrors>
void Fields(V& v, S& e) {
    v("unknownCaller", e.UnknownCaller);
    v("noAccount", e.NoAccount);
    v("noTariff", e.NoTariff);
    v("unknownItem", e.UnknownItem);
    v("unknownCharge", e.UnknownCharge);
    v("unknownService", e.UnknownService);
}

template <class V, class S>
requires Is<S, Tariffication>
void Fields(V& v, S& t) {
    v("accounts", t.Accounts);
    v("callers", t.Callers);
    v("tariffs", t.Tariffs);
    v("items", t.Items);
    v("groups", t.Groups);
    v("period", t.Period);
    v("maxTalkSeconds", t.MaxTalkSeconds);
    // These codes are looked up in errorTexts, so a file that changes one here needs its text
    // under the new code there.
    v("errors", t.Errors);
}

// The office as it starts. Its blanks come and go with the scenario, and what
// the module tells the host is recorded, not configured.
template <class V, class S>
requires Is<S, Office>
void Fields(V& v, S& o) {
    v("currentSession", o.CurrentSession);
    v("busy", o.Busy);
    v("numberParams", o.NumberParams);
    v("textParams", o.TextParams);
    // Keyed by channel and property, so the file nests one object in another, as it does for
    // errorTexts.
    v("channelInfo", o.ChannelInfo);
    // Key codes may be written in hexadecimal in the file: "0x70" is read as 112 and written back
    // as "112".
    v("keys", o.Keys);
    v("findCodes", o.FindCodes);
    v("errorTexts", o.ErrorTexts);
    v("acceptReference", o.AcceptReference);
    v("sessions", o.Sessions);
    v("calls", o.Calls);
    v("connections", o.Connections);
    v("directory", o.Directory);
    v("tariff", o.Tariff);
}

// A visitor that does nothing. It serves the Record concept below, which needs some visitor to try
// a Fields call with.
struct NoOp {
    template <class T>
    void operator()(const char*, T&) {}
};

// True for a type that has a Fields overload. This is what steers records to the object overloads
// of ToJson and FromJson and keeps numbers, texts and containers away from them.
template <class T>
concept Record = requires(NoOp& v, T& s) {
    Fields(v, s);
};

// ---- writing ----

template <class K>
std::string KeyText(const K& key) {
    // JSON object keys are texts, so numbers are written in decimal whatever base they were read
    // in.
    if constexpr (std::is_same_v<K, std::string>)
        return cp1251::toUtf8(key);
    else
        return std::to_string(key);
}

json ToJson(const std::string& text) { return cp1251::toUtf8(text); }
// As a plain function this wins over the arithmetic template, which would write 'A' as the number
// 65.
json ToJson(char c) { return cp1251::toUtf8(std::string(1, c)); }
json ToJson(bool value) { return value; }
json ToJson(Money amount) { return AmountText(amount); }

// How a tariff charges a talk, by name in the file.
constexpr std::pair<Rating, std::string_view> kRatings[] = {
    {Rating::PerStartedMinute, "perStartedMinute"},
    {Rating::PerSecond, "perSecond"},
};
json ToJson(Rating rating) {
    // FromJson searches the same table, so a new rating needs just its entry there to be written
    // and read by name. A value outside the table is written as its number.
    for (const auto& [known, name] : kRatings)
        if (known == rating) return std::string(name);
    return static_cast<int>(rating);
}
template <class T>
requires std::is_arithmetic_v<T> json ToJson(T value) { return value; }
// Declared ahead because ArrayOf and the map overloads call ToJson on records, while the record
// overload can be defined only after Writer, which in turn needs the containers.
template <Record T>
json ToJson(const T& record);
template <class T>
json ToJson(const std::vector<T>& items);
template <class T, std::size_t N>
json ToJson(const std::array<T, N>& items);
template <class K, class T>
json ToJson(const std::map<K, T, std::less<>>& items);
template <class K, class T>
json ToJson(const std::map<K, T>& items);
template <class A, class B, class T>
json ToJson(const std::map<std::pair<A, B>, T>& items);

template <class Range>
json ArrayOf(const Range& items) {
    // Starts as an array on purpose: a default json value is null, so an empty list would
    // otherwise be written as null, which the reader refuses.
    json out = json::array();
    for (const auto& item : items)
        out.push_back(ToJson(item));
    return out;
}
template <class T>
json ToJson(const std::vector<T>& items) {
    return ArrayOf(items);
}
template <class T, std::size_t N>
json ToJson(const std::array<T, N>& items) {
    return ArrayOf(items);
}
template <class K, class T>
json ToJson(const std::map<K, T>& items) {
    // An object from the start for the same reason: an empty map has to come out as {} and not as
    // null.
    json out = json::object();
    for (const auto& [key, value] : items)
        out[KeyText(key)] = ToJson(value);
    return out;
}
// A map keyed by two numbers is an object of objects: {"first": {"second": value}}.
template <class A, class B, class T>
json ToJson(const std::map<std::pair<A, B>, T>& items) {
    json out = json::object();
    // The first index creates the inner object when it is new. A text under channel 2 and property
    // 3 becomes {"2": {"3": "text"}}.
    for (const auto& [key, value] : items)
        out[KeyText(key.first)][KeyText(key.second)] = ToJson(value);
    return out;
}

struct Writer {
    json& Out;
    template <class T>
    void operator()(const char* name, const T& value) {
        // The library's default object sorts its keys, so the file shows fields by name and not in
        // the order of Fields.
        Out[name] = ToJson(value);
    }
};

template <Record T>
json ToJson(const T& record) {
    json out = json::object();
    Writer writer{out};
    // The record is const here; Fields still matches because Is ignores const.
    Fields(writer, record);
    return out;
}

// ---- reading ----

// A fault at a JSON path, before the file's name is put in front.
struct PathError {
    // A JSON pointer such as /tariff/accounts/0/type.
    std::string Path;
    // Worded to follow "expected", which OfficeFromJson puts in front of it.
    std::string Expected;
};

[[noreturn]] void Fail(const std::string& path, std::string expected) {
    // The document itself has an empty path, which is shown as "/" so the message still points
    // somewhere.
    throw PathError{path.empty() ? "/" : path, std::move(expected)};
}

std::string Child(const std::string& path, std::string_view name) {
    std::string out = path + "/";
    // A key "a/b" becomes "a~1b"; left as it is, its slash would read as one more level of the
    // path.
    for (const char c : name) // JSON pointer escapes
        out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

template <std::integral T>
std::string RangeText() {
    // For a 16-bit unsigned field this gives "0 to 65535".
    return std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max());
}

void FromJson(const json& in, const std::string& path, bool& out) {
    // Strict: 0 and 1 are refused. Without this overload bool would fall to the integer template,
    // since it is an integral type.
    if (!in.is_boolean()) Fail(path, "true or false");
    out = in.get<bool>();
}

void FromJson(const json& in, const std::string& path, double& out) {
    // Whole numbers pass too, so a time may be written without a decimal point.
    if (!in.is_number()) Fail(path, "a number");
    out = in.get<double>();
}

void FromJson(const json& in, const std::string& path, std::string& out) {
    if (!in.is_string()) Fail(path, "a text");
    const auto& utf8 = in.get_ref<const std::string&>();
    out = cp1251::fromUtf8(utf8);
    // Converting back shows whether anything was lost: a character that Windows-1251 lacks cannot
    // return as the same UTF-8, so the text is refused instead of being stored altered.
    if (cp1251::toUtf8(out) != utf8) Fail(path, "a text of Windows-1251 characters");
}

void FromJson(const json& in, const std::string& path, char& out) {
    std::string text;
    FromJson(in, path, text);
    // Counted after the conversion to Windows-1251, so a Cyrillic letter is one character although
    // it takes two bytes in the file.
    if (text.size() != 1) Fail(path, "one character");
    out = text[0];
}

// An amount is a text like "123.45" (exact), or a plain JSON number.
void FromJson(const json& in, const std::string& path, Money& out) {
    constexpr const char* kExpected = "an amount like \"123.45\" (at most four decimals)";
    std::optional<Money> amount;
    // A JSON number is turned back into its shortest decimal text and then held to the same rules:
    // 123.45 passes, 1.23456 has too many decimals, and 1e20 is refused because its text carries
    // an exponent.
    if (in.is_string())
        amount = ParseAmount(in.get_ref<const std::string&>());
    else if (in.is_number())
        amount = ParseAmount(in.dump());
    if (!amount) Fail(path, kExpected);
    out = *amount;
}

void FromJson(const json& in, const std::string& path, Rating& out) {
    std::string names;
    for (const auto& [rating, name] : kRatings) {
        if (in.is_string() && in.get_ref<const std::string&>() == name) {
            out = rating;
            return;
        }
        // The names gather during the search, so by the time nothing has matched the message lists
        // the whole table: "perStartedMinute" or "perSecond".
        names += (names.empty() ? "\"" : " or \"") + std::string(name) + "\"";
    }
    Fail(path, names);
}

template <std::integral T>
void FromJson(const json& in, const std::string& path, T& out) {
    const std::string expected = "an integer from " + RangeText<T>();
    // A number with a point is refused even when it is whole, as 3.0 is.
    if (!in.is_number_integer()) Fail(path, expected);
    // The parser stores integers without a minus as unsigned. They are compared in 64 bits before
    // narrowing, so 300 for a byte field fails and does not become 44.
    if (in.is_number_unsigned()) {
        const auto value = in.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) Fail(path, expected);
        out = static_cast<T>(value);
        return;
    }
    const auto value = in.get<std::int64_t>();
    // Negative values arrive here; in_range compares across signedness, so -1 is refused for an
    // unsigned field.
    if (!std::in_range<T>(value)) Fail(path, expected);
    out = static_cast<T>(value);
}

// Declared ahead for the vector, array and map overloads below, which read records as their items.
template <Record T>
void FromJson(const json& in, const std::string& path, T& out);

template <class T>
void FromJson(const json& in, const std::string& path, std::vector<T>& out) {
    if (!in.is_array()) Fail(path, "an array");
    // Replaces what the list held. Each item starts from its type's defaults, so fields left out
    // of the file keep those.
    out.assign(in.size(), T{});
    for (std::size_t i = 0; i < in.size(); ++i)
        FromJson(in[i], Child(path, std::to_string(i)), out[i]);
}

template <class T, std::size_t N>
void FromJson(const json& in, const std::string& path, std::array<T, N>& out) {
    // Fewer items than N are accepted and the rest stay at their defaults; more are refused
    // because there is no place for them.
    if (!in.is_array() || in.size() > N) Fail(path, "an array of at most " + std::to_string(N) + " items");
    out = {};
    for (std::size_t i = 0; i < in.size(); ++i)
        FromJson(in[i], Child(path, std::to_string(i)), out[i]);
}

// Keys are texts; number keys are decimal, or hexadecimal after "0x".
template <class K>
void KeyFrom(const std::string& text, const std::string& path, K& out) {
    if constexpr (std::is_same_v<K, std::string>) {
        // Wrapping the key as a JSON text gives it the same Windows-1251 check as any other text.
        FromJson(json(text), path, out);
    } else {
        // "0x" alone does not count as hexadecimal: it is then read as decimal, stops at the x and
        // is refused below.
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        const char* first = text.data() + (hex ? 2 : 0);
        const char* last = text.data() + text.size();
        // from_chars skips no blanks, takes no plus sign and reports a value too large for K.
        // Together with the test that all text was used, this makes "0x5001" the key 20481 and
        // refuses "12a".
        const auto [end, error] = std::from_chars(first, last, out, hex ? 16 : 10);
        if (text.empty() || error != std::errc() || end != last)
            Fail(path, "a key that is an integer from " + RangeText<K>());
    }
}

template <class K, class T>
void FromJson(const json& in, const std::string& path, std::map<K, T>& out) {
    if (!in.is_object()) Fail(path, "an object");
    // An object in the file replaces the whole map; entries are not merged with those already
    // there.
    out.clear();
    for (const auto& [text, value] : in.items()) {
        const std::string at = Child(path, text);
        K key{};
        KeyFrom(text, at, key);
        // Indexing creates the entry with its defaults and the value is read straight into it. Two
        // spellings of one number, such as "16" and "0x10", reach the same entry.
        FromJson(value, at, out[key]);
    }
}

// More specialised than the overload above, so a map keyed by a pair comes here and its two
// numbers are taken from two levels of objects.
template <class A, class B, class T>
void FromJson(const json& in, const std::string& path, std::map<std::pair<A, B>, T>& out) {
    if (!in.is_object()) Fail(path, "an object of objects");
    out.clear();
    for (const auto& [firstText, inner] : in.items()) {
        const std::string outer = Child(path, firstText);
        A first{};
        KeyFrom(firstText, outer, first);
        // Reported at the outer key, since the fault is that key's value.
        if (!inner.is_object()) Fail(outer, "an object");
        for (const auto& [secondText, value] : inner.items()) {
            const std::string at = Child(outer, secondText);
            B second{};
            KeyFrom(secondText, at, second);
            FromJson(value, at, out[{first, second}]);
        }
    }
}

struct Reader {
    const json& In;
    const std::string& Path;
    // Filled while Fields runs, so it ends up holding the record's whole list of names.
    std::set<std::string, std::less<>> Known;

    template <class T>
    void operator()(const char* name, T& value) {
        Known.insert(name);
        // An absent field is no fault: the value keeps what it had, which for a new record is its
        // default.
        if (const auto it = In.find(name); it != In.end()) FromJson(*it, Child(Path, name), value);
    }
};

template <Record T>
void FromJson(const json& in, const std::string& path, T& out) {
    if (!in.is_object()) Fail(path, "an object");
    Reader reader{in, path, {}};
    // Has to come before the loop below, which relies on the names collected here. A bad value is
    // therefore reported ahead of an unknown name.
    Fields(reader, out);
    // A misspelt field would otherwise pass unnoticed, because absent fields are allowed. The
    // message lists the accepted names in alphabetical order.
    for (const auto& [name, value] : in.items())
        if (!reader.Known.contains(name)) {
            std::string names;
            for (const std::string& known : reader.Known)
                names += (names.empty() ? "" : ", ") + known;
            Fail(Child(path, name), "no such field here; the fields are " + names);
        }
}

// Three paying subscribers (debit, credit, unlimited), the callers the office
// knows by number, tariffs per started minute and per second, a few services
// and notes with priorities and markers, groups and the refusals' texts.
void DemoTariffication(Office& office) {
    using namespace kv::literals;
    const auto s = [](std::string_view text) { return std::string(text); };
    // Money counts in ten-thousandths, hence the factor: 15000 hundredths become 1500000 units,
    // which is 150.00.
    const auto money = [](std::int64_t hundredths) { return Money::fromUnits(hundredths * 100); };
    Tariffication& t = office.Tariff;
    t.Groups = {{1, s("Граждане"_w)}, {2, s("Организации"_w)}};
    const auto account = [&](std::string number, std::int64_t balance, std::int32_t type, std::int32_t group,
                             std::string owner, std::string street, std::string house, std::string flat,
                             std::int32_t no) {
        Account a;
        a.Number = std::move(number);
        a.Balance = money(balance);
        // The id of the first currency that DemoOffice lists.
        a.CurrencyId = 1;
        a.Type = type;
        a.GroupId = group;
        a.Owner = std::move(owner);
        a.City = s("Москва"_w);
        a.Street = std::move(street);
        a.House = std::move(house);
        a.Flat = std::move(flat);
        a.AccountNo = no;
        return a;
    };
    // Balances are in hundredths: 150.00 on the debit account, -20.00 on the credit one and zero
    // on the unlimited one.
    t.Accounts = {
        account("4952345678", 15000, kDebitAccount, 1, s("Иванов Иван Петрович"_w), s("Тверская"_w), "12",
                "5", 1001),
        account("4957654321", -2000, kCreditAccount, 1, s("Сидоров Пётр Ильич"_w), s("Арбат"_w), "3", "17",
                1002),
        account("4951112233", 0, kUnlimitedAccount, 2, s("ООО \"Радуга\""_w), s("Мясницкая"_w), "40", "",
                1003),
    };
    // Goes by position, so the unlimited account has to stay third in the list above.
    t.Accounts[2].Info = s("Оплата по договору"_w);
    // In order: the number as identified, the full number, the input zone and the paying account.
    // The last must equal the Number of an account above.
    t.Callers = {
        {"2345678", "4952345678", 1, "4952345678"},
        {"7654321", "4957654321", 1, "4957654321"},
        {"4951112233", "4951112233", 2, "4951112233"},
    };
    // Code 812 appears twice: callers from zone 2 get 4.80 a minute charged by the second, those
    // from other zones 6.00 per started minute.
    t.Tariffs = {
        {"495", -1, money(150), Rating::PerStartedMinute},
        {"812", -1, money(600), Rating::PerStartedMinute},
        {"812", 2, money(480), Rating::PerSecond},
        {"8453", -1, money(900), Rating::PerSecond},
    };
    // "!" and digits give a priority; "@", "^", "~" in front are the markers.
    // Codes 16 to 999 are services, 1000 to 1999 service notes.
    t.Items = {
        {101, "UV", s("!1Уведомление"_w), money(2500), {}},
        {102, "VZ", s("!2Вызов на переговоры"_w), money(4000), {10}},
        {1003, "SR", s("@Срочный"_w), money(5000), {10}},
        {1004, "PR", s("^Примечание"_w), Money(), {}},
        {105, "KV", s("~Квитанция"_w), money(1000), {10}},
    };
    // A blank's tariff session names no base until the office gives it one.
    const std::int32_t base = -1;
    // The texts are keyed through the codes the office itself holds, so the two stay in step if a
    // default code changes.
    const TariffErrors& e = t.Errors;
    office.ErrorTexts[{base, e.UnknownCaller}] = s("Абонент не опознан"_w);
    office.ErrorTexts[{base, e.NoAccount}] = s("Лицевой счёт не найден"_w);
    office.ErrorTexts[{base, e.NoTariff}] = s("Нет тарифа на направление"_w);
    office.ErrorTexts[{base, e.UnknownItem}] = s("Неизвестная услуга"_w);
    office.ErrorTexts[{base, e.UnknownCharge}] = s("Нет такого начисления"_w);
    office.ErrorTexts[{base, e.UnknownService}] = s("Услуга не поддерживается"_w);
}

} // namespace

Office DemoOffice() {
    using namespace kv::literals;
    const auto s = [](std::string_view text) { return std::string(text); };
    constexpr std::uint32_t kSession = 0x5001;
    Office office;
    office.NumberParams[1] = 7; // the operator's id
    office.CurrentSession = kSession;
    // Indexing alone creates the session, with no call in it, so that CurrentSession names one
    // that exists.
    office.Sessions[kSession];
    Directories& d = office.Directory;
    // The four numbers are time, information, technical and chief. The last entry shows two places
    // in one comma list and two numbers left empty.
    d.Codes = {
        {"495", s("Москва"_w), {"100", "09", "108", "107"}, 1, 1},
        {"812", s("Санкт-Петербург"_w), {"060", "09", "108", "107"}, 2, 2},
        {"8453", s("Энгельс,Покровск"_w), {"100", "09", "", ""}, 3, 3},
    };
    d.Subscribers = {
        {s("Иванов"_w), "4952345678", s("Тверская"_w), "12", "5"},
        {s("Петрова"_w), "8123456789", s("Невский пр."_w), "28", "14"},
    };
    d.Currencies = {{1, s("руб."_w)}, {2, s("у.е."_w)}};
    // The demonstration callers and tariffs refer to these ids.
    d.InputZones = {{1, s("Город"_w)}, {2, s("Область"_w)}};
    DemoTariffication(office);
    return office;
}

namespace {

// What the fields alone do not say: an account is of a kind the module knows,
// and no two accounts pay for one number (the office would answer for the
// first alone).
void CheckAccounts(const std::vector<Account>& accounts) {
    // The keys are views into the accounts' own strings, which stay unchanged for as long as this
    // map lives.
    std::map<std::string_view, std::size_t> byNumber;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const std::string place = "/tariff/accounts/" + std::to_string(i);
        const std::int32_t type = accounts[i].Type;
        if (type != kDebitAccount && type != kCreditAccount && type != kUnlimitedAccount)
            Fail(place + "/type", "an account type: 0 (debit), 1 (credit) or 2 (unlimited)");
        // emplace keeps the earlier entry, so a repeat yields the index of the first holder. If
        // accounts 0 and 2 share a number, the fault is placed at account 2 and names account 0.
        // Two accounts with an empty number clash in the same way.
        const auto [first, added] = byNumber.emplace(accounts[i].Number, i);
        if (!added)
            Fail(place + "/number", "a number no other account has; /tariff/accounts/" +
                                        std::to_string(first->second) + " has it");
    }
}

} // namespace

// Indented by two spaces and closed with a line end, as a text file to be edited by hand.
std::string OfficeToJson(const Office& office) { return ToJson(office).dump(2) + "\n"; }

Office OfficeFromJson(std::string_view text, std::string_view file) {
    const std::string name(file);
    json document;
    try {
        // Parsed apart from the reading below: at this stage there is no path to report, just the
        // parser's own message.
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        throw OfficeFileError(name + ": not JSON: " + error.what());
    }
    // Fields missing from the file keep the plain defaults of the types, not the values of
    // DemoOffice.
    Office office;
    try {
        FromJson(document, std::string(), office);
        // Inside the try because it reports through the same PathError, which is no std::exception
        // and has to be caught here to reach callers as an OfficeFileError.
        CheckAccounts(office.Tariff.Accounts);
    } catch (const PathError& error) {
        throw OfficeFileError(name + ": " + error.Path + ": expected " + error.Expected);
    }
    return office;
}

Office ReadOfficeFile(const std::string& path) {
    // Binary mode passes the bytes on unchanged, with no translation of line ends.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw OfficeFileError(path + ": cannot read the file");
    // An empty file gives an empty text, which the parser then refuses as not JSON.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return OfficeFromJson(text, path);
}

} // namespace kv::host

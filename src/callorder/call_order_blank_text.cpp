// The call-order blank's stored text: its keys after the base blank's, the
// byte forms of the text, and the one-line description of a stored order.
#include "blank/key_value_text.h"
#include "blank/key_value_writer.h"
#include "callorder/call_order_blank.h"
#include "callorder/call_order_fields.h"
#include "callorder/comma_list.h"
#include "plugin/directory_lookups.h"
#include "plugin/host_requests.h"
#include "rtl/format.h"
#include "rtl/text.h"

#include <exception>

namespace kv::callorder {

using blank::KeyValueText;
using blank::KeyValueWriter;

std::span<const tCallOrderField> tCustomMTF5::Fields() {
    using K = tValueKind;
    using W = tWriteWhen;
    using T = tCustomMTF5;
    // A local static, so the returned span stays valid for the life of the program. The rows are
    // written and read in this order. A getter named at the end of a row is used for saving alone;
    // reading stores into the member. The kind and condition of a row must suit the member's type,
    // since the helpers below take values out with std::get, which throws on a mismatch.
    static const tCallOrderField kFields[] = {
        {"CategType", "4", K::Integer, W::Always, 0, {}, 0, {}, &T::CategType},
        {"DestPlace", "5", K::Text, W::TrimmedNotEmpty, 0, {}, 0, "DESTPLACE", &T::DestPlace},
        {"DestCode", "6", K::Text, W::TrimmedNotEmpty, 0, {}, 0, "DESTCODE", &T::DestCode},
        {"DestPhones", "7", K::CommaList, W::TrimmedNotEmpty, 0, {}, 0, "DESTPHONES", &T::DestPhones},
        {"DestName", "8", K::Text, W::TrimmedNotEmpty, 0, {}, 0, "DESTNAME", &T::DestName},
        {"DestAddress", "9", K::Text, W::TrimmedNotEmpty, 0, {}, 0, "DESTADDRESS", &T::DestAddress},
        {"LocPhones", "12", K::CommaList, W::TrimmedNotEmpty, 0, {}, 0, "CNCTTOPHONES", &T::LocPhones},
        {"LocName", "13", K::Text, W::TrimmedNotEmpty, 0, {}, 0, "CNCTTONAME", &T::LocName},
        {"SLNotes", "15", K::CommaList, W::TrimmedNotEmpty, 0, {}, 0, "SERVNOTES", &T::SLNotes},
        {"Services", "16", K::CommaList, W::TrimmedNotEmpty, 0, {}, 0, "SERVICES", &T::Services},
        {"Notes", "17", K::Lines, W::NotBlank, 0, {}, 0, "MESSAGE", &T::Notes},
        {"NumberA", "18", K::Text, W::TrimmedNotEmpty, 0, {}, 0, {}, &T::NumberA},
        {"NumberB", "19", K::Text, W::TrimmedNotEmpty, 0, {}, 0, {}, &T::NumberB},
        {"TalkStart", "20", K::Stamp, W::NotZero, 0, {}, 0, {}, &T::TalkStart},
        {"TalkEnd", "21", K::Stamp, W::NotZero, 0, {}, 0, {}, &T::TalkEnd},
        {"TalkDuration", "22", K::Integer, W::Positive, 0, {}, 4, {}, &T::TalkDuration},
        {"FullSumm", "23", K::Money, W::Positive, 0, {}, 0, "ALLSUMM", &T::FullSumm},
        {"SummA", "24", K::Money, W::Positive, 0, {}, 0, {}, &T::SummA},
        {"SummB", "25", K::Money, W::Positive, 0, {}, 0, {}, &T::SummB},
        {"InputZoneId", "26", K::Integer, W::Always, -1, {}, 0, {}, &T::InputZoneId, &T::GetInputZoneId},
        {"InputZoneName",
         "27",
         K::Text,
         W::FieldNotEmpty,
         0,
         {},
         0,
         "INPUTZONE",
         &T::InputZoneName,
         &T::GetInputZoneName},
        {"PlaceZone", "30", K::Integer, W::Always, 0, {}, 0, {}, &T::PlaceZone},
        {"AccountFixed", "99.0", K::Byte, W::Always, 0, {}, 0, {}, &T::AccountFixed},
        {"CurrencyId", "99.-5", K::Integer, W::Always, -1, {}, 0, {}, &T::CurrencyId, &T::GetCurrencyId},
        {"CurrencyName",
         "99.-6",
         K::TrimmedText,
         W::NotEmpty,
         0,
         {},
         0,
         "ACCOUNTCURR",
         &T::CurrencyName,
         &T::GetCurrencyName},
        {"InfoHtml", "99.-7", K::Lines, W::Never, 0, {}, 0, {}, &T::InfoHtml},
        {"InfoValues", "F", K::NameValues, W::NotEmpty, 0, {}, 0, {}, &T::InfoValues},
        {"PriorService", "61", K::Text, W::NotEmpty, 0, "PriorService", 0, {}, &T::PriorService},
        {"PriorServValue", "62", K::Integer, W::Always, 0, "PriorServValue", 0, {}, &T::PriorServValue},
        {"ServFlagsValue", "63", K::Integer, W::Always, 0, "ServFlagsValue", 0, {}, &T::ServFlagsValue},
    };
    return kFields;
}

namespace {

// A value on its way from a member to the text: the member's own text or
// list where it is one, never a copy of it.
using SavedField = std::variant<std::int32_t, std::string_view, double, Money, const tInfoValues*>;

// What a row saves: its value, and the text a getter answered for it.
struct tSaved {
    // May be a view into Answered or into the blank's own member. It is good until the struct is
    // filled again, or until the blank changes that member, and a copied or moved tSaved could be
    // left viewing the wrong string.
    SavedField Value;
    std::string Answered;
};

SavedField MemberValue(tCustomMTF5& blank, const tFieldMember& member) {
    return std::visit(
        [&](auto pointer) -> SavedField {
            const auto& value = blank.*pointer;
            using Member = std::decay_t<decltype(value)>;
            // SavedField has no byte alternative, so a byte is widened to the integer that
            // WriteField expects for the Byte kind. Texts and lists are passed by view or pointer,
            // so the blank must outlive the result.
            if constexpr (std::is_same_v<Member, std::uint8_t>)
                return std::int32_t{value};
            else if constexpr (std::is_same_v<Member, std::string>)
                return std::string_view(value);
            else if constexpr (std::is_same_v<Member, tInfoValues>)
                return &value;
            else
                return value;
        },
        member);
}

void SavedValue(tCustomMTF5& blank, const tCallOrderField& field, tSaved& saved) {
    std::visit(
        [&](auto getter) {
            // A row without a getter holds std::monostate here, and its member is saved directly.
            if constexpr (std::is_same_v<decltype(getter), std::monostate>) {
                saved.Value = MemberValue(blank, field.Field);
            } else if constexpr (std::is_same_v<decltype(getter), std::string (tCustomMTF5::*)()>) {
                // The getter returns a temporary string. It is parked in Answered first because
                // Value merely views it and would otherwise dangle.
                saved.Answered = (blank.*getter)();
                saved.Value = std::string_view(saved.Answered);
            } else {
                saved.Value = (blank.*getter)();
            }
        },
        field.SavedFrom);
}

// Numbers, times and money are never empty, so a row of such a kind under NotEmpty or
// TrimmedNotEmpty would always be written.
bool IsEmpty(const SavedField& value) {
    if (const auto* text = std::get_if<std::string_view>(&value)) return text->empty();
    if (const auto* list = std::get_if<const tInfoValues*>(&value)) return (*list)->Empty();
    return false;
}

// A text or a list is never positive, so a row of that kind under Positive would never be written.
bool IsPositive(const SavedField& value) {
    if (const auto* integer = std::get_if<std::int32_t>(&value)) return *integer > 0;
    if (const auto* time = std::get_if<double>(&value)) return *time > 0;
    if (const auto* money = std::get_if<Money>(&value)) return *money > Money();
    return false;
}

// The reverse of IsPositive for texts and lists: they are never zero, so NotZero would always
// write them. A negative number passes NotZero but not Positive.
bool IsZero(const SavedField& value) {
    if (const auto* integer = std::get_if<std::int32_t>(&value)) return *integer == 0;
    if (const auto* time = std::get_if<double>(&value)) return *time == 0;
    if (const auto* money = std::get_if<Money>(&value)) return *money == Money();
    return false;
}

// Whether the row is written, and its value then in `saved` (trimmed where
// it says so).
bool ValueToWrite(tCustomMTF5& blank, const tCallOrderField& field, tSaved& saved) {
    if (field.When == tWriteWhen::Never) return false;
    // The condition looks at the blank's own member, while the value saved comes from the getter.
    // With an empty member the getter is not called at all; with a filled one its answer is
    // written even if it is empty, through the default case below.
    if (field.When == tWriteWhen::FieldNotEmpty && IsEmpty(MemberValue(blank, field.Field))) return false;
    SavedValue(blank, field, saved);
    SavedField& value = saved.Value;
    switch (field.When) {
    case tWriteWhen::NotZero:
        return !IsZero(value);
    case tWriteWhen::Positive:
        return IsPositive(value);
    case tWriteWhen::NotEmpty:
        return !IsEmpty(value);
    case tWriteWhen::NotBlank:
        // The trimming here is just for the test. Notes made of blanks alone are skipped, but
        // others are written with their leading and trailing blanks intact.
        return !trimBlanks(std::get<std::string_view>(value)).empty();
    case tWriteWhen::TrimmedNotEmpty:
        // This narrows the view and leaves the member alone: a DestName of " Ann " is saved as
        // "Ann" while the blank keeps its blanks. A text of blanks alone shrinks to nothing and is
        // not written.
        if (auto* text = std::get_if<std::string_view>(&value)) *text = trimBlanks(*text);
        return !IsEmpty(value);
    default:
        return true;
    }
}

void WriteField(KeyValueWriter& text, const tCallOrderField& field, const SavedField& value) {
    const std::string_view key = field.Key;
    switch (field.Kind) {
    case tValueKind::Integer:
        // The row's ReadDefault goes along with the key here and in ReadValue, so writing and
        // reading agree on what the default is.
        return text.Put(blank::IntegerKey{key, field.ReadDefault}, std::get<std::int32_t>(value));
    case tValueKind::Byte:
        // Only the low seven bits are saved, so 130 would be written as 2. ReadValue does not mask
        // in this way.
        return text.Put(blank::IntegerKey{key, field.ReadDefault}, std::get<std::int32_t>(value) & 127);
    case tValueKind::Text:
    case tValueKind::TrimmedText:
    case tValueKind::CommaList:
        // The three text kinds are written alike. They differ on reading, where ReadValue trims
        // one and normalises another.
        return text.Put(blank::TextKey{key}, std::get<std::string_view>(value));
    case tValueKind::Stamp:
        return text.Put(blank::StampKey{key, blank::StampDefault::Zero}, std::get<double>(value));
    case tValueKind::Money:
        return text.Put(blank::MoneyKey{key, Money()}, std::get<Money>(value));
    case tValueKind::Lines:
        return text.Put(blank::LinesKey{key}, std::get<std::string_view>(value));
    case tValueKind::NameValues: {
        // The list was passed by pointer from the blank's member, so it is written without being
        // copied.
        const tInfoValues& values = *std::get<const tInfoValues*>(value);
        KeyValueWriter::ListWriter list(text, blank::ListKey{key}, values.Count());
        values.ForEach([&](std::string_view line) { list.Add({line}); });
        return;
    }
    }
}

// A value on its way from the text to a member.
using FieldValue = std::variant<std::int32_t, std::string, double, Money, tInfoValues>;

// The value the text holds for a key name, in the row's kind.
FieldValue ReadValue(const KeyValueText& text, const tCallOrderField& field, std::string_view key) {
    switch (field.Kind) {
    case tValueKind::Integer:
        return text.Get(blank::IntegerKey{key, field.ReadDefault});
    case tValueKind::Byte:
        // The cast keeps the low eight bits, so 300 in the text becomes 44 and -1 becomes 255. It
        // is then widened, as FieldValue has no byte alternative; StoreValue narrows it again
        // without further loss.
        return std::int32_t{static_cast<std::uint8_t>(text.Get(blank::IntegerKey{key, field.ReadDefault}))};
    case tValueKind::Text:
        // Copied into a string of its own, so the value does not depend on the stored text once it
        // is in the blank.
        return std::string(text.Get(blank::TextKey{key}));
    case tValueKind::TrimmedText:
        return std::string(trimBlanks(text.Get(blank::TextKey{key})));
    case tValueKind::CommaList:
        // Comma lists are brought to one form on reading, so the member can differ from the stored
        // text in its spelling.
        return NormalisedCommaText(text.Get(blank::TextKey{key}));
    case tValueKind::Stamp:
        return text.Get(blank::StampKey{key, blank::StampDefault::Zero});
    case tValueKind::Money:
        return text.Get(blank::MoneyKey{key, Money()});
    case tValueKind::Lines:
        return text.Get(blank::LinesKey{key});
    case tValueKind::NameValues:
        return tInfoValues::FromLines(text.GetItems(blank::ListKey{key}));
    }
    // Reached by a kind that has no case above. The value is then the integer 0, which StoreValue
    // would refuse with an exception for a member of another type, so a new kind needs its case
    // here and in WriteField.
    return {};
}

void StoreValue(tCustomMTF5& blank, const tFieldMember& member, FieldValue value) {
    std::visit(
        [&](auto pointer) {
            auto& target = blank.*pointer;
            using Target = std::decay_t<decltype(target)>;
            // Bytes arrive as integers and are narrowed; any other member needs exactly its own
            // type in the variant, or std::get throws. Texts and lists are moved in, which is why
            // the value is taken by value.
            if constexpr (std::is_same_v<Target, std::uint8_t>)
                target = static_cast<std::uint8_t>(std::get<std::int32_t>(value));
            else
                target = std::get<Target>(std::move(value));
        },
        member);
}

} // namespace

// Through the getters where the table names one: the zone and currency are
// the host's and the directories' when the blank has them.
void tCustomMTF5::WriteKeys(KeyValueWriter& text) {
    tRMTBlank::WriteKeys(text);
    // One holder serves all rows. That works because a row is written before the next one refills
    // it and invalidates the view.
    tSaved saved;
    for (const tCallOrderField& field : Fields())
        if (ValueToWrite(*this, field, saved)) WriteField(text, field, saved.Value);
}

// Into the members, never through the setters, as the base blank reads.
// Every row is read, so a text without Notes, InfoHtml or InfoValues leaves
// them empty.
void tCustomMTF5::ReadKeys(const KeyValueText& text) {
    // The base blank reads its keys first, in the same order as WriteKeys writes them.
    tRMTBlank::ReadKeys(text);
    for (const tCallOrderField& field : Fields()) {
        // The older key is used when the text has no line at all for the present key. If that line
        // exists, it wins even when its value is empty, so a text holding both keys follows the
        // present one.
        const bool older = !field.OlderKey.empty() && !text.HasLine(field.Key);
        StoreValue(*this, field.Field, ReadValue(text, field, older ? field.OlderKey : field.Key));
    }
}

bool tCustomMTF5::SaveToBuffer(std::span<char> area, std::int32_t& length, std::int32_t& result) {
    // The result code is 0 in every case; whether the text was stored is told by the return value,
    // and its size by length, both of which come from TextToBuffer.
    result = 0;
    return blank::TextToBuffer(WrittenKeys().Text(), area, length);
}

// A text that cannot be read (an impossible history hour, a text beyond the
// length the module reads) fails the load by its exception; everything else
// reads with the keys' defaults.
bool tCustomMTF5::LoadFromBuffer(const char* data, std::int32_t length) {
    // When the buffer yields no text the blank stays as it was and the answer is still true, so a
    // caller cannot tell from it whether anything was loaded.
    if (const auto text = blank::TextFromBuffer(data, length)) LoadFromText(*text);
    return true;
}

namespace {

// Side B of a closed order: the number as dialled, shown as place and
// local number when it is the prefix and the place's code followed by it.
std::string DialledSideB(tCustomMTF5& blank) {
    const std::string number = blank.GetNumberB();
    const std::string code = blank.GetDestCode();
    if (code.empty()) return number;
    const std::string lead = plugin::LongDistancePrefix() + code;
    // The comparison is with the prefix and code together. With a prefix of 8, a code of 495 and
    // the place Moscow, 84951234567 becomes "Moscow (1234567)". A number that starts otherwise,
    // say a special number of the place, is shown whole.
    if (!std::string_view(number).starts_with(lead)) return number;
    return format("%s (%s)", blank.GetDestPlace(), number.substr(lead.size()));
}

std::string Describe(const blank::tRMTBlankClass& blankClass, tCustomMTF5& blank) {
    const std::int32_t status = blank.GetStatus();
    // An archived or annulled order is described by the numbers it was really connected with, any
    // other by the numbers ordered. A closed order that never got a number falls back to the
    // ordered phone, for each side separately.
    const bool closed = status == blank::stArchived || status == blank::stAnnulled;
    std::string sideA = blank.GetNumberA();
    if (!closed || sideA.empty()) sideA = FirstItem(blank.GetLocPhones());
    const std::string sideB = closed && !blank.GetNumberB().empty()
                                  ? DialledSideB(blank)
                                  : format("%s (%s)", blank.GetDestPlace(), FirstItem(blank.GetDestPhones()));
    // Side A is padded to eight characters so that the arrows line up in a list; a longer number
    // is not cut but pushes the rest to the right. The whole line is padded to 40 in the same way
    // before the type.
    const std::string line = format("%-8s -> %s", sideA, sideB);
    const std::string typeName = blankClass.GetTypeName();
    const std::int32_t category = blank.GetCategType();
    const StringList& categories = CategoryNames();
    // Category 0 means that no name is shown, although the list has an item there. Testing for a
    // positive value first also keeps a negative one from turning into a huge index in the cast. A
    // category beyond the list is not an error: the prior service, if any, takes its place after
    // the type name.
    if (category > 0 && static_cast<std::size_t>(category) < categories.count())
        return format("%-40s |%s-%s", line, typeName, categories[static_cast<std::size_t>(category)]);
    if (!blank.GetPriorService().empty())
        return format("%-40s |%s-%s", line, typeName, blank.GetPriorService());
    return format("%-40s |%s", line, typeName);
}

} // namespace

// Read into a scratch blank of this very class, which nothing registers and
// which goes when the description is made.
std::string tCustomMTF5Class::DescribeBlankText(const char* data, std::int32_t length) const {
    // A text that cannot be read gives an empty description, so one bad order does not break a
    // listing. LoadFromBuffer, by contrast, lets the same exceptions through to its caller.
    try {
        const auto text = blank::TextFromBuffer(data, length);
        if (!text) return {};
        const auto object = Create(0, 0, -1, -1);
        // The scratch pointer is borrowed from object, which must stay in scope until Describe has
        // returned. The cast is needed to reach this class's own loading and getters; another type
        // gives an empty description.
        auto* scratch = dynamic_cast<tCustomMTF5*>(object.get());
        if (!scratch) return {};
        scratch->LoadFromText(*text);
        return Describe(*this, *scratch);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace kv::callorder

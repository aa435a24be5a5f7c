// What the credit enquiry shows and prints: its print macros with their help,
// the information panel's values of the paying account and the panel's
// default template.
#include "blank/macro_format.h"
#include "blank/macro_help.h"
#include "credit/credit_enquiry_blank.h"
#include "rtl/cp1251.h"
#include "rtl/format.h"
#include "rtl/text.h"

#include <array>
#include <optional>
#include <utility>

namespace kv::credit {

using namespace kv::literals;

namespace {

constexpr std::array kMacroHelp = {
    blank::tMacroHelpLine{"%CLIPHONE", "Телефон оплачивающего абонента"_w},
};
// Shown by ANUMBER_STATUS when the look-up cache holds no entry for the paying number.
constexpr std::string_view kUnknownNumber = "???";

// The format is applied through an optional result, so a format that does not fit a text value
// yields an empty string instead of an exception.
std::string FormatText(std::string_view format, std::string_view value) {
    return kv::tryFormat(blank::FormatOr(format, blank::kTextFormat), value).value_or(std::string());
}

// The session's text a panel value of that name shows; none for a name that
// is not one of them.
std::optional<std::string_view> SessionText(const tCreditBlankTarSession& session, std::string_view macro) {
    const tPhoneInstallPlace& place = session.GetInstallPlace();
    // The table holds addresses of the session's own strings, so the view returned outlives this
    // local array but not a change to the session. GetInfoValue formats it at once and keeps
    // nothing.
    const std::array<std::pair<std::string_view, const std::string*>, 8> texts{{
        {"ACCOUNT_ID", &session.GetAccountId()},
        {"ACCOUNT_FIO", &session.GetAccountFio()},
        {"ACCOUNT_INFO", &session.GetAccountInfo()},
        {"GTS_CITY", &place.City},
        {"GTS_STREET", &place.Street},
        {"GTS_HOUSE", &place.House},
        {"GTS_FLAT", &place.Flat},
        {"GTS_INFO", &place.Info},
    }};
    // The names are stored in upper case and compared exactly, so the caller must fold the macro
    // first.
    for (const auto& [name, text] : texts)
        if (name == macro) return *text;
    // No value differs from an empty text: an empty text ends the search in GetInfoValue, no value
    // lets it try its other names.
    return std::nullopt;
}

} // namespace

// Every macro of another template is empty: the credit enquiry prints only
// on its own.
std::string tCreditSpravkaMTF::ExpandMacro(std::int32_t templateId, std::string_view name,
                                           const ByteView* valueRecord,
                                           std::optional<std::string_view> format) {
    if (templateId != BlankClass().PrintTemplateId()) return {};
    const std::string macro = cp1251::upperCase(name);
    if (macro == "CLIPHONE" || macro == "CLIPSW") {
        const std::string value = macro == "CLIPHONE" ? GetCliPhone() : GetCliPsw();
        const std::string text = FormatText(format.value_or(std::string_view()), value);
        // The same formatted text goes out twice, in the value record and as the result, so both
        // must come from one string.
        blank::SetMacroValue(valueRecord, blank::mvText, text.data(), text.size());
        return text;
    }
    // The base gets the name and the optional format as they came, not the folded copy.
    return tSpravkaMTF::ExpandMacro(templateId, name, valueRecord, format);
}

// Uses the same template test as ExpandMacro, so the extra line is offered just where the macro is
// expanded. The base's help stays in front of it.
std::string tCreditSpravkaMTFClass::GetMacroHelp(std::int32_t templateId) const {
    std::string help = tSpravkaMTFClass::GetMacroHelp(templateId);
    if (templateId != PrintTemplateId()) return help;
    blank::AppendMacroHelp(help, kMacroHelp, kMacroHelpNameWidth);
    return help;
}

// Tries the session's texts first, then the two names worked out here, then the base. Without a
// credit session the account texts fall through to the base, while ACCOUNT_GROUP is answered with
// an empty text.
std::string tCreditSpravkaMTF::GetInfoValue(std::string_view name, std::string_view format) {
    const std::string macro = cp1251::upperCase(name);
    const tCreditBlankTarSession* session = GetCreditSession();
    if (session)
        if (const auto text = SessionText(*session, macro)) return FormatText(format, *text);
    if (macro == "ACCOUNT_GROUP") {
        const auto account = session ? session->GetAccount() : std::nullopt;
        if (!account) return {};
        const StringList& groups = session->GetGroups();
        // The account carries only a group id; the list pairs ids with names. An id the list does
        // not hold shows as empty.
        const auto index = groups.indexOfInteger(account->GroupId);
        return index ? FormatText(format, groups[*index]) : std::string();
    }
    if (macro == "ANUMBER_STATUS") {
        // The key is the paying number as the blank holds it, not its translated form.
        const auto index = LookupCache.indexOfName(GetCliPhone());
        if (!index) return std::string(kUnknownNumber);
        const std::string value(LookupCache.valueFromIndex(*index));
        if (!trimBlanks(value).empty()) return value;
        return kv::tryFormat("\?\?\? (%d)",
                             static_cast<std::int32_t>(LookupCache.integer(*index).value_or(0)))
            .value_or(std::string());
    }
    return tSpravkaMTF::GetInfoValue(name, format);
}

// Names in mixed case work because GetInfoValue folds them: Account_FIO finds ACCOUNT_FIO.
// Account_Status, Account_Type, Account_Summ and Account_Currency have no case of their own there
// and go on to the base.
std::string tCreditSpravkaMTF::GetDefaultInfoTemplate() {
    return std::string(
        "<body scroll=\"no\" color=\"#000\" bgcolor=\"#FFFFC0\" topmargin=\"3\" leftmargin=\"5\" "
        "rightmargin=\"0\" bottommargin=\"0\"><font face=\"serif,tahoma,helvetica,times\">%Account_Status "
        "Тип:%Account_Type На счете:%Account_Summ(%Account_Currency[]) <br>Счет №: %Account_ID "
        "Группа:%Account_Group<br>%Account_Info<br>Владелец: %Account_FIO <br>%GTS_City, %GTS_Street "
        "д.%GTS_House кв.%GTS_Flat <br>%GTS_Info <br></font></body>"_w);
}

} // namespace kv::credit

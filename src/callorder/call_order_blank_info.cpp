// The information panel beside a call order: where its HTML template comes
// from, how the template's account macros are found and filled, and the
// panel text the blank keeps.
#include "blank/blank_form.h"
#include "blank/blank_tar_session.h"
#include "blank/macro_format.h"
#include "callorder/call_order_blank.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "rtl/float_format.h"
#include "rtl/format.h"
#include "rtl/text.h"

#include <algorithm>
#include <array>

namespace kv::callorder {

using namespace kv::literals;
using blank::FormatOr;
using blank::kTextFormat;

namespace {

// The longest module path the template is looked for beside.
constexpr std::size_t kMaxModulePath = 520;
constexpr std::string_view kTemplateExtension = ".nfo";
constexpr std::string_view kTemplateType = "template_html";

constexpr std::string_view kAmountFormat = "0.00";
constexpr std::string_view kLastServiceTimeFormat = "DD.MM.YYYY в HH:NN"_w;
constexpr std::string_view kLastServiceTypeFormat = "%1:s";
constexpr std::string_view kNoLastService = "---";
// A last service this many days old or older is not shown.
constexpr double kLastServiceDays = 3650;

constexpr std::int32_t kAutomaticService = 11;
constexpr std::int32_t kOrderService = 12;

// ASCII letters only, whatever the locale: a Cyrillic letter directly after a macro name ends the
// name.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

std::string InfoTemplateFromFile(const std::string& path) {
    const std::optional<std::string> content = platform::readFile(path);
    if (!content) return {};
    StringList lines;
    lines.setText(*content);
    return lines.text();
}

// The resource is named after the template file with dots turned into underscores, so a name
// ending in "x.nfo" is looked up ending in "x_nfo". The screen width picks the resource type, not
// the name.
std::string InfoTemplateFromResource(const std::string& templatePath, int screenWidth) {
    std::string name = templatePath.substr(platform::extractFileDir(templatePath).size());
    std::ranges::replace(name, '.', '_');
    const auto bytes = platform::findResource(name, InfoTemplateType(screenWidth));
    return bytes ? std::string(*bytes) : std::string();
}

// The template beside a module of that path; empty when there is none or it
// cannot be read.
std::string LoadInfoTemplateFor(const std::string& modulePath, int screenWidth) {
    if (modulePath.empty() || modulePath.size() > kMaxModulePath) return {};
    const std::string templatePath = platform::changeFileExt(modulePath, kTemplateExtension);
    // A template file that exists wins outright: if it turns out empty or unreadable, the resource
    // is not tried, and the caller ends up with the default template.
    if (platform::fileExists(templatePath)) return InfoTemplateFromFile(templatePath);
    return InfoTemplateFromResource(templatePath, screenWidth);
}

std::string AmountText(std::string_view format, Money amount) {
    return formatFloat(FormatOr(format, kAmountFormat), amount);
}

} // namespace

// Each limit belongs to the wider type: 1023 gives "_800", 1024 and 1279 give "_1024", 1280 gives
// "_1280".
std::string InfoTemplateType(int screenWidth) {
    std::string type(kTemplateType);
    if (screenWidth < 1024) return type + "_800";
    if (screenWidth < 1280) return type + "_1024";
    return type + "_1280";
}

// Failures never leave this function as exceptions derived from std::exception; they become an
// empty string, which LoadInfoTemplate takes as the cue for the built-in page. A template of
// blanks counts as empty too, but a usable one is returned untrimmed.
std::string ReadInfoTemplate(const std::string& modulePath, int screenWidth) {
    std::string text;
    try {
        text = LoadInfoTemplateFor(modulePath, screenWidth);
    } catch (const std::exception&) {
        return {};
    }
    return trimBlanks(text).empty() ? std::string() : text;
}

std::string tCustomMTF5::LoadInfoTemplate() {
    std::string text = ReadInfoTemplate(platform::moduleFilePath(), platform::screenMetrics().width);
    return text.empty() ? GetDefaultInfoTemplate() : text;
}

// Loaded on first use and then kept for the life of the order. The default page is never empty, so
// the emptiness test cannot cause repeated loading.
const std::string& tCustomMTF5::GetInfoTemplate() {
    if (InfoTemplate.empty()) InfoTemplate = LoadInfoTemplate();
    return InfoTemplate;
}

std::string tCustomMTF5::GetDefaultInfoTemplate() {
    return std::string(
        "<body scroll=\"no\" color=\"#000\" bgcolor=\"#FFFFC0\" "
        "style=\"scrollbar-3dlight-color:#FFFFC0;scrollbar-arrow-color:#FFFFC0;scrollbar-base-color:#FFFFC0;"
        "scrollbar-darkshadow-color:#FFFFC0;scrollbar-face-color:#FFFFC0;scrollbar-highlight-color:#FFFFC0;"
        "scrollbar-shadow-color:#FFFFC0;\"  topmargin=\"3\" leftmargin=\"5\" rightmargin=\"0\" "
        "bottommargin=\"0\"><b>%Account_Status</b> Cчет:<b>%Account_Type</b> На "
        "счете:<b><i>%Account_Summ</i></b>"
        "(%Account_Currency)</body>"_w);
}

// Finds the first percent sign and the macro after it. Position is one-based, so 0 can mean
// "none", and Length counts the characters after the sign. In "a %Sum[0.0] b" the sign is at index
// 2: Position is 3, Name "Sum", Format "0.0" and Length 8, so the text after the macro starts at 3
// + 8 = 11.
tInfoMacro FindInfoMacro(std::string_view text) {
    tInfoMacro macro;
    const std::size_t percent = text.find('%');
    if (percent == std::string_view::npos) return macro;
    macro.Position = percent + 1;
    std::size_t end = percent + 1;
    // A sign with no letter behind it is still reported, with an empty name and Length 0, so that
    // the expanding loop can step past it and go on.
    if (end >= text.size() || !IsLetter(text[end])) return macro;
    while (end < text.size() && IsNameChar(text[end]))
        ++end;
    macro.Name = text.substr(percent + 1, end - percent - 1);
    if (end < text.size() && text[end] == '[') {
        const std::size_t close = text.find(']', end + 1);
        // Without a closing bracket the rest of the text is taken as the format, and nothing after
        // the macro is left to expand.
        if (close == std::string_view::npos) {
            macro.Format = text.substr(end + 1);
            end = text.size();
        } else {
            macro.Format = text.substr(end + 1, close - end - 1);
            end = close + 1;
        }
    }
    macro.Length = end - percent - 1;
    return macro;
}

namespace {

// A value as the page's text: the account's names and notes come from the
// office and from stored orders, and a "<" or "&" in them must show as
// written instead of changing the page round it.
void AppendHtmlText(std::string& page, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            page += "&amp;";
            break;
        case '<':
            page += "&lt;";
            break;
        case '>':
            page += "&gt;";
            break;
        case '"':
            page += "&quot;";
            break;
        default:
            page += c;
        }
    }
}

// The template, which is HTML, with each macro replaced by what `value`
// answers for it, as text: the macro's format included, for it shapes a value.
template <class Value>
std::string ExpandInfoTemplate(std::string_view rest, Value&& value) {
    // The loop ends because each pass removes at least the percent sign from the rest. Values go
    // straight to the result and are not scanned again, so a percent sign inside an account's text
    // cannot start another macro.
    std::string result;
    for (tInfoMacro macro = FindInfoMacro(rest); macro.Position > 0; macro = FindInfoMacro(rest)) {
        result += rest.substr(0, macro.Position - 1);
        AppendHtmlText(result, value(macro));
        rest.remove_prefix(std::min(rest.size(), macro.Position + macro.Length));
    }
    result += rest;
    return result;
}

} // namespace

std::string tCustomMTF5::BuildInfoText() {
    const auto keepAlive = KeepAlive();
    // Old values go first, so a failed query leaves neither page nor values, and GetInfoText then
    // shows the template with its macros blank.
    InfoValues.Clear();
    ByteRecord record(blank::AccountRecord::kSize);
    const ByteView account = record.view();
    if (!TarSession || !TarSession->QueryAccount(&account)) {
        InfoHtml.clear();
        return {};
    }
    // The currency is settled before the template is expanded, because GetInfoValue reads it back
    // for ACCOUNT_CURRENCY. The name is cleared first: an id missing from the list must not keep
    // the name of the previous currency.
    CurrencyId = account.get<std::int32_t>(blank::AccountRecord::kCurrencyId);
    CurrencyName.clear();
    if (Currencies)
        if (const auto index = Currencies->indexOfInteger(CurrencyId)) CurrencyName = (*Currencies)[*index];

    // A macro that throws becomes an empty value by itself, and the rest of the panel is still
    // built.
    InfoHtml = ExpandInfoTemplate(GetInfoTemplate(), [this](const tInfoMacro& macro) {
        std::string value;
        try {
            value = GetInfoValue(macro.Name, macro.Format);
        } catch (const std::exception&) {
            value.clear();
        }
        // Kept unescaped and under the name as the template spells it, which is how GetInfoText
        // asks for it; escaping is done anew at each expansion. If a template uses one name with
        // two formats, both are stored under that same name.
        if (!value.empty()) InfoValues.SetValue(macro.Name, value);
        return value;
    });
    return InfoHtml;
}

// Names match without regard to case, and an unknown one gives an empty string. Status and
// currency are answered from the order itself, so they work without session account data; the
// macros further down need the session's account and stay empty without it.
std::string tCustomMTF5::GetInfoValue(std::string_view name, std::string_view format) {
    const std::string macro = cp1251::upperCase(name);
    const auto formatted = [](std::optional<std::string> text) {
        return text ? std::move(*text) : std::string();
    };
    if (macro == "ACCOUNT_STATUS") {
        const std::int32_t state = GetAccountState();
        if (state == blank::asActive)
            return formatted(kv::tryFormat(FormatOr(format, kTextFormat), "АКТИВЕН"_w));
        if (state == blank::asViewOnly)
            return formatted(kv::tryFormat(FormatOr(format, kTextFormat), "ПРОСМОТР"_w));
        return {};
    }
    if (macro == "ACCOUNT_CURRENCY")
        return formatted(kv::tryFormat(FormatOr(format, kTextFormat), GetCurrencyName(), GetCurrencyId()));
    const std::optional<blank::tAccountInfo> known =
        TarSession ? TarSession->GetAccount() : std::optional<blank::tAccountInfo>();
    if (!known) return {};
    // A copy of its own: GCC's optimiser cannot follow the optional's flag
    // through every branch below and warns of fields never set.
    const blank::tAccountInfo info = *known;
    const blank::tAccountInfo* account = &info;
    if (macro == "ACCOUNT_TYPE") {
        static constexpr std::array kTypeNames = {"ДЕБЕТ"_w, "КРЕДИТ"_w, "БЕЗЛИМИТ"_w};
        const std::int32_t type = account->AccountType;
        if (type < 0 || type >= static_cast<std::int32_t>(kTypeNames.size()))
            return formatted(kv::tryFormat("\?\?\?(%2d)", type));
        return formatted(
            kv::tryFormat(FormatOr(format, kTextFormat), kTypeNames[static_cast<std::size_t>(type)]));
    }
    if (macro == "ACCOUNT_SUMM") return AmountText(format, account->Balance);

    const bool isLastService = macro == "LASTSERV_TIME" || macro == "LASTSERV_TYPE" ||
                               macro == "LASTSERV_PAY" || macro == "LASTSERV_CURR";
    if (!isLastService) return {};
    // All four last-service macros share this test, made before any format is applied, so the
    // dashes appear whatever format the template gives. Times are counted in days: a service
    // exactly 3650 days old is already hidden.
    if (!account->HasLastService || account->LastServiceTime <= platform::now() - kLastServiceDays)
        return std::string(kNoLastService);
    if (macro == "LASTSERV_TIME") {
        return tryFormatDateTime(FormatOr(format, kLastServiceTimeFormat), account->LastServiceTime)
            .value_or(std::string());
    }
    // The format receives two case forms of the word and then the type number, so a template can
    // choose the form that fits its sentence. Other types use a fixed text with the number.
    if (macro == "LASTSERV_TYPE") {
        const std::int32_t type = account->LastServiceType;
        if (type == kAutomaticService)
            return formatted(kv::tryFormat(FormatOr(format, kLastServiceTypeFormat), "автоматика"_w,
                                           "автоматике"_w, type));
        if (type == kOrderService)
            return formatted(
                kv::tryFormat(FormatOr(format, kLastServiceTypeFormat), "заказа"_w, "заказу"_w, type));
        return formatted(kv::tryFormat("тип услуги №%d"_w, type));
    }
    if (macro == "LASTSERV_PAY") return AmountText(format, account->LastServicePaid);
    // An id missing from the list leaves the name empty, but the id is still passed as the second
    // argument for formats that print it.
    std::string currency;
    if (Currencies)
        if (const auto index = Currencies->indexOfInteger(account->LastServiceCurrency))
            currency = (*Currencies)[*index];
    return formatted(kv::tryFormat(FormatOr(format, kTextFormat), currency, account->LastServiceCurrency));
}

// With a host the base class answers. Without one, the page built earlier is returned if there is
// one; otherwise the template is filled again from InfoValues, without asking the session.
std::string tCustomMTF5::GetInfoText() {
    if (HostHandle != 0) return tRMTBlank::GetInfoText();
    if (!InfoHtml.empty()) return InfoHtml;
    return ExpandInfoTemplate(GetInfoTemplate(), [this](const tInfoMacro& macro) {
        return macro.Name.empty() ? std::string() : std::string(InfoValues.Value(macro.Name));
    });
}

// The text goes to the base class in every case, and the form is touched only while it is shown.
void tCustomMTF5::SetInfoText(std::string_view text) {
    tRMTBlank::SetInfoText(text);
    if (IsShown()) GetForm()->ShowInfoText(text);
}

} // namespace kv::callorder

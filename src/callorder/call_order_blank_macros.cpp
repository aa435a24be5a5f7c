// The call order's print macros: the value of each macro a print template
// asks for, and the help lines that list them.
#include "blank/macro_format.h"
#include "blank/macro_help.h"
#include "callorder/call_order_blank.h"
#include "callorder/call_order_fields.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "rtl/format.h"

#include <array>
#include <optional>

namespace kv::callorder {

using namespace kv::literals;
using blank::FormatOr;
using blank::kTextFormat;
using blank::tMacroHelpLine;

namespace {

constexpr std::string_view kMoneyFormat = "%m %s";
// A quoted caption, then the date and time: the first pass fills the date
// and time and keeps the caption's own specifiers for the second.
constexpr std::string_view kShortTalkFormat = "\"Разговор %4d:%2.2dс. \"DD\".\"MM\".\"YYYY HH\":\"NN"_w;
constexpr std::array kMacroHelp = {
    tMacroHelpLine{"%DESTPLACE", "Название вызываемого пункта"_w},
    tMacroHelpLine{"%DESTCODE", "Код вызываемого пункта"_w},
    tMacroHelpLine{"%DESTPHONES", "Телефоны в вызываемом пункте"_w},
    tMacroHelpLine{"%DESTNAME", "Фамилия вызываемого абонента"_w},
    tMacroHelpLine{"%DESTADDRESS", "Адрес вызываемого абонента"_w},
    tMacroHelpLine{"%INPUTZONE", "Название входной зоны"_w},
    tMacroHelpLine{"%CNCTTOPHONES", "Телефоны вызывающего абонента"_w},
    tMacroHelpLine{"%CNCTTONAME", "Фамилия вызывающего абонента"_w},
    tMacroHelpLine{"%ZAKDUR", "Заказанная продолжительность разговора (сек.)"_w},
    tMacroHelpLine{"%SERVICES", "Список заказанных услуг"_w},
    tMacroHelpLine{"%SERVNOTES", "Список выставленных служебных отметок"_w},
    tMacroHelpLine{"%MESSAGE", "Текстовое сообщение"_w},
    tMacroHelpLine{"%SHORTTALKINFO", "Краткая информация о состоявшемся разговоре"_w},
    tMacroHelpLine{"%ALLSUMM", "Стоимость заказа"_w},
    tMacroHelpLine{"%ACCOUNTCURR", "Наименование валюты лицевого счета"_w},
};

// The text field whose print macro is `macro` and whose value is the field
// as it stands; none for a macro with a value of its own, and for a name
// that is no macro (fields without a macro have an empty one).
const std::string tCustomMTF5::*PlainFieldOf(std::string_view macro) {
    for (const tCallOrderField& field : tCustomMTF5::Fields()) {
        if (field.Macro.empty() || field.Macro != macro) continue;
        if (const auto* member = std::get_if<std::string tCustomMTF5::*>(&field.Field)) return *member;
    }
    return nullptr;
}

// The text of a macro goes to the value record as text; a text that could
// not be made (a bad format from the template) is the empty value.
std::string AsText(const ByteView* record, std::optional<std::string> text) {
    if (!text) text.emplace();
    blank::SetMacroValue(record, blank::mvText, text->data(), text->size());
    return std::move(*text);
}

std::optional<std::string> ShortTalkInfo(std::string_view format, double start, std::int32_t seconds) {
    const std::optional<std::string> dated = tryFormatDateTime(format, start);
    if (!dated) return std::nullopt;
    return kv::tryFormat(*dated, seconds / kSecondsPerMinute, seconds % kSecondsPerMinute);
}

} // namespace

std::string tCustomMTF5::ExpandMacro(std::int32_t templateId, std::string_view name,
                                     const ByteView* valueRecord, std::optional<std::string_view> format) {
    const std::string macro = cp1251::upperCase(name);

    if (macro == "DESTPLACE")
        return AsText(valueRecord, kv::tryFormat(FormatOr(format, kTextFormat), DestPlace, DestCode));
    if (macro == "DESTCODE")
        return AsText(valueRecord, kv::tryFormat(FormatOr(format, kTextFormat), DestCode, DestPlace));
    if (macro == "INPUTZONE")
        return AsText(valueRecord,
                      kv::tryFormat(FormatOr(format, kTextFormat), GetInputZoneName(), GetInputZoneId()));
    if (macro == "ACCOUNTCURR")
        return AsText(valueRecord,
                      kv::tryFormat(FormatOr(format, kTextFormat), GetCurrencyName(), GetCurrencyId()));
    if (macro == "MESSAGE") return AsText(valueRecord, Notes);
    if (macro == "SHORTTALKINFO") {
        if (TalkDuration < 1) return AsText(valueRecord, std::string());
        return AsText(valueRecord,
                      ShortTalkInfo(FormatOr(format, kShortTalkFormat), TalkStart, TalkDuration));
    }
    if (macro == "ALLSUMM") {
        if (FullSumm < Money()) return AsText(valueRecord, std::string());
        auto text =
            kv::tryFormat(FormatOr(format, kMoneyFormat), FullSumm, GetCurrencyName(), GetCurrencyId());
        if (!text) return AsText(valueRecord, std::nullopt);
        const std::int64_t units = FullSumm.units();
        blank::SetMacroValue(valueRecord, blank::mvMoney, &units, sizeof units);
        return std::move(*text);
    }
    if (const auto member = PlainFieldOf(macro))
        return AsText(valueRecord, kv::tryFormat(FormatOr(format, kTextFormat), this->*member));
    return tRMTBlank::ExpandMacro(templateId, name, valueRecord, format);
}

std::string tCustomMTF5Class::GetMacroHelp(std::int32_t templateId) const {
    std::string text = tRMTBlankClass::GetMacroHelp(templateId);
    blank::AppendMacroHelp(text, kMacroHelp, kMacroHelpNameWidth);
    return text;
}

} // namespace kv::callorder

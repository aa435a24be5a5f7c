// Print macros and templates of the base blank: the typed value of each macro
// the host's print engine asks for, the help that lists them, and the default
// print template.
#include "blank/macro_format.h"
#include "blank/macro_help.h"
#include "blank/rmt_blank.h"
#include "platform/clock.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "rtl/format.h"
#include "rtl/text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

namespace kv::blank {

using namespace kv::literals;

namespace {

constexpr std::string_view kIntegerFormat = "%d";
constexpr std::string_view kDateTimeFormat = "DD.MM.YYYY HH:NN";
constexpr std::string_view kHistoryDayFormat = "DD MMMM YYYY";
constexpr std::string_view kHistoryEntryFormat = "  HH:NN:SS ";
constexpr std::string_view kHistoryMacro = "HISTORY";

// The help column of a macro name, its percent sign included.
constexpr std::size_t kHelpNameWidth = 13;

constexpr std::array kBaseMacroHelp = {
    tMacroHelpLine{"%NORDER", "Номер заказа"_w},
    tMacroHelpLine{"%PAYMTYPE", "Тип бланка"_w},
    tMacroHelpLine{"%NOW", "Текущие дата и время"_w},
    tMacroHelpLine{"%ORDERTIME", "Время создания бланка"_w},
    tMacroHelpLine{"%PROCTIME", "Заказанное время разговора"_w},
    tMacroHelpLine{"%CLOSETIME", "Время закрытия бланка"_w},
    tMacroHelpLine{"%STATUS", "Статус заказа"_w},
    tMacroHelpLine{"%CUROPER", "ID оператора, работающего с бланком"_w},
    tMacroHelpLine{"%FIRSTOPER", "ID оператора, создавшего бланк"_w},
    tMacroHelpLine{"%LASTOPER", "ID последнего оператора, работавшего с бланком"_w},
    tMacroHelpLine{"%HISTORY", "История исполнения заказа"_w},
};

struct tStatusWord {
    std::int32_t Status;
    std::string_view Word;
};

constexpr std::array kStatusWords = {
    tStatusWord{stArchived, "Архивирован"_w},
    tStatusWord{stAnnulled, "Аннулирован"_w},
    tStatusWord{stPostponed, "Отложен"_w},
    tStatusWord{stInService, "На обслуживании"_w},
};

std::string_view StatusWord(std::int32_t status) {
    for (const tStatusWord& entry : kStatusWords)
        if (entry.Status == status) return entry.Word;
    return {};
}

// A macro that shows what one getter of the blank answers.
template <typename Value>
struct tGetterMacro {
    std::string_view Name;
    Value (tRMTBlank::*Get)();
};

// Macros that show one of the blank's times, empty while it is not set (not
// greater than 0).
using tTimeMacro = tGetterMacro<double>;
constexpr std::array kTimeMacros = {
    tTimeMacro{"ORDERTIME", &tRMTBlank::GetOrderTime},
    tTimeMacro{"PROCTIME", &tRMTBlank::GetProcTime},
    tTimeMacro{"CLOSETIME", &tRMTBlank::GetCloseTime},
};

// Macros that show an operator id, empty for none (negative).
using tOperatorMacro = tGetterMacro<std::int32_t>;
constexpr std::array kOperatorMacros = {
    tOperatorMacro{"CUROPER", &tRMTBlank::GetCurOper},
    tOperatorMacro{"FIRSTOPER", &tRMTBlank::GetFirstOper},
    tOperatorMacro{"LASTOPER", &tRMTBlank::GetLastOper},
};

template <class Table>
auto Find(const Table& table, std::string_view name) -> const typename Table::value_type* {
    const auto found = std::ranges::find(table, name, &Table::value_type::Name);
    return found == table.end() ? nullptr : &*found;
}

// The answer of one macro: its text, and the typed value written into the
// value record (when there is one). A text that could not be made (a bad
// format from the template, a value that cannot be shown) gives the empty
// value, so no format from data ever fails the host's print.
class tMacroAnswer {
public:
    explicit tMacroAnswer(const ByteView* record) : Record(record) {}

    std::string Empty() const {
        SetMacroValue(Record, mvText, nullptr, 0);
        return {};
    }

    template <class T>
    std::string Typed(std::optional<std::string> text, tMacroValueKind kind, const T& value) const {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!text) return Empty();
        SetMacroValue(Record, kind, &value, sizeof value);
        return std::move(*text);
    }

    std::string Text(std::optional<std::string> text, std::string_view value) const {
        if (!text) return Empty();
        SetMacroValue(Record, mvText, value.data(), value.size());
        return std::move(*text);
    }

    std::string DateTime(std::string_view format, double value) const {
        // A date-time the formatting cannot show (a host's answer out of
        // range) has no text, like a bad format.
        return Typed(tryFormatDateTime(format, value), mvDateTime, value);
    }

private:
    const ByteView* Record;
};

// One line per entry, "  HH:NN:SS text", under a line with the day whenever
// the day changes.
std::string HistoryText(const tBlankHistory& history) {
    std::string text;
    std::optional<DateParts> day;
    double time = 0;
    std::string entry;
    for (int i = 0; history.Get(i, time, entry); ++i) {
        const DateParts entryDay = decodeDate(time);
        if (entryDay != day) {
            appendDateTime(text, kHistoryDayFormat, time);
            text += kLineBreak;
            day = entryDay;
        }
        appendDateTime(text, kHistoryEntryFormat, time);
        text += entry;
        text += kLineBreak;
    }
    return text;
}

// "{\name}" padded with blanks before the brace to `width` characters.
std::string PrintField(std::string_view name, std::size_t width) {
    std::string field = "{\\";
    field += name;
    field.resize(std::max(field.size(), width - 1), ' ');
    field += '}';
    return field;
}

} // namespace

void SetMacroValue(const ByteView* record, tMacroValueKind kind, const void* data, std::size_t length) {
    using namespace plugin::TypedValueRecord;
    if (!record) return;
    record->put<std::uint8_t>(kKind, kind);
    // The host's room, but never past the area it gave.
    const std::size_t area = record->size() > kValue ? record->size() - kValue : 0;
    const std::size_t room = std::min<std::size_t>(record->get<std::uint16_t>(kCount), area);
    const std::size_t n = data ? std::min(room, length) : 0;
    record->copyFrom(kValue, data, n);
    record->put<std::uint16_t>(kCount, static_cast<std::uint16_t>(n));
}

std::string tRMTBlank::GetPrintTemplate() {
    std::string text("  Заказ № "_w);
    text += PrintField("Norder", 12);
    text += "  от {\\OrderTime,\"DD.MM.YYYY HH:NN\"}"_w;
    text += kLineBreak;
    text += kLineBreak;
    text += "  История: "_w;
    text += kLineBreak;
    text += std::string(10, ' ');
    text += PrintField("History", 48);
    return text;
}

// The template id does not matter to the base macros.
std::string tRMTBlank::ExpandMacro(std::int32_t, std::string_view name, const ByteView* valueRecord,
                                   std::optional<std::string_view> format) {
    const std::string macro = cp1251::upperCase(name);
    const tMacroAnswer answer(valueRecord);

    if (macro == "NORDER") {
        const std::int32_t number = GetOrderNo();
        return answer.Typed(kv::tryFormat(FormatOr(format, kIntegerFormat), number), mvInteger, number);
    }
    if (macro == "PAYMTYPE") {
        const char* typeName = BlankClass().GetTypeName();
        const std::string_view type = typeName ? typeName : "";
        return answer.Text(kv::tryFormat(FormatOr(format, kTextFormat), type), type);
    }
    if (macro == "NOW") return answer.DateTime(FormatOr(format, kDateTimeFormat), platform::now());
    if (const tTimeMacro* timeMacro = Find(kTimeMacros, macro)) {
        const double time = (this->*timeMacro->Get)();
        return time > 0 ? answer.DateTime(FormatOr(format, kDateTimeFormat), time) : answer.Empty();
    }
    if (macro == "ZAKDUR") {
        const std::int32_t seconds = GetOrderDuration();
        if (seconds < 0) return answer.Empty();
        return answer.Typed(
            kv::tryFormat(FormatOr(format, kIntegerFormat), seconds, seconds / kSecondsPerHour,
                          seconds % kSecondsPerHour / kSecondsPerMinute, seconds % kSecondsPerMinute),
            mvInteger, seconds);
    }
    if (macro == "STATUS") {
        const std::string_view word = StatusWord(GetStatus());
        return answer.Text(std::string(word), word);
    }
    if (const tOperatorMacro* operatorMacro = Find(kOperatorMacros, macro)) {
        const std::int32_t id = (this->*operatorMacro->Get)();
        if (id < 0) return answer.Empty();
        return answer.Typed(kv::tryFormat(FormatOr(format, kIntegerFormat), id), mvInteger, id);
    }
    if (IsTextOnlyMacro(macro)) return HistoryText(History);
    // The host keeps whatever it preset for a name the blank does not know.
    return {};
}

bool tRMTBlank::IsTextOnlyMacro(std::string_view name) { return cp1251::sameText(name, kHistoryMacro); }

std::int32_t tRMTBlankClass::GetTemplateIds(std::span<std::int32_t> ids) const {
    if (!ids.empty()) ids[0] = PrintTemplateId();
    return 1;
}

// The same list serves every template id.
std::string tRMTBlankClass::GetMacroHelp(std::int32_t) const {
    std::string text;
    AppendMacroHelp(text, kBaseMacroHelp, kHelpNameWidth);
    return text;
}

} // namespace kv::blank

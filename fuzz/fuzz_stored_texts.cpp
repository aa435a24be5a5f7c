// The readers of every text that comes from outside: stored blank texts and
// their lists, history, stamps, money, settings files, and the formats that
// templates carry.
#include "blank/blank_history.h"
#include "blank/key_value_text.h"
#include "credit/credit_enquiry_blank.h"
#include "fuzz_input.h"
#include "rtl/date_time.h"
#include "rtl/float_format.h"
#include "rtl/format.h"
#include "rtl/ini_file.h"
#include "rtl/money.h"
#include "rtl/string_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kv::fuzz::FuzzInput in(data, size);
    const std::string_view format = in.TakeText(256);
    const std::string_view text = in.Rest();

    kv::StringList lines;
    lines.setText(text);
    (void)lines.value("2");
    lines.setValue("H.Count", "3");
    kv::StringList items;
    items.setCommaText(text);
    kv::StringList again;
    again.setCommaText(items.commaText());
    if (again.count() != items.count()) __builtin_trap(); // comma text must read back what it wrote

    kv::blank::tBlankHistory history;
    try {
        history.FromCompact(lines);
        kv::StringList compact;
        history.ToCompact(compact);
    } catch (const kv::blank::HistoryLoadError&) {
    } catch (const kv::DateTimeError&) {
    }

    // A stored blank as the host hands it back: whatever loads saves again.
    const auto blank = std::static_pointer_cast<kv::blank::tRMTBlank>(
        kv::credit::tCreditSpravkaMTFClass::Class().Create(0, 0, -1, -1));
    try {
        blank->LoadFromText(text);
        (void)blank->SaveToText();
    } catch (const kv::blank::HistoryLoadError&) {
    }
    (void)kv::credit::tCreditSpravkaMTFClass::Class().DescribeBlankText(
        text.data(), static_cast<std::int32_t>(text.size()));
    const kv::blank::KeyValueText keys(text);
    (void)keys.Get(kv::blank::ListKey{"H"});

    (void)kv::tryStampToDateTime(text);
    (void)kv::parseMoneyText(text);
    const kv::IniFile ini(text);
    (void)ini.readString("Debug", "pt_Kolvane.dll", "");

    const double when = kv::encodeDate(2026, 12, 14) + kv::encodeTime(12, 30, 0, 0);
    (void)kv::formatDateTime(format, when);
    (void)kv::tryFormat(format, 125, "Разговор", 2.5, kv::Money::fromUnits(125000), -1);
    (void)kv::formatFloat(format, 12.5);
    return 0;
}

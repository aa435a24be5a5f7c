/*
 * Checks how a call order expands its % macros, both in the HTML panel about the payer's account
 * and in the fields a print template asks for. For the panel, a simulated host holds the account,
 * a session links the order to it, and BuildInfoText fills the template and keeps the values by
 * name. Once saved and loaded, those values can fill another template without the host. Further
 * tests follow the template's source: a ".nfo" file beside the module, a resource chosen by screen
 * width, or the class default. Print macros go through ExpandMacro, which returns the text and
 * also fills a byte record.
 */
#include "blank/blank_tar_session.h"
#include "blank/fake_form.h"
#include "blank/tariff_office.h"
#include "blank/time_points.h"
#include "callorder/call_order_blank.h"
#include "credit/credit_enquiry_blank.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "plugin/module_fixture.h"
#include "rtl/byte_view.h"
#include "rtl/cp1251.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using kv::Money;
using kv::callorder::FindInfoMacro;
using kv::callorder::tCustomMTF5;
using kv::callorder::tInfoMacro;
using kv::testing::At;
using namespace kv::literals;

namespace {

constexpr std::uint32_t kHostRef = 0x501;

// Makes SetState callable from the fixture, which puts the session straight into the state it
// needs.
class Session : public kv::blank::tBlankTarSession {
public:
    using tBlankTarSession::SetState;
    using tBlankTarSession::tBlankTarSession;
};

// A call order whose account is the office's, read through a session of its own.
class InfoOrder : public tCustomMTF5 {
public:
    // With hostRef 0 the order belongs to no host blank, and GetInfoText builds its text from the
    // kept values. With kHostRef it returns the text it was given.
    explicit InfoOrder(std::uint32_t hostRef = 0) : tCustomMTF5(hostRef, 0, 0x56, 0x1234) {}
    void UseSession(std::shared_ptr<kv::blank::tBlankTarSession> session) { TarSession = std::move(session); }
    void PutTemplate(std::string text) { InfoTemplate = std::move(text); }
    // Past the money check, which needs a host these tests do not have.
    void PutServices(std::string items) { Services = std::move(items); }
    void PutCurrency(std::string name, std::int32_t id) {
        kv::StringList currencies;
        currencies.add(std::move(name), id);
        Currencies = std::make_shared<const kv::StringList>(std::move(currencies));
    }
    void PutTalk(double start, std::int32_t seconds) {
        TalkStart = start;
        TalkDuration = seconds;
    }
};

class InfoPanel : public ::testing::Test {
protected:
    // The account is found through matching data: the blank carries the id of Link, from which the
    // session is made, and its NumberA equals the account's number. The balance of 125'000 units
    // reads as 12.50, so one whole unit of currency is 10'000. CurrencyId 3 gets its name from the
    // list given to PutCurrency.
    InfoPanel() {
        kv::host::Account account;
        account.Number = "4951234567";
        account.Balance = Money::fromUnits(125'000);
        account.CurrencyId = 3;
        account.Type = 1;
        Office().Tariff.Accounts.push_back(account);
        kv::host::Blank& b = Office().Blanks[kHostRef];
        b.TarSession = {Link.Id.Low, Link.Id.High};
        b.NumberA = "4951234567";
        TarSession->SetState(kv::blank::asViewOnly);
        Order->UseSession(TarSession);
        Order->PutCurrency("RUB", 3);
    }
    kv::host::Office& Office() { return S.Office(); }
    // Needs at least one account, so it must not be used after a test has cleared the list.
    kv::host::Account& Payer() { return Office().Tariff.Accounts.front(); }
    std::string Build(std::string_view text) {
        Order->PutTemplate(std::string(text));
        return Order->BuildInfoText();
    }

    kv::testing::SimulatedHost S;
    // Fixes the present at 15.12.2026 10:00, from which the age of the last service is counted.
    kv::platform::ScopedClockOverride Clock{At(2026, 12, 15, 10, 0, 0)};
    kv::testing::TarBlank Link{kHostRef};
    // Made from Link, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    std::shared_ptr<Session> TarSession = std::make_shared<Session>(Link);
    std::shared_ptr<InfoOrder> Order = std::make_shared<InfoOrder>();
};

TEST(InfoMacroScan, FindsNameFormatAndLength) {
    struct Case {
        std::string_view Text;
        std::size_t Position;
        std::string_view Name;
        std::string_view Format;
        std::size_t Length;
    };
    // Position counts from 1 and points at the percent sign; 0 means there is none. Length leaves
    // the sign out: Name_1[0.00] gives 6 + 6 = 12. A format without its closing bracket runs to
    // the end of the text. A percent sign with no name after it, or with a digit, is still
    // reported, but with length 0.
    for (const Case& c : std::vector<Case>{
             {"", 0, "", "", 0},
             {"no macro", 0, "", "", 0},
             {"x%Name_1[0.00]y", 2, "Name_1", "0.00", 12},
             {"%A1 rest", 1, "A1", "", 2},
             {"%Name[", 1, "Name", "", 5},
             {"%Name[abc", 1, "Name", "abc", 8},
             {"%Name[]", 1, "Name", "", 6},
             {"100%", 4, "", "", 0},
             {"%1x", 1, "", "", 0},
         }) {
        const tInfoMacro m = FindInfoMacro(c.Text);
        EXPECT_EQ(m.Position, c.Position) << c.Text;
        EXPECT_EQ(m.Name, c.Name) << c.Text;
        EXPECT_EQ(m.Format, c.Format) << c.Text;
        EXPECT_EQ(m.Length, c.Length) << c.Text;
    }
}

TEST_F(InfoPanel, FillsTheAccountMacrosAndKeepsTheirValuesByTheirWrittenName) {
    EXPECT_EQ(Build("Баланс: %Account_Summ"_w), "Баланс: 12.50"_w);
    EXPECT_EQ(Order->GetInfoValues().text(), "Account_Summ=12.50\r\n");
    EXPECT_EQ(Order->GetInfoHtml(), "Баланс: 12.50"_w);
    EXPECT_EQ(Order->GetCurrencyId(), 3);

    // Macro names ignore letter case, %1:d picks the second argument, here the currency id, and
    // both the lone percent sign and the unknown macro vanish from the text.
    EXPECT_EQ(Build("%Account_Summ[0.000] %account_currency %Account_Currency[%1:d] 100% %Unknown."),
              "12.500 RUB 3 100 .");
    // The angle brackets come from the format and are escaped as well, so the escaping is done
    // after formatting.
    EXPECT_EQ(Build("%Account_Status[<%s>] %Account_Type"), "&lt;ПРОСМОТР&gt; КРЕДИТ"_w);
    // A format that asks for what is not there gives the empty value, and
    // the expansion goes on.
    EXPECT_EQ(Build("[%Account_Type[%d]][%Account_Currency[%5:s]]%Account_Summ"), "[][]12.50");
    Payer().Type = 7;
    // An unlisted type shows its number and ignores the format: the exclamation mark is missing.
    // The question marks are escaped because two of them before a bracket form a trigraph in older
    // C++.
    EXPECT_EQ(Build("%Account_Type[%s!]"), "\?\?\?( 7)");
    // The unclosed format is taken as 0.0, which gives one decimal.
    EXPECT_EQ(Build("tail %Account_Summ[0.0"), "tail 12.5");
}

TEST_F(InfoPanel, LastServiceIsShownUntilItIsTenYearsOld) {
    Payer().HasLastService = true;
    Payer().LastServiceType = 12;
    Payer().LastServiceTime = At(2026, 12, 1, 9, 5, 0);
    Payer().LastServicePaid = Money::fromUnits(31'000);
    Payer().LastServiceCurrency = 3;
    // The type has two word forms: without a format the macro gives "заказу", while argument 0 is
    // "заказа". The 31'000 units paid read as 3.10.
    EXPECT_EQ(Build("%LastServ_Type|%LastServ_Type[%0:s]|%LastServ_Pay|%LastServ_Curr|%LastServ_Time"),
              "заказу|заказа|3.10|RUB|01.12.2026 в 09:05"_w);
    Payer().LastServiceType = 11;
    EXPECT_EQ(Build("%LastServ_Type"), "автоматике"_w);
    Payer().LastServiceType = 30;
    EXPECT_EQ(Build("%LastServ_Type[%s]"), "тип услуги №30"_w);

    // Times are counted in days, so ten years means 3650 days, and a service exactly that old is
    // already hidden.
    Payer().LastServiceTime = At(2026, 12, 15, 10, 0, 0) - 3650;
    EXPECT_EQ(Build("%LastServ_Time %LastServ_Pay"), "--- ---");
    // The recent date is put back so that the dashes below can come only from HasLastService being
    // false.
    Payer().LastServiceTime = At(2026, 12, 1, 9, 5, 0);
    Payer().HasLastService = false;
    EXPECT_EQ(Build("%LastServ_Type"), "---");
}

TEST_F(InfoPanel, WithoutAnAccountThePanelIsEmpty) {
    // Fills the panel first, so that the checks below show the old text and values being dropped
    // and not merely never set.
    Build("%Account_Summ");
    Office().Tariff.Accounts.clear();
    EXPECT_EQ(Build("Баланс: %Account_Summ"_w), "");
    EXPECT_EQ(Order->GetInfoHtml(), "");
    EXPECT_TRUE(Order->GetInfoValues().empty());
}

TEST_F(InfoPanel, WithoutTheHostThePanelIsTheStoredValues) {
    Build("A %Account_Summ B %Account_Status");
    auto stored = std::make_shared<InfoOrder>();
    stored->LoadFromText(Order->SaveToText());
    // This template differs from the one used before saving, so the result must come from the
    // loaded values and not from a saved text. A name without a value expands to nothing.
    stored->PutTemplate("[%Account_Summ|%Account_Status|%Missing]");
    EXPECT_EQ(stored->GetInfoText(), "[12.50|ПРОСМОТР|]"_w);

    // A blank the host shows keeps the text it was given.
    InfoOrder hosted(kHostRef);
    hosted.SetInfoText("given");
    EXPECT_EQ(hosted.GetInfoText(), "given");
}

TEST_F(InfoPanel, ValuesGoIntoThePageAsTextAndAreKeptAsWritten) {
    // The value already holds an entity on purpose: its ampersand is escaped again, giving
    // &amp;amp;, so that the page shows the value exactly as written. The tags of the template
    // itself stay markup.
    const std::string written = "<b>R&amp;\"B\"</b>";
    const std::string_view shown = "<i>&lt;b&gt;R&amp;amp;&quot;B&quot;&lt;/b&gt;</i>";
    Order->PutCurrency(written, 3);
    EXPECT_EQ(Build("<i>%Account_Currency</i>"), shown);
    // The kept value is the raw one. If the escaped form were kept, the stored order below would
    // escape it a second time.
    EXPECT_EQ(Order->GetInfoValues().value("Account_Currency"), written);

    // A stored order's values, read back without the host, are text again.
    auto stored = std::make_shared<InfoOrder>();
    stored->LoadFromText(Order->SaveToText());
    stored->PutTemplate("<i>%Account_Currency</i>");
    EXPECT_EQ(stored->GetInfoText(), shown);
}

TEST_F(InfoPanel, AShownBlankHandsItsPanelTextToTheForm) {
    kv::testing::ScopedModuleForm module;
    Order->SetInfoText("hidden");
    EXPECT_EQ(module.Form->Calls, "");
    ASSERT_TRUE(Order->ShowForm(0));
    // Drops whatever showing the form has logged, so that the log then holds the info call alone.
    module.Form->Calls.clear();
    Order->SetInfoText("<b>shown</b>");
    EXPECT_EQ(module.Form->Calls, "info:<b>shown</b>;");
    // The qualified call reads the text kept by the base; the order's own GetInfoText would build
    // one from the template, as this order has no host blank.
    EXPECT_EQ(Order->tRMTBlank::GetInfoText(), "<b>shown</b>");
}

TEST(InfoTemplate, ResourceTypeFollowsTheScreenWidth) {
    EXPECT_EQ(kv::callorder::InfoTemplateType(1000), "template_html_800");
    // The checks sit on both sides of the step at 1024, and 1279 still belongs to the middle
    // template.
    EXPECT_EQ(kv::callorder::InfoTemplateType(1023), "template_html_800");
    EXPECT_EQ(kv::callorder::InfoTemplateType(1024), "template_html_1024");
    EXPECT_EQ(kv::callorder::InfoTemplateType(1279), "template_html_1024");
    EXPECT_EQ(kv::callorder::InfoTemplateType(1366), "template_html_1280");
}

class InfoTemplateFiles : public ::testing::Test {
protected:
    // A folder of the test's own: the tests run as processes side by side,
    // where one fixture's address may well be another's.
    InfoTemplateFiles() {
        Folder = std::filesystem::temp_directory_path() /
                 ("kv_info_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(Folder);
    }
    ~InfoTemplateFiles() override { std::filesystem::remove_all(Folder); }
    // Gives a path only. No module file is created, as ReadInfoTemplate needs just the folder and
    // the name.
    std::string Module(std::string_view name) const { return (Folder / name).string(); }
    void Write(std::string_view name, std::string_view text) const {
        // Binary mode keeps line ends as written; text mode on Windows would turn \n into \r\n
        // before the reader could do so. The temporary stream closes at the end of the statement,
        // so the file is complete when it is read.
        std::ofstream(Folder / name, std::ios::binary) << text;
    }
    std::filesystem::path Folder;
};

TEST_F(InfoTemplateFiles, TheModulesOwnResourceServesEachWidth) {
    const std::string small = kv::callorder::ReadInfoTemplate(Module("pt_Kolvane.dll"), 1000);
    const std::string large = kv::callorder::ReadInfoTemplate(Module("pt_Kolvane.dll"), 1366);
    EXPECT_NE(small.find("font-size: 11px"), std::string::npos);
    EXPECT_NE(large.find("font-size: 14px"), std::string::npos);
    EXPECT_NE(small.find("charset=windows-1251"), std::string::npos);
    EXPECT_NE(small.find("%Account_Summ[0.000]"), std::string::npos);
    EXPECT_NE(small.find("Владелец:%Account_FIO"_w), std::string::npos);
    // Any extension, any letter case: the resource of the module's name.
    const std::string medium = kv::callorder::ReadInfoTemplate(Module("pt_Kolvane.so"), 1024);
    EXPECT_NE(medium.find("font-size: 14px"), std::string::npos);
    EXPECT_EQ(kv::callorder::ReadInfoTemplate(Module("PT_KOLVANE.DLL"), 1024), medium);
}

TEST_F(InfoTemplateFiles, AFileBesideTheModuleWinsAndABlankOneDoesNot) {
    // The bare \n and the missing last line end are deliberate: the template comes back with \r\n
    // after both lines.
    Write("pt_Kolvane.nfo", "<b>%Account_Summ</b>\n<i>x</i>");
    EXPECT_EQ(kv::callorder::ReadInfoTemplate(Module("pt_Kolvane.dll"), 1280),
              "<b>%Account_Summ</b>\r\n<i>x</i>\r\n");
    // A file of nothing but white space counts as no template, and no resource bears this name, so
    // the result is empty.
    Write("other.nfo", " \r\n\t ");
    EXPECT_EQ(kv::callorder::ReadInfoTemplate(Module("other.dll"), 1280), "");
    // Neither a file nor a resource of that name.
    EXPECT_EQ(kv::callorder::ReadInfoTemplate(Module("stranger.dll"), 1280), "");
    // A ".nfo" that cannot be read as a file.
    std::filesystem::create_directory(Folder / "folder.nfo");
    EXPECT_EQ(kv::callorder::ReadInfoTemplate(Module("folder.dll"), 1280), "");
    // A path far too long for a file name must also end in an empty text and not in an exception.
    EXPECT_EQ(kv::callorder::ReadInfoTemplate(std::string(600, 'x'), 1280), "");
}

// The test program has neither a ".nfo" file nor a template resource of its
// name: the blank falls back to the default of its own class.
TEST(InfoTemplate, WithoutFileOrResourceTheBlanksOwnDefaultServes) {
    class OwnDefault : public InfoOrder {
    public:
        std::string GetDefaultInfoTemplate() override { return "[%Account_Summ]"; }
    };
    OwnDefault order;
    EXPECT_EQ(order.GetInfoTemplate(), "[%Account_Summ]");
    // The order has no kept values, so the macro between the brackets expands to nothing.
    EXPECT_EQ(order.GetInfoText(), "[]");
    EXPECT_EQ(InfoOrder().GetInfoTemplate(), InfoOrder().GetDefaultInfoTemplate());
}

TEST(InfoTemplate, TheBuiltInTemplateShowsTwoDecimals) {
    const std::string text = InfoOrder().GetDefaultInfoTemplate();
    // A search from the end that may only match at position 0 is a test for the beginning of the
    // text.
    EXPECT_EQ(text.rfind("<body scroll=\"no\" color=\"#000\" bgcolor=\"#FFFFC0\"", 0), 0u);
    EXPECT_NE(text.find("#FFFFC0;\"  topmargin=\"3\""), std::string::npos);
    // The sum macro has no format here, so it falls back to two decimals, unlike the module's
    // resource, which asks for 0.000.
    EXPECT_NE(
        text.find(
            "</b> Cчет:<b>%Account_Type</b> На счете:<b><i>%Account_Summ</i></b>(%Account_Currency)</body>"_w),
        std::string::npos);
}

// Print macros: the order's fields through the caller's format.
class PrintMacros : public ::testing::Test {
protected:
    PrintMacros() {
        Order.SetDestPlace("MOSCOW");
        Order.SetDestCode("495");
        Order.SetDestPhones("1234567,7654321");
        Order.SetDestName("Ivanov");
        Order.SetNotes("line 1\r\nline 2");
        Order.PutServices("W1");
    }
    std::string Expand(std::string_view name, std::optional<std::string_view> format = std::nullopt) {
        Record.fill(0);
        // The record is a kind byte, a 16-bit count and the text. Before the call the count holds
        // the room for text, 43 - 1 - 2 = 40; afterwards it holds the length written, which
        // RecordText relies on.
        kv::ByteView(Record.data(), Record.size()).put<std::uint16_t>(1, 40);
        return Order.ExpandMacro(0, name, &View, format);
    }
    std::uint8_t Kind() const { return Record[0]; }
    std::string RecordText() const {
        std::uint16_t count = 0;
        // Copied bytewise because the count starts at offset 1 and is not aligned.
        std::memcpy(&count, Record.data() + 1, 2);
        return {reinterpret_cast<const char*>(Record.data()) + 3, count};
    }

    InfoOrder Order;
    std::array<std::uint8_t, 43> Record{};
    // Looks into Record, so what ExpandMacro writes through it is what Kind and RecordText read.
    kv::ByteView View{Record.data(), Record.size()};
};

TEST_F(PrintMacros, FieldsGoThroughTheFormat) {
    struct Case {
        std::string_view Name;
        std::optional<std::string_view> Format;
        std::string_view Text;
    };
    // Each macro orders its own arguments: DESTPLACE has the place first and the code second,
    // DESTCODE the reverse. A missing format and an empty one both give the plain value. MESSAGE
    // ignores its format, so %d does no harm there, while a format that cannot be met gives an
    // empty text that is still recorded as mvText.
    for (const Case& c : std::vector<Case>{
             {"destplace", std::nullopt, "MOSCOW"},
             {"DESTPLACE", "%1:s (%0:s)", "495 (MOSCOW)"},
             {"DESTCODE", "", "495"},
             {"DESTCODE", "%s-%s", "495-MOSCOW"},
             {"DESTPHONES", "<%s>", "<1234567,7654321>"},
             {"DESTNAME", std::nullopt, "Ivanov"},
             {"SERVICES", std::nullopt, "W1"},
             {"MESSAGE", "%d", "line 1\r\nline 2"},
             // Formats that ask for what the macro does not have.
             {"DESTNAME", "%d", ""},
             {"DESTNAME", "%3:s", ""},
             {"DESTNAME", "%", ""},
         }) {
        EXPECT_EQ(Expand(c.Name, c.Format), c.Text) << c.Name << ' ' << c.Format.value_or("-");
        EXPECT_EQ(Kind(), kv::blank::mvText) << c.Name;
        EXPECT_EQ(RecordText(), c.Text) << c.Name;
    }
    // Names the order does not know go to the base.
    EXPECT_EQ(Expand("ZAKDUR"), "");
}

TEST_F(PrintMacros, TotalSumIsMoneyAndNegativeIsNone) {
    Order.SetFullSumm(Money::fromUnits(123'400));
    Order.PutTemplate("");
    EXPECT_EQ(Expand("ALLSUMM", "%.2f|%2:d"), "12.34|-1");
    EXPECT_EQ(Kind(), kv::blank::mvMoney);
    std::int64_t units = 0;
    // For money the record holds the raw 64-bit units after the count field, not the formatted
    // text: 123'400 where the text says 12.34.
    std::memcpy(&units, Record.data() + 3, sizeof units);
    EXPECT_EQ(units, 123'400);
    // One unit below zero is enough: a negative sum counts as no sum, so the text is empty and the
    // kind goes back to mvText.
    Order.SetFullSumm(Money::fromUnits(-1));
    EXPECT_EQ(Expand("ALLSUMM"), "");
    EXPECT_EQ(Kind(), kv::blank::mvText);
}

TEST_F(PrintMacros, ShortTalkInfoShowsDurationAndStart) {
    EXPECT_EQ(Expand("SHORTTALKINFO"), "");
    Order.PutTalk(At(2026, 12, 14, 12, 30, 0), 125);
    // 125 seconds are 2 minutes and 5 seconds, shown as 2:05.
    EXPECT_EQ(Expand("SHORTTALKINFO"), "Разговор    2:05с. 14.12.2026 12:30"_w);
    // The quoted part is filled first with the whole minutes, 125 / 60 = 2, and the rest is a date
    // format, where DD gives the 14th.
    EXPECT_EQ(Expand("SHORTTALKINFO", "\"%d min \"DD"), "2 min 14");
    // A caption that asks for a text: the empty value.
    EXPECT_EQ(Expand("SHORTTALKINFO", "\"%s\""), "");
}

TEST(CallOrderMacroHelp, ListsTheOrdersMacrosAfterTheBase) {
    const kv::callorder::tCustomMTF5Class& cls = kv::credit::tCreditSpravkaMTFClass::Class();
    // The qualified call skips the override and gets the base's help alone, to compare with the
    // full one.
    const std::string base = cls.tRMTBlankClass::GetMacroHelp(0);
    const std::string help = cls.GetMacroHelp(0);
    // Has to stop the test on failure, since the substr below throws if the help is shorter than
    // the base's part.
    ASSERT_EQ(help.rfind(base + "\r\n", 0), 0u);
    const std::string own = help.substr(base.size() + 2);
    EXPECT_EQ(own.rfind("%DESTPLACE     Название вызываемого пункта\r\n%DESTCODE      "_w, 0), 0u);
    EXPECT_NE(own.find("\r\n%SHORTTALKINFO Краткая"_w), std::string::npos);
    const std::string last(std::string_view("%ACCOUNTCURR   Наименование валюты лицевого счета"_w));
    EXPECT_EQ(own.substr(own.size() - last.size()), last);
    // Fourteen breaks separate fifteen lines, as the last has none. A macro added to the help
    // changes this number.
    EXPECT_EQ(std::count(own.begin(), own.end(), '\n'), 14);
}

} // namespace

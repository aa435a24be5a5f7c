// What the credit enquiry prints and shows: its print macros and their help,
// the panel values of the paying account, the panel's default template and
// the description of a stored enquiry.
#include "credit_office.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>

namespace kv::testing {
namespace {

// An enquiry whose panel template is always the default one, wherever the
// tests run.
class DefaultPanelEnquiry : public tCreditSpravkaMTF {
public:
    using tCreditSpravkaMTF::tCreditSpravkaMTF;
    std::string LoadInfoTemplate() override { return GetDefaultInfoTemplate(); }
};

// Creation goes through a class object's Create, as for the other blanks, so the test gets a
// DefaultPanelEnquiry whose LoadInfoTemplate override is in force.
class DefaultPanelClass : public tCreditSpravkaMTFClass {
public:
    plugin::ObjectRef Create(std::uint32_t reference, std::uint32_t session, std::int32_t high,
                             std::int32_t low) const override {
        return Make<DefaultPanelEnquiry>(reference, session, high, low);
    }
};

class CreditInfoTest : public CreditOffice {
protected:
    // Expands one macro into the shared Record and returns the text. An absent format and an empty
    // one are different arguments, hence the optional.
    std::string Expand(std::int32_t templateId, std::string_view name,
                       std::optional<std::string_view> format = std::nullopt) {
        // The filler is renewed on each call, so a byte still 0xEE afterwards was not written by
        // this expansion.
        Record.fill(0xEE);
        // The count field goes in with the room for text, 40 bytes, and RecordText later reads the
        // length of the text from the same place.
        ByteView(Record.data(), Record.size()).put<std::uint16_t>(1, 40);
        return Enquiry->ExpandMacro(templateId, name, &View, format);
    }
    // Byte 0 holds the kind, bytes 1 and 2 the count, and the text starts at byte 3. The count is
    // copied out with memcpy because it lies at an odd offset.
    std::string RecordText() const {
        std::uint16_t count = 0;
        std::memcpy(&count, Record.data() + 1, 2);
        return {reinterpret_cast<const char*>(Record.data()) + 3, count};
    }

    // 43 bytes are 1 for the kind, 2 for the count and 40 for the text. Record must stay declared
    // before View, which is initialised from its address and size.
    std::array<std::uint8_t, 43> Record{};
    ByteView View{Record.data(), Record.size()};
};

TEST_F(CreditInfoTest, ThePayingNumberAndSecondTextPrintOnTheEnquirysTemplateOnly) {
    Enquiry->LoadFromText("99.1=4951234567\r\n99.2=PIN42\r\n5=MOSCOW\r\n");
    const struct {
        std::string_view Name;
        std::optional<std::string_view> Format;
        std::string_view Text;
    } cases[] = {
        {"CLIPHONE", std::nullopt, "4951234567"},
        {"cliphone", "<%s>", "<4951234567>"},
        {"CliPsw", std::nullopt, "PIN42"},
        {"CLIPSW", "", "PIN42"},
        {"CLIPHONE", "%d", ""},
        {"CLIPHONE", "%s %s", ""},
        {"DESTPLACE", std::nullopt, "MOSCOW"},
    };
    // Names match in any letter case, and an empty format prints like an absent one. A format that
    // does not fit a single text, "%d" or "%s %s", gives an empty text, yet the record is still
    // written, with the text kind and a count of 0.
    for (const auto& c : cases) {
        EXPECT_EQ(Expand(2000, c.Name, c.Format), c.Text) << c.Name;
        EXPECT_EQ(Record[0], blank::mvText) << c.Name;
        EXPECT_EQ(RecordText(), c.Text) << c.Name;
    }
    // DESTPLACE printed MOSCOW on template 2000 above, so its empty result here comes from the
    // template id and not from a missing value.
    for (const std::string_view name : {"CLIPHONE", "CLIPSW", "DESTPLACE", "NORDER"}) {
        EXPECT_EQ(Expand(1000, name), "") << name;
        EXPECT_EQ(Record[0], 0xEE) << "the value record is not touched: " << name;
    }
}

TEST_F(CreditInfoTest, TheHelpOfTheEnquirysTemplateEndsWithThePayingNumber) {
    const tCreditSpravkaMTFClass& cls = tCreditSpravkaMTFClass::Class();
    // The qualified call bypasses the override and gives the base class's help, to which the
    // expected line is appended.
    const std::string inherited = cls.tSpravkaMTFClass::GetMacroHelp(2000);
    ASSERT_FALSE(inherited.empty());
    EXPECT_EQ(cls.GetMacroHelp(2000),
              inherited + std::string("\r\n%CLIPHONE      Телефон оплачивающего абонента"_w));
    EXPECT_EQ(cls.GetMacroHelp(1000), cls.tSpravkaMTFClass::GetMacroHelp(1000));
}

TEST_F(CreditInfoTest, PanelValuesOfTheOpenAccount) {
    Payer().AccountId = "A-17";
    Enquiry->SetCliPhone(kPayer);
    const struct {
        std::string_view Name;
        std::string_view Format;
        std::string Value;
    } cases[] = {
        {"ACCOUNT_ID", "", "A-17"},
        {"Account_FIO", "", std::string("Иванов И.И."_w)},
        {"ACCOUNT_INFO", "[%s]", std::string("[Ветеран]"_w)},
        {"ACCOUNT_GROUP", "", std::string("Граждане"_w)},
        {"GTS_CITY", "", std::string("Москва"_w)},
        {"GTS_STREET", "", std::string("Тверская"_w)},
        {"GTS_HOUSE", "%5s", "    7"},
        {"GTS_FLAT", "", "12"},
        {"GTS_INFO", "", std::string("подъезд 2"_w)},
        {"GTS_FLAT", "%d", ""},
        {"ACCOUNT_STATUS", "", std::string("ПРОСМОТР"_w)},
        {"NO_SUCH_VALUE", "", ""},
    };
    // The format applies to the value as text: "%5s" pads "7" with four blanks to five characters,
    // while "%d" yields nothing. An unknown name also yields nothing.
    for (const auto& c : cases)
        EXPECT_EQ(Enquiry->GetInfoValue(c.Name, c.Format), c.Value) << c.Name;
}

TEST_F(CreditInfoTest, TheGroupIsEmptyWithoutAnAccountOrForAnUnknownId) {
    EXPECT_EQ(Enquiry->GetInfoValue("ACCOUNT_GROUP", ""), "");
    Payer().GroupId = 77;
    Enquiry->SetCliPhone(kPayer);
    // The account must be open here, or the empty group below would merely repeat the case without
    // an account.
    ASSERT_EQ(Enquiry->GetAccountState(), blank::asViewOnly);
    EXPECT_EQ(Enquiry->GetInfoValue("ACCOUNT_GROUP", ""), "");
    EXPECT_EQ(Enquiry->GetInfoValue("ACCOUNT_FIO", ""), "Иванов И.И."_w);
}

TEST_F(CreditInfoTest, TheNumbersStatusIsItsLookUpsText) {
    EXPECT_EQ(Enquiry->GetInfoValue("ANUMBER_STATUS", "%d"), "???") << "never looked up";
    S.Office().Directory.NumberValues[kPayer] = {5, "VIP 100%"};
    Enquiry->SetCliPhone(kPayer);
    EXPECT_EQ(Enquiry->GetInfoValue("anumber_status", "%d"), "VIP 100%") << "the given format is not used";

    S.Office().Directory.NumberValues.clear();
    // A new enquiry is needed so that the status found by the earlier look-up does not carry over.
    Enquiry = Make();
    Enquiry->SetCliPhone(kPayer);
    EXPECT_EQ(Enquiry->GetInfoValue("ANUMBER_STATUS", ""), "??? (-1)") << "no text: the status code";
}

TEST_F(CreditInfoTest, TheDefaultPanelShowsTheAccountTheOwnerAndThePlace) {
    // Type 1 is what the panel shows as "Тип:КРЕДИТ"; it is set before the number opens the
    // account.
    Payer().Type = 1;
    const DefaultPanelClass cls;
    Enquiry = std::static_pointer_cast<tCreditSpravkaMTF>(cls.Create(kHostRef, 0, kTarHigh, kTarLow));
    Enquiry->SetCliPhone(kPayer);
    const std::string panel = Enquiry->GetInfoText();
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // What stands between the opening bracket after 100.00 and the tail checked below is left
    // open.
    EXPECT_EQ(
        panel.rfind("<body scroll=\"no\" color=\"#000\" bgcolor=\"#FFFFC0\" topmargin=\"3\" leftmargin=\"5\" "
                    "rightmargin=\"0\" bottommargin=\"0\"><font face=\"serif,tahoma,helvetica,times\">"
                    "ПРОСМОТР Тип:КРЕДИТ На счете:100.00("_w,
                    0),
        0u)
        << panel;
    const std::string rest(
        "Счет №: 4711 Группа:Граждане<br>Ветеран<br>Владелец: Иванов И.И. <br>Москва, Тверская д.7 "
        "кв.12 <br>подъезд 2 <br></font></body>"_w);
    // Without this check a shorter panel would make the unsigned subtraction wrap round, and
    // substr would throw instead of the test failing plainly.
    ASSERT_GE(panel.size(), rest.size());
    EXPECT_EQ(panel.substr(panel.size() - rest.size()), rest);
}

TEST_F(CreditInfoTest, AStoredEnquiryIsDescribedByItsServices) {
    const auto describe = [](std::string_view text) {
        // The length is passed separately since a string_view need not end in a zero byte.
        return tCreditSpravkaMTFClass::Class().DescribeBlankText(text.data(),
                                                                 static_cast<std::int32_t>(text.size()));
    };
    EXPECT_EQ(describe("12=4951234567\r\n16=W1,N2\r\n99.2=PIN\r\n"), "W1,N2");
    EXPECT_EQ(describe("12=4951234567\r\n"), "");
    // The hour part of 2017060299 is 99, and the whole description is then empty even though key
    // 16 names W1.
    EXPECT_EQ(describe("16=W1\r\nH.Count=1\r\nH.0=H2017060299\r\n"), "") << "an hour that does not exist";
    EXPECT_EQ(tCreditSpravkaMTFClass::Class().DescribeBlankText(nullptr, 10), "");
    // A length of 0 counts as no text, whatever the pointer leads to.
    EXPECT_EQ(tCreditSpravkaMTFClass::Class().DescribeBlankText("16=W1", 0), "");
}

} // namespace
} // namespace kv::testing

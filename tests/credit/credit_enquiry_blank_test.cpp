// The credit enquiry blank in the simulated office: its stored keys, the
// paying number and its account, the call that brings the number, and the
// checks of what the enquiry allows.
#include "blank/blank_tar_service.h"
#include "blank/fake_form.h"
#include "blank/key_value_text.h"
#include "credit_office.h"
#include "plugin/rmt_proxies.h"

#include <gtest/gtest.h>

namespace kv::testing {
namespace {

constexpr std::uint32_t kCallA = 0x7A;
constexpr std::uint32_t kCallB = 0x7B;

std::string Value(const std::string& text, std::string_view key) {
    return std::string(blank::KeyValueText(text).Get(blank::TextKey{key}));
}

class CreditBlankTest : public CreditOffice {
protected:
    std::size_t Opened() const { return Service(20).size(); }
};

TEST_F(CreditBlankTest, StoresThePayingNumberTheSecondTextAndTheAlertAfterTheOrdersKeys) {
    Enquiry->LoadFromText("12=111\r\n99.1=4951234567\r\n99.2=s3cr=t\r\n10=1\r\n");
    const std::string text = Enquiry->SaveToText();
    const std::string tail = "99.1=4951234567\r\n99.2=s3cr=t\r\n10=0\r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;

    // Empty texts leave their keys out; the flag is always written.
    Enquiry->LoadFromText("");
    const std::string bare = Enquiry->SaveToText();
    EXPECT_EQ(bare.find("99.1="), std::string::npos);
    EXPECT_EQ(bare.find("99.2="), std::string::npos);
    EXPECT_EQ(bare.substr(bare.size() - 6), "10=1\r\n");
}

// The flag is set by a stored 0, a missing key or anything not a number, and
// cleared by any other number: a text written and read back inverts it.
TEST_F(CreditBlankTest, TheAlertIsReadAsTheStoredValuesNegation) {
    const struct {
        const char* Text;
        bool Alert;
    } cases[] = {
        {"", true},          {"10=0\r\n", true},  {"10=abc\r\n", true}, {"10= 1\r\n", true},
        {"10=1x\r\n", true}, {"10=1\r\n", false}, {"10=-4\r\n", false}, {"10=99999\r\n", false},
        {"10=\r\n", true},   {"10=-0\r\n", true},
    };
    for (const auto& c : cases) {
        Enquiry->LoadFromText(c.Text);
        EXPECT_EQ(Enquiry->GetCliPhoneAlert(), c.Alert) << c.Text;
        Enquiry->LoadFromText(Enquiry->SaveToText());
        EXPECT_EQ(Enquiry->GetCliPhoneAlert(), !c.Alert) << "read back: " << c.Text;
    }
}

// The enquiry has side A alone: the charge on the subscriber's call is all
// that limits the talk, so it answers what the money allows, and a talk that
// used it all ends as the money running out (call A out of money, 9).
TEST_F(CreditBlankTest, ARunningSideAChargeAloneLimitsTheTalk) {
    AttachCall('A', kCallA, kPayer);
    S.Office().Tariff.Tariffs.push_back({"495", -1, Units(10'000), host::Rating::PerStartedMinute});
    Enquiry->SetCliPhone(kPayer);
    ASSERT_TRUE(Enquiry->OpenServiceA());
    ASSERT_TRUE(Enquiry->GetServiceA()->Start(3, 0, false, "", kPayer, platform::now()));
    std::int32_t error = -1;
    // 100.00 at 1.00 a started minute.
    EXPECT_EQ(Enquiry->GetMaxDuration(error), 6000);
    EXPECT_EQ(error, 0);
    Enquiry->SetTalkDuration(6000);
    Enquiry->OnTalkEnd(1, 0);
    EXPECT_EQ(S.Office().Calls[kCallA].State, 9);
}

TEST_F(CreditBlankTest, ATypedNumberOpensItsAccountForViewing) {
    S.Office().Directory.NumberValues[kPayer] = {1, "VIP"};
    Enquiry->SetLocName("old name");
    Enquiry->SetCliPhone("  4951234567 \t");
    EXPECT_EQ(Enquiry->GetCliPhone(), kPayer);
    EXPECT_EQ(Enquiry->GetLocPhones(), kPayer);
    EXPECT_EQ(Enquiry->GetLocName(), "Иванов И.И."_w) << "the owner names an order whose name was emptied";
    EXPECT_EQ(Enquiry->GetAccountState(), blank::asViewOnly);
    EXPECT_EQ(LastSent(20).At<std::int32_t>(credit::OpenAccountRecord::kViewOnly), 1);
    EXPECT_EQ(LastSent(20).Text(credit::OpenAccountRecord::kNumber.Offset, 65), kPayer);
    EXPECT_FALSE(Enquiry->AccountChanged());
    EXPECT_TRUE(Enquiry->GetCliPhoneAlert()) << "the look-up answered 1";
    EXPECT_TRUE(Messages().empty());

    S.Office().Directory.NumberValues[kPayer] = {2, "X"};
    Enquiry = Make();
    Enquiry->SetCliPhone(kPayer);
    EXPECT_FALSE(Enquiry->GetCliPhoneAlert());
}

TEST_F(CreditBlankTest, ANumberWithoutAnAccountIsShownInThePanelAndAsAMessage) {
    const std::string bad[] = {"12345", "abcdef", std::string(400, '9'), std::string("номер"_w)};
    for (const std::string& number : bad) {
        Enquiry = Make();
        Messages().clear();
        Enquiry->SetCliPhone(number);
        EXPECT_EQ(Enquiry->GetCliPhone(), number);
        EXPECT_EQ(Enquiry->GetAccountState(), blank::asNone);
        EXPECT_EQ(Enquiry->GetLastError(), "Нет счета"_w);
        EXPECT_EQ(Enquiry->GetInfoText(), "Нет счета"_w);
        ASSERT_EQ(Messages().size(), 1u) << number;
        EXPECT_EQ(Messages().front(), "Нет счета"_w);
        EXPECT_EQ(LastSent(20).Text(credit::OpenAccountRecord::kNumber.Offset, 65), number.substr(0, 64));
        EXPECT_EQ(Value(Enquiry->SaveToText(), "99.1"), number);
    }
}

TEST_F(CreditBlankTest, ALineBreakInTheNumberAddsNoKeyToTheStoredText) {
    Enquiry->SetCliPhone("123\r\n99.2=stolen\r\n10=7");
    const std::string text = Enquiry->SaveToText();
    EXPECT_EQ(Value(text, "99.1"), "123");
    EXPECT_EQ(text.find("stolen"), std::string::npos);
    EXPECT_EQ(text.find("10=7"), std::string::npos);
}

TEST_F(CreditBlankTest, EmptyingTheNumberClearsThePanelWithoutAMessage) {
    Enquiry->SetCliPhone(kPayer);
    ASSERT_FALSE(Enquiry->GetInfoText().empty());
    Enquiry->SetCliPhone("   ");
    EXPECT_EQ(Enquiry->GetCliPhone(), "");
    EXPECT_EQ(Enquiry->GetLocPhones(), "");
    EXPECT_EQ(Enquiry->GetInfoText(), "");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CreditBlankTest, ABlankNumberWhileThereIsNoneDoesNothingAtAll) {
    ScopedModuleForm module;
    module.Form->BindBlank(Enquiry.get());
    module.Form->Calls.clear();
    S.Host.ClearRequests();
    Enquiry->SetCliPhone(" \t ");
    EXPECT_TRUE(S.Host.Requests().empty());
    EXPECT_EQ(module.Form->Calls, "");
    Enquiry->SetCliPhone(kPayer);
    EXPECT_NE(module.Form->Calls.find("refresh;"), std::string::npos);
    module.Form->BindBlank(nullptr);
}

TEST_F(CreditBlankTest, AnAccountFixedToTheOrderKeepsItsNumber) {
    Enquiry->SetCliPhone(kPayer);
    ASSERT_TRUE(Enquiry->RefreshAccount(true));
    ASSERT_EQ(Enquiry->GetAccountFixed(), 1);
    ScopedModuleForm module;
    module.Form->BindBlank(Enquiry.get());
    module.Form->Calls.clear();
    const auto opened = Opened();
    Enquiry->SetCliPhone("812");
    EXPECT_EQ(Enquiry->GetCliPhone(), kPayer);
    EXPECT_EQ(Opened(), opened);
    EXPECT_EQ(module.Form->Calls, "refresh;");
    module.Form->BindBlank(nullptr);
}

TEST_F(CreditBlankTest, TheAccountChangesWithTheNumberLetterCaseCounting) {
    Enquiry->SetCliPhone("abc");
    EXPECT_TRUE(Enquiry->AccountChanged()) << "not opened";
    Payer().Number = "abc";
    Enquiry->SetCliPhone("abc ");
    EXPECT_FALSE(Enquiry->AccountChanged());
    Enquiry->LoadFromText("99.1=ABC\r\n");
    EXPECT_TRUE(Enquiry->AccountChanged());
}

TEST_F(CreditBlankTest, AStoredEnquiryOpensItsPayingNumberAgainAfterCreation) {
    Enquiry->LoadFromText("12=4951234567\r\n13=Name\r\n");
    S.Host.ClearRequests();
    Enquiry->AfterCreate(true);
    EXPECT_EQ(Enquiry->GetCliPhone(), kPayer);
    EXPECT_EQ(Enquiry->GetAccountState(), blank::asViewOnly);
    // The take-over asks for the stored paying number (none here), then the
    // number handed on from LocPhones asks again.
    EXPECT_EQ(Opened(), 2u);

    Enquiry = Make();
    Enquiry->LoadFromText("12=4951234567\r\n");
    S.Host.ClearRequests();
    Enquiry->AfterCreate(false);
    EXPECT_EQ(Enquiry->GetCliPhone(), "");
    EXPECT_EQ(Opened(), 0u);
}

TEST_F(CreditBlankTest, TheFirstCallOnSideABringsThePayingNumber) {
    // The number identification gave (here the host's side A number) first.
    AttachCall('A', kCallA, "84957654321");
    Enquiry->OnCallAttached(Enquiry->GetCall('A'));
    EXPECT_EQ(Enquiry->GetCliPhone(), kPayer);

    // Else the call's own number.
    S.Office().Blanks[kHostRef].NumberA = "";
    Enquiry = Make();
    Enquiry->OnCallAttached(Enquiry->GetCall('A'));
    EXPECT_EQ(Enquiry->GetCliPhone(), "84957654321");

    // A number typed already, or a call on side B, is left alone.
    Enquiry->OnCallAttached(Enquiry->GetCall('A'));
    EXPECT_EQ(Enquiry->GetCliPhone(), "84957654321");
    Enquiry = Make();
    AttachCall('B', kCallB, "88121234567");
    Enquiry->OnCallAttached(Enquiry->GetCall('B'));
    EXPECT_EQ(Enquiry->GetCliPhone(), "");
}

TEST_F(CreditBlankTest, OnlyThePayingSideTakesACallAndOnlyBeforeItCostAnything) {
    EXPECT_TRUE(Enquiry->CanAttachAs('A'));
    EXPECT_FALSE(Enquiry->CanAttachAs('B'));
    EXPECT_FALSE(Enquiry->CanAttachAs('C'));
    Enquiry->SetSummA(Units(1));
    EXPECT_FALSE(Enquiry->CanAttachAs('A'));
    Enquiry->SetSummA(Money());

    // A running charge on side A that booked money.
    AttachCall('A', kCallA, "84951234567");
    EXPECT_FALSE(Enquiry->CanAttachAs('A')) << "side A has its call";
    S.Office().Tariff.Tariffs.push_back({"495", -1, Units(10'000), host::Rating::PerStartedMinute});
    Enquiry->SetCliPhone(kPayer);
    ASSERT_TRUE(Enquiry->RefreshAccount(true));
    ASSERT_TRUE(Enquiry->OpenServiceA());
    ASSERT_TRUE(Enquiry->GetServiceA()->Start(3, 0, false, "", "84951234567", platform::now()));
    ASSERT_TRUE(Enquiry->GetServiceA()->Update(61, false, true, 0, ""));
    ASSERT_GT(Enquiry->GetServiceA()->GetBookedSum(), Money());
    S.Office().Blanks[kHostRef].Calls.erase('A');
    EXPECT_FALSE(Enquiry->CanAttachAs('A'));
}

TEST_F(CreditBlankTest, TheEnquiryNeedsACallOrAPayingNumberToExecuteAndIsNeverPostponed) {
    EXPECT_FALSE(Enquiry->CanExecute());
    EXPECT_EQ(Enquiry->GetLastError(), "Не введен телефон местного абонента!"_w);
    Enquiry->SetLocPhones(kPayer);
    EXPECT_TRUE(Enquiry->CanExecute());
    Enquiry->SetSummA(Units(1));
    EXPECT_FALSE(Enquiry->CanExecute()) << "side A can take no call once it cost money";
    AttachCall('A', kCallA, "84951234567");
    EXPECT_TRUE(Enquiry->CanExecute());

    EXPECT_FALSE(Enquiry->CanPostpone());
    S.Office().Blanks[kHostRef].Connection = 0x99;
    S.Office().Connections[0x99];
    EXPECT_TRUE(Enquiry->CanDuplicate());
    EXPECT_EQ(Enquiry->GetSides(), "A");
}

TEST_F(CreditBlankTest, AnIncomingCallerWithNothingPricedIsNotToldThereIsNoMoney) {
    // Nothing of the enquiry is priced: the caller called in and no service
    // is ordered, so the money sets no limit on the talk.
    AttachCall('A', kCallA, kPayer);
    S.Office().Calls[kCallA].Incoming = true;
    S.Office().Tariff.Tariffs.push_back({"495", -1, Units(10'000), host::Rating::PerStartedMinute});
    Enquiry->SetCliPhone(kPayer);
    Messages().clear();
    std::int32_t error = 0;
    EXPECT_EQ(Enquiry->GetMaxDuration(error), tCreditSpravkaMTF::kNothingPriced);
    ASSERT_TRUE(Enquiry->OpenServiceA());
    EXPECT_EQ(Enquiry->GetLastError(), "");
    EXPECT_TRUE(Messages().empty());

    // And the operator may execute it: the host is asked to.
    const std::size_t before = S.Office().Blanks[kHostRef].Commands.size();
    EXPECT_TRUE(Enquiry->Execute());
    EXPECT_EQ(S.Office().Blanks[kHostRef].Commands.size(), before + 1);
    EXPECT_TRUE(Messages().empty());
}

} // namespace

} // namespace kv::testing

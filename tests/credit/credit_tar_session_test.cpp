// The credit enquiry's tariff session against the simulated office: opening
// the paying account, what a failed opening leaves, and the account groups.
#include "credit_office.h"

#include <gtest/gtest.h>

namespace kv::testing {
namespace {

using namespace credit::OpenAccountRecord;

// Opens accounts through the enquiry's tariff session and compares both sides: the record the
// office received and what the session's getters then tell. The fixture's enquiry has already
// asked for the groups (service 301) when a test begins, while the account is asked for (service
// 20) at each Open. A test that changes the groups answer or the session id therefore makes a new
// enquiry afterwards. Refusals and odd answers come from hooks that rewrite the office's reply
// before the session reads it.
class CreditSessionTest : public CreditOffice {
protected:
    bool Open(std::string_view number, bool viewOnly, std::int32_t& result) {
        return Session().OpenAccount(number, viewOnly, result, 10, Moment);
    }
    // Times count in days, so 0.123 / 86400 adds 123 milliseconds; a time rounded to whole seconds
    // on its way to the host would fail the exact comparison.
    const double Moment = At(2024, 3, 5, 10, 20, 30) + 0.123 / 86400;
};

TEST_F(CreditSessionTest, OpensTheAccountWithTheRecordTheHostExpects) {
    std::int32_t result = -1;
    ASSERT_TRUE(Open(kPayer, true, result));
    EXPECT_EQ(result, 0);
    const InnerRecord sent = LastSent(20);
    EXPECT_EQ(sent.Size(), kSize);
    EXPECT_EQ(sent.At<std::int32_t>(16), kTarLow);
    EXPECT_EQ(sent.At<std::int32_t>(20), kTarHigh);
    EXPECT_EQ(sent.At<double>(kTime), Moment) << "the time is sent at full precision";
    EXPECT_EQ(sent.At<std::int32_t>(kViewOnly), 1);
    EXPECT_EQ(sent.At<std::int32_t>(kPaymentType), 10);
    EXPECT_EQ(sent.At<std::int32_t>(kSubRecordCount), 1);
    EXPECT_EQ(sent.At<std::int32_t>(kSubRecordSize), 794);
    EXPECT_EQ(sent.At<std::int32_t>(kSubRecordOffset), 133);
    EXPECT_EQ(sent.Text(kNumber.Offset, 65), kPayer);
    EXPECT_TRUE(sent.ZeroAfter(kNumber.Offset, 202 - kNumber.Offset));

    const tCreditBlankTarSession& session = Session();
    EXPECT_EQ(session.GetState(), blank::asViewOnly);
    EXPECT_EQ(session.GetAccountPhone(), kPayer);
    EXPECT_EQ(session.GetAccountFio(), "Иванов И.И."_w);
    EXPECT_EQ(session.GetAccountInfo(), "Ветеран"_w);
    EXPECT_EQ(session.GetInstallPlace().City, "Москва"_w);
    EXPECT_EQ(session.GetInstallPlace().Street, "Тверская"_w);
    EXPECT_EQ(session.GetInstallPlace().House, "7");
    EXPECT_EQ(session.GetInstallPlace().Flat, "12");
    EXPECT_EQ(session.GetInstallPlace().Info, "подъезд 2"_w);
    EXPECT_EQ(session.GetAccountId(), "4711") << "no account text: the number in decimal";

    Payer().AccountId = "A-17";
    ASSERT_TRUE(Open(kPayer, false, result));
    EXPECT_EQ(LastSent(20).At<std::int32_t>(kViewOnly), 0);
    EXPECT_EQ(Session().GetState(), blank::asActive);
    EXPECT_EQ(Session().GetAccountId(), "A-17");
}

TEST_F(CreditSessionTest, AnswerTextsFillingTheirFieldsAreCutToTheField) {
    OnAnswer(20, [](const ByteView& r) {
        // Filling from 202 leaves the result fields at 24 and 28 alone, so the opening still
        // succeeds, but no text keeps a terminating zero: each getter has to stop at its own
        // field's width.
        r.fill(202, r.size() - 202, 'Z');
        // Were the number preferred to the text, GetAccountId would give "9" instead of 32
        // letters.
        r.put<std::int32_t>(kAccountNo, 9);
    });
    std::int32_t result = -1;
    ASSERT_TRUE(Open(kPayer, true, result));
    const tCreditBlankTarSession& session = Session();
    EXPECT_EQ(session.GetAccountFio(), std::string(64, 'Z'));
    EXPECT_EQ(session.GetAccountInfo(), std::string(100, 'Z'));
    EXPECT_EQ(session.GetInstallPlace().City, std::string(128, 'Z'));
    EXPECT_EQ(session.GetInstallPlace().Street, std::string(128, 'Z'));
    EXPECT_EQ(session.GetInstallPlace().House, std::string(10, 'Z'));
    EXPECT_EQ(session.GetInstallPlace().Flat, std::string(10, 'Z'));
    EXPECT_EQ(session.GetInstallPlace().Info, std::string(100, 'Z'));
    EXPECT_EQ(session.GetAccountId(), std::string(32, 'Z'));
}

TEST_F(CreditSessionTest, ANumberLongerThanItsFieldIsCut) {
    std::int32_t result = -1;
    // The opening fails because the 64 digits that remain match no account in the office.
    EXPECT_FALSE(Open(std::string(300, '7'), true, result));
    EXPECT_EQ(LastSent(20).Text(kNumber.Offset, 65), std::string(64, '7'));
    EXPECT_EQ(LastSent(20).At<std::int32_t>(kSubRecordCount), 1) << "nothing after the field was overwritten";
}

TEST_F(CreditSessionTest, WithoutATariffSessionNothingIsAsked) {
    S.Office().Blanks[kHostRef].TarSession = {-1, -1};
    S.Host.ClearRequests();
    Enquiry = Make(-1, -1);
    std::int32_t result = -1;
    EXPECT_FALSE(Open(kPayer, true, result));
    EXPECT_EQ(result, 0x03000100);
    EXPECT_EQ(Session().GetState(), blank::asNone);
    EXPECT_TRUE(Service(20).empty());
    EXPECT_TRUE(Service(301).empty());
    EXPECT_TRUE(Session().GetGroups().empty());
}

// A refusal empties what the last opening told; the account record is read
// anew after a refusal of the account class, or of the host's class while
// an account was open.
TEST_F(CreditSessionTest, ARefusalEmptiesTheAccountAndRereadsTheRecordByItsClass) {
    const struct {
        std::int32_t Result;
        bool OpenBefore;
        bool Rereads;
    } cases[] = {
        {0x03000123, false, true},
        {0x03FFFFFF, true, true},
        {static_cast<std::int32_t>(0xFF000001u), true, true},
        {static_cast<std::int32_t>(0xFF000001u), false, false},
        {2002, true, false},
        {0x02000000, true, false},
    };
    for (const auto& c : cases) {
        Enquiry = Make();
        std::int32_t result = -1;
        S.Host.ResetBehaviour();
        if (c.OpenBefore) {
            ASSERT_TRUE(Open(kPayer, false, result));
            ASSERT_TRUE(Session().QueryAccount(nullptr));
        }
        OnAnswer(20, [&](const ByteView& r) {
            r.put<std::int32_t>(24, c.Result);
            r.put<std::int32_t>(28, 1);
        });
        const auto before = Service(21).size();
        EXPECT_FALSE(Open(kPayer, true, result));
        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(Session().GetAccountPhone(), "");
        EXPECT_EQ(Session().GetAccountFio(), "");
        EXPECT_EQ(Session().GetInstallPlace().City, "");
        EXPECT_EQ(Session().GetAccountId(), "");
        EXPECT_EQ(Service(21).size(), before + (c.Rereads ? 1 : 0)) << std::hex << c.Result;
        if (c.Rereads) {
            EXPECT_EQ(LastSent(21).At<std::int64_t>(52), 0) << "the record was reset first";
        }
        EXPECT_EQ(Session().GetState(), c.OpenBefore ? blank::asActive : blank::asNone)
            << std::hex << c.Result;
    }
}

TEST_F(CreditSessionTest, AnAccountThatCannotBeReadAgainIsNoLongerOpen) {
    std::int32_t result = -1;
    ASSERT_TRUE(Open(kPayer, false, result));
    S.Host.SetHook([](host::HookContext& c) {
        if (!c.Is(host::RequestCode::rqService)) return;
        const ByteView inner = host::ServiceInner(c.Record);
        const std::int32_t service = inner.get<std::int32_t>(4);
        if (service == 20) inner.put<std::int32_t>(24, 0x03000000);
        if (service == 20 || service == 21) inner.put<std::int32_t>(28, 1);
    });
    EXPECT_FALSE(Open(kPayer, false, result));
    EXPECT_EQ(Session().GetState(), blank::asNone);
    EXPECT_EQ(Session().GetAccountRecord(), nullptr);
}

TEST_F(CreditSessionTest, GroupsAreReadOnceWhenTheSessionIsMade) {
    const auto asked = Service(301);
    ASSERT_EQ(asked.size(), 1u);
    const InnerRecord sent(asked.front().Sent);
    EXPECT_EQ(sent.Size(), 29'205u);
    EXPECT_EQ(sent.At<std::int32_t>(48), 1);
    EXPECT_EQ(sent.At<std::int32_t>(52), 200);
    EXPECT_EQ(sent.At<std::int32_t>(56), 60);
    for (std::size_t n : {0u, 199u, 200u})
        EXPECT_EQ(sent.At<std::int32_t>(60 + 145 * n), 145) << "entry " << n << " prepared";

    const StringList& groups = Session().GetGroups();
    ASSERT_EQ(groups.count(), 2u);
    EXPECT_EQ(groups[0], "Организации"_w);
    EXPECT_EQ(groups.integer(0), 4);
    EXPECT_EQ(groups[1], "Граждане"_w);
    EXPECT_EQ(groups.integer(1), 5);
}

TEST_F(CreditSessionTest, AGroupCountBeyondTheRoomReadsOnlyTheRoom) {
    OnAnswer(301, [](const ByteView& r) {
        r.put<std::int32_t>(52, 0x7FFFFFFF);
        r.fill(60, r.size() - 60, '~');
    });
    Enquiry.reset();
    Enquiry = Make();
    const StringList& groups = Session().GetGroups();
    ASSERT_EQ(groups.count(), 200u);
    EXPECT_EQ(groups[199], std::string(128, '~'));
    EXPECT_EQ(groups.integer(199), 0x7E7E7E7E);

    OnAnswer(301, [](const ByteView& r) { r.put<std::int32_t>(52, -3); });
    Enquiry.reset();
    Enquiry = Make();
    EXPECT_TRUE(Session().GetGroups().empty());
}

TEST_F(CreditSessionTest, ARefusedGroupsRequestLeavesNoGroups) {
    OnAnswer(301, [](const ByteView& r) { r.put<std::int32_t>(28, 1); });
    Enquiry.reset();
    Enquiry = Make();
    EXPECT_TRUE(Session().GetGroups().empty());
    const auto refused = Enquiry;
    S.Host.AnswerFalse(host::RequestCode::rqService);
    Enquiry = Make();
    EXPECT_TRUE(Session().GetGroups().empty());

    // A refusal is not shared: the session's next order asks again.
    S.Host.ResetBehaviour();
    Enquiry = Make();
    EXPECT_EQ(Session().GetGroups().count(), 2u);
    EXPECT_TRUE(refused->GetCreditSession()->GetGroups().empty()) << "an order keeps what it was given";
}

// The groups, currencies and input zones are the same for every order of a
// tariff session: asked for its first live order, taken by the others.
TEST_F(CreditSessionTest, TheOrdersOfATariffSessionAskTheDirectoriesOnce) {
    const auto made = [this](std::int32_t low) {
        auto enquiry = Make(kTarHigh, low);
        tCreditSpravkaMTFClass::Class().AfterCreate(*enquiry, false);
        return enquiry;
    };
    const auto asked = [this] {
        return std::vector<std::size_t>{Service(301).size(), Service(302).size(), Service(304).size()};
    };
    S.Office().Directory.Currencies = {{3, std::string("рубль"_w)}};
    Enquiry.reset();
    S.Host.ClearRequests();

    Enquiry = made(kTarLow);
    EXPECT_EQ(asked(), (std::vector<std::size_t>{1, 1, 1}));
    auto second = made(kTarLow);
    EXPECT_EQ(asked(), (std::vector<std::size_t>{1, 1, 1})) << "the second order of the session asks nothing";
    EXPECT_EQ(&second->GetCreditSession()->GetGroups(), &Session().GetGroups());
    ASSERT_EQ(second->GetCurrencies()->count(), 1u);
    EXPECT_EQ((*second->GetCurrencies())[0], "РУБЛЬ"_w);

    const auto otherSession = made(kTarLow + 1);
    EXPECT_EQ(asked(), (std::vector<std::size_t>{2, 2, 2}));
    EXPECT_EQ(otherSession->GetCreditSession()->GetGroups().count(), 2u);

    // Once the session's orders are gone, its next order asks afresh.
    S.Office().Tariff.Groups.pop_back();
    Enquiry.reset();
    EXPECT_EQ(made(kTarLow)->GetCreditSession()->GetGroups().count(), 2u) << "one order still holds them";
    EXPECT_EQ(asked(), (std::vector<std::size_t>{2, 2, 2}));
    second.reset();
    EXPECT_EQ(made(kTarLow)->GetCreditSession()->GetGroups().count(), 1u);
    EXPECT_EQ(asked(), (std::vector<std::size_t>{3, 3, 3}));
}

} // namespace
} // namespace kv::testing

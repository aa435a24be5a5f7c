// The call order's life against the simulated office: taken or created,
// checked, executed, postponed, archived, annulled and duplicated, with the
// statuses, history lines and host requests of each step in their order.
#include "blank/fake_form.h"
#include "host/request_names.h"
#include "order_office.h"

#include <chrono>
#include <map>

namespace kv::testing {
namespace {

using host::RequestCode;

// Runs a paid order through its life and checks what each step leaves behind. The fixture's
// constructor fills the simulated office and then creates Order through the manager, so a test
// starts from an order already in service. A test shapes the office's records (payer, calls,
// connections, blanks), calls a method of the order, and then reads the result from the order's
// getters, from the requests the host recorded, and from the Commands and Messages kept on the
// host's blank. Setting up makes requests too, so tests that compare request lists after it clear
// them just before the step they check. OrderDuplicate adds a second order, which the host hands
// out as the copy.
constexpr std::uint32_t kSession = 0x601;
// The second order's blank and session. The duplication tests use them for the host's copy, other
// tests for an independent order beside the first one.
constexpr std::uint32_t kCopyRef = 0x502;
constexpr std::uint32_t kCopySession = 0x602;
constexpr std::uint32_t kConnection = 0x801;
// Put into the office's numeric parameters by the constructor. It comes back in history lines such
// as "Создан оператором 7" and from GetLastOper. The input zone with key 7 is unrelated.
constexpr std::int32_t kOperator = 7;

class OrderLife : public OrderOffice {
protected:
    // The operator and the directories have to be in place before the order is created in the last
    // line: creation already writes a history line with the operator's number.
    OrderLife() {
        S.Office().NumberParams[1] = kOperator;
        // Indexing alone is enough here: it adds a session with default values under that key.
        S.Office().Sessions[kSession];
        S.Office().Sessions[kCopySession];
        S.Office().Directory.Currencies = {{3, std::string("Рубль"_w)}};
        S.Office().Directory.InputZones = {{7, std::string("Москва"_w)}};
        S.Office().Blanks[kCopyRef].TarSession = {kTarLow, kTarHigh};
        // A free note, so that an order can carry one and still cost nothing.
        S.Office().Tariff.Items.push_back({1001, "N5", std::string("Отметка"_w), Units(0), {}});
        Order = Registered(kHostRef, kSession);
    }

    // As the host's "create" makes a new order.
    std::shared_ptr<PaidOrder> Registered(std::uint32_t hostRef, std::uint32_t session) {
        // CreateBlank returns a handle, which is looked up to get a pointer sharing ownership with
        // the manager. The cast is unchecked and relies on Class making PaidOrder objects. The
        // tariff pair goes in low first here, while the tests that call Class.Create directly pass
        // it high first.
        const std::uint32_t handle =
            S.Frame.Manager().CreateBlank(Class, hostRef, session, kTarLow, kTarHigh, nullptr, 0);
        return std::static_pointer_cast<PaidOrder>(S.Frame.Manager().FindBlank(handle));
    }

    // A call on its line, so that hanging it up reaches the host.
    void CallOnLine(char side, std::uint32_t key, std::string number, std::int32_t channel) {
        // The line state is written after the call is attached, on the record with the same key. A
        // test that wants another state, or wants a call back on its line after a hang-up, sets
        // LineState itself afterwards.
        AttachCall(side, key, std::move(number), channel);
        S.Office().Calls[key].LineState = plugin::kSeized;
    }
    // Links the first order to the one shared connection record. A second call just changes the
    // state, so a test can move an order from connected to released. The second order is not
    // covered: tests that need it linked write to its blank directly.
    void Connect(std::int32_t state) {
        S.Office().Connections[kConnection].State = state;
        HostOrder().Connection = kConnection;
    }
    // The order complete, its account active, a minute after it was made
    // (so that its history lines follow the first in time).
    void Complete() {
        Clock.advance(std::chrono::minutes(1));
        Order->SetLocPhones("84951234567");
        Order->SetDestPhones("88121234567");
        // A failed ASSERT leaves this helper and not the test that called it. The test is still
        // marked as failed but goes on with an order whose account is not active.
        ASSERT_TRUE(Order->RefreshAccount(true));
    }

    host::Blank& HostOrder() { return S.Office().Blanks[kHostRef]; }
    // Without an argument this is the first order's session; duplication tests pass kCopySession
    // to look at the copy's.
    host::Session& Session(std::uint32_t key = kSession) { return S.Office().Sessions[key]; }

    // The requests of these codes since the last ClearRequests, as "name key".
    std::vector<std::string> Told(std::initializer_list<RequestCode> codes) const {
        // Names for the keys the tests use, so that a failed comparison reads as "rqCallHangUp A"
        // and not as a number. A key missing here is printed in decimal, so 0x901 would show as
        // 2305.
        static const std::map<std::uint32_t, std::string> kKeys{{kCallA, "A"},
                                                                {kCallB, "B"},
                                                                {kSession, "session"},
                                                                {kCopySession, "copy session"},
                                                                {kHostRef, "order"},
                                                                {kCopyRef, "copy"},
                                                                {kConnection, "connection"}};
        std::vector<std::string> told;
        // The outer loop goes over the requests in the order they were recorded, and the codes are
        // just a filter. The result therefore shows the real sequence, however the caller arranges
        // the list. A code listed twice would report its requests twice.
        for (const host::RecordedRequest& r : S.Host.Requests())
            for (const RequestCode code : codes)
                if (r.Is(code)) {
                    const auto key = kKeys.find(r.Key);
                    told.push_back(host::RequestName(r.Code) + " " +
                                   (key == kKeys.end() ? std::to_string(r.Key) : key->second));
                }
        return told;
    }

    static std::vector<std::string> History(const blank::tRMTBlank& blank) {
        std::vector<std::string> lines;
        double time = 0;
        std::string text;
        // Get doubles as the loop's condition: it fills time and text and returns false once the
        // index is past the last line. The times are read but dropped, as the tests compare texts.
        for (int i = 0; blank.GetHistory().Get(i, time, text); ++i)
            lines.push_back(text);
        return lines;
    }
    std::string LastLine() const {
        const auto lines = History(*Order);
        // Calling back() on an empty vector is undefined, so an order without history gives an
        // empty string.
        return lines.empty() ? std::string() : lines.back();
    }
};

// Taken or created.

TEST_F(OrderLife, ANewOrderIsCreatedInServiceWithTheDirectories) {
    // Comparing the whole vector also proves that creation wrote exactly one line.
    EXPECT_EQ(History(*Order), std::vector<std::string>{std::string("Создан оператором 7"_w)});
    EXPECT_EQ(Order->GetStatus(), blank::stInService);
    // ASSERT stops the test here if the list is empty, before its first entry is read.
    ASSERT_EQ(Order->GetCurrencies()->count(), 1u);
    // The constructor stored the name as "Рубль"; the order's list gives it in capitals, with the
    // directory key 3 as the entry's integer.
    EXPECT_EQ((*Order->GetCurrencies())[0], "РУБЛЬ"_w);
    EXPECT_EQ(Order->GetCurrencies()->integer(0), 3);
    ASSERT_EQ(Order->GetInputZones()->count(), 1u);
    EXPECT_EQ((*Order->GetInputZones())[0], "МОСКВА"_w);
    EXPECT_EQ(Order->GetAccountState(), blank::asNone); // a new order opens no account
    EXPECT_TRUE(Messages().empty());
}

// These orders come straight from Class.Create, so the test can set the phones first and then call
// AfterCreate(true) itself. With true the history line says the order was taken, where a newly
// created one says it was created.
TEST_F(OrderLife, ATakenOrderHandsItsCallToTheSessionOrIdentifiesItsSubscriber) {
    // No call on side A: the subscriber is identified by the first phone, and
    // the account opened for viewing fills the panel text.
    auto taken = std::static_pointer_cast<PaidOrder>(Class.Create(kHostRef, kSession, kTarHigh, kTarLow));
    // Two numbers, to show that the request carries the first one alone: "1234567" and not the
    // whole list.
    taken->SetLocPhones("1234567,84951234567");
    S.Host.ClearRequests();
    taken->AfterCreate(true);
    EXPECT_EQ(History(*taken), std::vector<std::string>{std::string("Взят оператором 7"_w)});
    EXPECT_EQ(taken->GetStatus(), blank::stInService);
    // LastSent reads a recorded request, so the test must stop here if none was made.
    ASSERT_EQ(Count(5), 1);
    EXPECT_EQ(LastSent(5).Text(64, 33), "1234567");
    EXPECT_EQ(taken->GetAccountState(), blank::asViewOnly);
    EXPECT_FALSE(taken->GetInfoText().empty());
    EXPECT_TRUE(Session().Attached.empty());

    // A call on side A goes to the session instead.
    AttachCall('A', kCallA, "84951234567", 3);
    // A second object on the same host blank. It finds the call just attached to side A, so the
    // call is handed to the session and no identifying request goes out, although the order has a
    // phone.
    auto called = std::static_pointer_cast<PaidOrder>(Class.Create(kHostRef, kSession, kTarHigh, kTarLow));
    called->SetLocPhones("1234567");
    S.Host.ClearRequests();
    called->AfterCreate(true);
    EXPECT_EQ(Session().Attached['A'], kCallA);
    EXPECT_EQ(Count(5), 0);
}

TEST_F(OrderLife, ATakenOrderWhoseAccountCannotBeOpenedSaysWhy) {
    // With another number on the payer, no account is found for the order. The reason then appears
    // both in the panel text and as a message, but the order is in service all the same: a missing
    // account does not stop it being taken.
    Payer().Number = "0000";
    auto taken = std::static_pointer_cast<PaidOrder>(Class.Create(kHostRef, kSession, kTarHigh, kTarLow));
    taken->AfterCreate(true);
    EXPECT_EQ(taken->GetAccountState(), blank::asNone);
    EXPECT_EQ(taken->GetInfoText(), "Нет счета"_w);
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Нет счета"_w)});
    EXPECT_EQ(taken->GetStatus(), blank::stInService);
}

TEST_F(OrderLife, AnOrderWithoutAHostHandleIsLeftAsItWas) {
    // Host reference 0 means there is no blank behind the order. AfterCreate then does nothing in
    // either mode: the status stays stNew, no history line is written and no request is made.
    auto loose = std::static_pointer_cast<PaidOrder>(Class.Create(0, kSession, kTarHigh, kTarLow));
    S.Host.ClearRequests();
    loose->AfterCreate(false);
    loose->AfterCreate(true);
    EXPECT_EQ(loose->GetStatus(), blank::stNew);
    EXPECT_EQ(loose->GetHistory().Count(), 0);
    EXPECT_TRUE(S.Host.Requests().empty());
}

// Checks.

TEST_F(OrderLife, ASideTakesACallOnlyWithoutOneAndWithoutMoney) {
    EXPECT_TRUE(Order->CanAttachAs('A'));
    EXPECT_TRUE(Order->CanAttachAs('B'));
    EXPECT_FALSE(Order->CanAttachAs('C'));

    // Money blocks the side it is booked on and not the other: with a sum on side B, side A can
    // still take a call.
    Order->SetSummB(Units(1));
    EXPECT_FALSE(Order->CanAttachAs('B'));
    EXPECT_TRUE(Order->CanAttachAs('A'));
    // Cleared so that the next refusal on side B can come only from the service's running charge,
    // and not from the sum set by hand.
    Order->SetSummB(Money());

    // Money a running charge booked counts as well.
    ASSERT_TRUE(Order->RefreshAccount(true));
    // The charge for W1 falls on side B. CheckServicesMoney is what books it, after which B
    // refuses a call just as it did with a sum set directly.
    ASSERT_TRUE(Order->SetServices("W1"));
    ASSERT_TRUE(Order->CheckServicesMoney());
    EXPECT_FALSE(Order->CanAttachAs('B'));
    EXPECT_TRUE(Order->CanAttachAs('A'));

    AttachCall('A', kCallA, "84951234567", 3);
    EXPECT_FALSE(Order->CanAttachAs('A'));
}

TEST_F(OrderLife, AnOrderWithMoneyOrATalkStaysOutOfTheQueue) {
    EXPECT_TRUE(Order->CanArchive());
    EXPECT_TRUE(Order->CanAnnul());
    struct Case {
        std::int64_t Summ;
        std::int32_t Talk;
        const char* Text; // UTF-8; empty when allowed
    };
    // The third case has both a sum and a talk and expects the text about the sum, which fixes the
    // order of the two checks: money is looked at before the talk.
    for (const Case& c : {Case{0, 0, ""}, Case{0, 10, "Нельзя ставить в очередь бланки с разговором!"},
                          Case{5'000, 10, "Нельзя ставить в очередь бланки с суммой!"},
                          Case{5'000, 0, "Нельзя ставить в очередь бланки с суммой!"}}) {
        SCOPED_TRACE(c.Text);
        Order->SetSummA(Units(c.Summ));
        Order->SetTalkDuration(c.Talk);
        // Emptied on each pass, so that a text left by the case before cannot pass for this one's.
        Order->SetLastError("");
        // An empty expected text stands for "allowed": its first character is the terminating
        // zero.
        EXPECT_EQ(Order->CanPostpone(), *c.Text == 0);
        EXPECT_EQ(Order->GetLastError(), cp1251::fromUtf8(c.Text));
    }
}

TEST_F(OrderLife, AnOrderIsExecutableOnlyWhenCompleteAndTariffed) {
    // Without an account: its own text, only over an empty one.
    EXPECT_FALSE(Order->CanExecute());
    EXPECT_EQ(Order->GetLastError(), "Бланк не авторизован!"_w);
    // A text already there, such as the reason why the account could not be opened, is more
    // precise than the general one and must survive the check.
    Order->SetLastError(std::string("Нет счета"_w));
    EXPECT_FALSE(Order->CanExecute());
    EXPECT_EQ(Order->GetLastError(), "Нет счета"_w);

    ASSERT_TRUE(Order->RefreshAccount(true));
    Order->SetOrderDuration(120);
    struct Case {
        const char* Code;
        const char* Dest;
        const char* Loc;
        const char* Text; // UTF-8
    };
    // The cases follow the order of the checks: place code, called phone, local phone, then the
    // tariff of the called and of the local number. The first case lacks both code and phone and
    // reports the code. The second has code 812 and so gets as far as the phone. The third shows
    // that a full number such as 88121234567 needs no separate code.
    const Case cases[] = {
        {"", "", "84951234567", "Не введен код населенного пункта!"},
        {"812", "", "84951234567", "Не введен телефон вызываемого абонента!"},
        {"", "88121234567", "", "Не введен телефон местного абонента!"},
        {"", "70001112233", "84951234567", "Номер \"70001112233\". Не настроены параметры тарификации!"},
        {"", "88121234567", "70001112233", "Номер \"70001112233\". Не настроены параметры тарификации!"},
        {"", "88121234567", "84951234567", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // All three fields are set on each pass, so no case depends on what the one before left in
        // the order.
        Order->SetDestCode(c.Code);
        Order->SetDestPhones(c.Dest);
        Order->SetLocPhones(c.Loc);
        Order->SetLastError("");
        EXPECT_EQ(Order->CanExecute(), *c.Text == 0);
        EXPECT_EQ(Order->GetLastError(), cp1251::fromUtf8(c.Text));
    }

    // A side that has booked money takes no new call, so the order cannot
    // be executed without one there.
    Order->SetSummA(Units(1));
    EXPECT_FALSE(Order->CanExecute());
    AttachCall('A', kCallA, "84951234567", 3);
    EXPECT_TRUE(Order->CanExecute());
}

TEST_F(OrderLife, WhileTheFormUpdatesACheckLeavesTheTextAlone) {
    ScopedModuleForm module;
    module.Form->BindBlank(Order.get());
    // A depth above zero stands for a form in the middle of an update. The check still answers
    // false, but it must not write its text.
    module.Form->Depth = 1;
    Order->SetLastError(std::string("прежний"_w));
    EXPECT_FALSE(Order->CanExecute()); // no account
    EXPECT_EQ(Order->GetLastError(), "прежний"_w);
    ASSERT_TRUE(Order->RefreshAccount(true));
    // Starting from an empty text matters here: a check that wrote its reason would show at once,
    // since nothing is there to be kept.
    Order->SetLastError("");
    EXPECT_FALSE(Order->CanExecute()); // no place code
    EXPECT_EQ(Order->GetLastError(), "");
    module.Form->Depth = 0;
    EXPECT_FALSE(Order->CanExecute());
    EXPECT_EQ(Order->GetLastError(), "Не введен код населенного пункта!"_w);
    // The form was given a raw pointer, so it is unbound while the order is still alive.
    module.Form->BindBlank(nullptr);
}

TEST_F(OrderLife, AnOrderIsDuplicatedWithAnAccountAndNoConnectionInState1) {
    EXPECT_FALSE(Order->CanDuplicate());
    // An account refreshed with false is enough for a duplicate, while Complete refreshes with
    // true before an order is closed or executed.
    ASSERT_TRUE(Order->RefreshAccount(false));
    EXPECT_TRUE(Order->CanDuplicate());
    Connect(plugin::csConnected);
    EXPECT_FALSE(Order->CanDuplicate());
    Connect(plugin::csReleased);
    EXPECT_TRUE(Order->CanDuplicate());
    // The refusals above leave no text: CanDuplicate just answers yes or no.
    EXPECT_EQ(Order->GetLastError(), "");
}

// Archive.

TEST_F(OrderLife, ArchivingReleasesTheConnectionHangsUpBothSidesAndTellsTheHostLast) {
    ScopedModuleForm module;
    CallOnLine('A', kCallA, "84951234567", 3);
    CallOnLine('B', kCallB, "88121234567", 4);
    // Mode 1 on call A is what sends it back to the session once it is hung up, seen below as
    // rqSessionSetCall between the two hang-ups.
    S.Office().Calls[kCallA].Mode = 1;
    Complete();
    ASSERT_TRUE(Order->SetServices("W1"));
    Connect(plugin::csReleased);
    // Moves the clock on from the time of Complete, so that the execution and closing times can
    // match it only if archiving sets them.
    Clock.advance(std::chrono::minutes(3));
    S.Host.ClearRequests();

    EXPECT_TRUE(Order->Archive(0));
    EXPECT_EQ(
        Told({RequestCode::rqConnRelease, RequestCode::rqCallHangUp, RequestCode::rqSessionSetCall,
              RequestCode::rqBlankArchive}),
        (std::vector<std::string>{"rqConnRelease connection", "rqCallHangUp A", "rqSessionSetCall session",
                                  "rqCallHangUp B", "rqBlankArchive order"}));
    EXPECT_EQ(Session().Call, kCallA); // mode 1: back to the session
    EXPECT_EQ(Order->GetStatus(), blank::stArchived);
    EXPECT_EQ(LastLine(), "Архивирован"_w);
    EXPECT_DOUBLE_EQ(Order->GetExecTime(), Clock.time());
    EXPECT_DOUBLE_EQ(Order->GetCloseTime(), Clock.time());
    EXPECT_EQ(Order->GetLastOper(), kOperator);
    // W1 costs 5'000 and is booked by the archiving itself. The same amount must show up in the
    // full sum, on side B and in the ledger, and the service must no longer be running.
    EXPECT_EQ(Order->GetFullSumm(), Units(5'000)); // the service, booked and closed
    EXPECT_EQ(Order->GetSummB(), Units(5'000));
    EXPECT_FALSE(Order->GetServiceB());
    EXPECT_EQ(Ledger(), Units(5'000));
}

TEST_F(OrderLife, ArchivingAsPartOfADuplicationKeepsCallAOnItsLine) {
    CallOnLine('A', kCallA, "84951234567", 3);
    Complete();
    // With a talk start set, the execution time is taken from it. In the test above no start was
    // set, and the clock's time was used.
    Order->SetTalkStart(At(2024, 3, 5, 10, 0, 0));
    Connect(plugin::csReleased);
    EXPECT_TRUE(Order->Archive(1));
    EXPECT_EQ(S.Office().Calls[kCallA].HangUps, 0);
    EXPECT_DOUBLE_EQ(Order->GetExecTime(), At(2024, 3, 5, 10, 0, 0)); // the talk's start

    // A connection in state 1 is neither released nor a reason to hang up.
    auto other = Registered(kCopyRef, kCopySession);
    S.Office().Blanks[kCopyRef].Connection = kConnection;
    S.Office().Blanks[kCopyRef].Calls['A'] = kCallA;
    // The first order's archive has already released this shared record. It is reset so that the
    // release count checked below starts from zero.
    S.Office().Connections[kConnection] = {};
    S.Office().Connections[kConnection].State = plugin::csConnected;
    ASSERT_TRUE(other->RefreshAccount(true));
    EXPECT_TRUE(other->Archive(0));
    EXPECT_EQ(S.Office().Connections[kConnection].Releases, 0);
    EXPECT_EQ(S.Office().Calls[kCallA].HangUps, 0);
}

TEST_F(OrderLife, AnArchiveTheServicesCannotPayLeavesTheOrderOpenButItsConnectionReleased) {
    CallOnLine('A', kCallA, "84951234567", 3);
    Complete();
    ASSERT_TRUE(Order->SetServices("W1"));
    // Lowered after the service was accepted, so the shortage appears only while archiving: 1'000
    // on the account against the 5'000 that W1 costs.
    Payer().Balance = Units(1'000);
    Connect(plugin::csReleased);
    EXPECT_FALSE(Order->Archive(0));
    EXPECT_EQ(Order->GetLastError(), "Недостаточно денег для оплаты услуг!"_w);
    EXPECT_EQ(Order->GetStatus(), blank::stInService);
    EXPECT_NE(LastLine(), "Архивирован"_w);
    EXPECT_TRUE(HostOrder().Commands.empty());
    // Done before the money was asked, as the order of the steps has it.
    EXPECT_EQ(S.Office().Connections[kConnection].Releases, 1);
    EXPECT_EQ(S.Office().Calls[kCallA].HangUps, 1);
}

TEST_F(OrderLife, AClosingTheHostRefusesPutsTheOrderBackAsItWas) {
    Complete();
    // Annulling needs a note when the account allows one. Without it Annul would be refused by its
    // own rule and never reach the host, whose refusal is what this test is about.
    ASSERT_TRUE(Order->SetSLNotes("N5"));
    // The host still records the command but turns it down, so the commands can be compared below
    // although none succeeded.
    HostOrder().Accept = false;
    const int lines = Order->GetHistory().Count();
    const double execTime = Order->GetExecTime();
    // The three closings run one after another on the same order, so each one after the first also
    // depends on the one before having put the status back.
    EXPECT_FALSE(Order->Archive(0));
    EXPECT_FALSE(Order->Annul(0));
    EXPECT_FALSE(Order->Postpone());
    EXPECT_EQ(HostOrder().Commands,
              (std::vector<std::uint32_t>{plugin::ToCode(RequestCode::rqBlankArchive),
                                          plugin::ToCode(RequestCode::rqBlankAnnul),
                                          plugin::ToCode(RequestCode::rqBlankPostpone)}));
    EXPECT_EQ(Order->GetStatus(), blank::stInService);
    EXPECT_EQ(Order->GetHistory().Count(), lines);
    EXPECT_EQ(Order->GetExecTime(), execTime);
    EXPECT_EQ(Order->GetAccountFixed(), 1); // as the active account had made it

    HostOrder().Accept = true;
    EXPECT_TRUE(Order->Archive(0));
    EXPECT_EQ(Order->GetStatus(), blank::stArchived);
    // One line more than at the start: the successful archive added its own, and the three refused
    // closings left none behind.
    EXPECT_EQ(Order->GetHistory().Count(), lines + 1);
}

// Annul.

TEST_F(OrderLife, AnnulingClosesTheOrderAndTellsTheHost) {
    CallOnLine('A', kCallA, "84951234567", 3);
    CallOnLine('B', kCallB, "88121234567", 4);
    Complete();
    ASSERT_TRUE(Order->SetSLNotes("N5"));
    // A connection in state 2 is released before the calls are hung up. The second half of the
    // test contrasts it with state 0.
    Connect(2);
    S.Host.ClearRequests();
    EXPECT_TRUE(Order->Annul(0));
    EXPECT_EQ(Told({RequestCode::rqConnRelease, RequestCode::rqCallHangUp, RequestCode::rqBlankAnnul}),
              (std::vector<std::string>{"rqConnRelease connection", "rqCallHangUp A", "rqCallHangUp B",
                                        "rqBlankAnnul order"}));
    EXPECT_EQ(Order->GetStatus(), blank::stAnnulled);
    EXPECT_EQ(LastLine(), "Аннулирован"_w);
    EXPECT_DOUBLE_EQ(Order->GetExecTime(), Clock.time());
    EXPECT_EQ(Order->GetFullSumm(), Money());
    EXPECT_TRUE(Messages().empty());

    // A connection in state 0 is not released, but still hangs the calls up.
    auto other = Registered(kCopyRef, kCopySession);
    S.Office().Blanks[kCopyRef].Connection = kConnection;
    S.Office().Blanks[kCopyRef].Calls['B'] = kCallB;
    // The first order's annul already hung this call up. Putting it back on the line lets the
    // second annul reach the host, which is why two hang-ups are expected below: one from each
    // order.
    S.Office().Calls[kCallB].LineState = plugin::kOnLine; // on the line again
    S.Office().Connections[kConnection] = {};
    ASSERT_TRUE(other->RefreshAccount(true));
    ASSERT_TRUE(other->SetSLNotes("N5"));
    EXPECT_TRUE(other->Annul(0));
    EXPECT_EQ(S.Office().Connections[kConnection].Releases, 0);
    EXPECT_EQ(S.Office().Calls[kCallB].HangUps, 2);
}

TEST_F(OrderLife, TheAnnulRuleRefusesTalksMoneyAndMissingNotes) {
    Complete();
    struct Case {
        std::int32_t Talk;
        const char* Notes;
        const char* Services;
        const char* Text; // UTF-8; empty when allowed
    };
    // The rule looks at the talk, then the money, then the notes. W1 in the second case is not
    // booked yet, but its cost already counts as money. The third case has neither talk nor money,
    // so the missing note is what is left to refuse it.
    const Case cases[] = {
        {10, "N5", "", "Нельзя аннулировать бланки с разговором!"},
        {0, "N5", "W1", "Нельзя аннулировать бланки с суммой!"}, // what the service would cost
        {0, "", "", "Нельзя аннулировать бланки без отметок!"},
        {0, "N5", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Order->SetTalkDuration(c.Talk);
        ASSERT_TRUE(Order->SetSLNotes(c.Notes));
        ASSERT_TRUE(Order->SetServices(c.Services));
        std::string message;
        EXPECT_EQ(Order->CanAnnulNow(message), *c.Text == 0);
        // When annulling is allowed the message is not compared, so the test promises nothing
        // about its content in that case.
        if (*c.Text) {
            EXPECT_EQ(message, cp1251::fromUtf8(c.Text));
        }
    }

    // Money already booked refuses too; with no note the account allows,
    // none is needed.
    Order->SetSummB(Units(1));
    std::string message;
    EXPECT_FALSE(Order->CanAnnulNow(message));
    EXPECT_EQ(message, "Нельзя аннулировать бланки с суммой!"_w);
    Order->SetSummB(Money());
    ASSERT_TRUE(Order->SetSLNotes(""));
    // Takes out the N5 item, code 1001, along with any other from 1000 up. The refresh has to come
    // after it, so that the account no longer offers a note and the order may be annulled without
    // one.
    std::erase_if(S.Office().Tariff.Items, [](const host::TarItem& item) { return item.Code >= 1000; });
    ASSERT_TRUE(Order->RefreshAccount(true)); // the account allows again
    EXPECT_TRUE(Order->CanAnnulNow(message));
}

TEST_F(OrderLife, ARefusedAnnulShowsItsReasonOnTheFormAgain) {
    ScopedModuleForm module;
    Complete();
    Order->SetTalkDuration(10);
    Connect(2);
    // The order is on the form before the annul is tried, so the test can see that it is still
    // shown after the refusal, with the reason given once as a message and kept as the last error.
    ASSERT_TRUE(Order->ShowForm(0));
    EXPECT_FALSE(Order->Annul(0));
    EXPECT_EQ(Order->GetLastError(), "Нельзя аннулировать бланки с разговором!"_w);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{std::string("Нельзя аннулировать бланки с разговором!"_w)});
    EXPECT_TRUE(Order->IsShown());
    EXPECT_EQ(Order->GetStatus(), blank::stInService);
    EXPECT_TRUE(HostOrder().Commands.empty());
    // Released before the rule refused, as the order of the steps has it.
    EXPECT_EQ(S.Office().Connections[kConnection].Releases, 1);
}

// Postpone.

TEST_F(OrderLife, PostponingPutsTheOrderBackInTheQueueWithItsAccountFixed) {
    CallOnLine('A', kCallA, "84951234567", 3);
    CallOnLine('B', kCallB, "88121234567", 4);
    Complete();
    // The active account had already set this to 1. It is put to 0 so that the 1 found below can
    // come only from postponing.
    Order->SetAccountFixed(0);
    // Unlike archiving, which leaves the calls alone while the connection is in this state,
    // postponing hangs up both sides.
    Connect(plugin::csConnected);
    S.Host.ClearRequests();
    EXPECT_TRUE(Order->Postpone());
    EXPECT_EQ(Told({RequestCode::rqCallHangUp, RequestCode::rqBlankPostpone}),
              (std::vector<std::string>{"rqCallHangUp A", "rqCallHangUp B", "rqBlankPostpone order"}));
    EXPECT_EQ(Order->GetStatus(), blank::stPostponed);
    EXPECT_EQ(LastLine(), "Отложен"_w);
    EXPECT_EQ(Order->GetAccountFixed(), 1);
    EXPECT_EQ(Order->GetLastOper(), kOperator);
}

TEST_F(OrderLife, AnOrderWithMoneyIsNotPostponedAndOnlyAShownOneSaysSo) {
    ScopedModuleForm module;
    // The same refusal is tried twice, first with the order not shown and then on the form. The
    // reason appears as a message the second time, and the last error stays empty both times.
    Order->SetSummB(Units(5'000));
    EXPECT_FALSE(Order->Postpone());
    EXPECT_TRUE(Messages().empty());
    ASSERT_TRUE(Order->ShowForm(0));
    EXPECT_FALSE(Order->Postpone());
    EXPECT_EQ(Messages(),
              std::vector<std::string>{std::string("Нельзя ставить в очередь бланки с суммой!"_w)});
    EXPECT_EQ(Order->GetLastError(), "");
    EXPECT_EQ(Order->GetStatus(), blank::stInService);
    EXPECT_TRUE(HostOrder().Commands.empty());
}

// Execute.

TEST_F(OrderLife, AnOrderWithMoneyIsExecutedAndItsAccountGoesBackToViewing) {
    Complete();
    // Checked before executing, since the emptiness expected afterwards would otherwise prove
    // nothing.
    EXPECT_FALSE(Order->GetNewLocPhones().empty());
    EXPECT_TRUE(Order->Execute());
    EXPECT_EQ(HostOrder().Commands, std::vector<std::uint32_t>{plugin::ToCode(RequestCode::rqBlankExecute)});
    EXPECT_TRUE(Order->GetNewLocPhones().empty());
    EXPECT_TRUE(Order->GetNewDestPhones().empty());
    EXPECT_EQ(Order->GetAccountState(), blank::asViewOnly);
    EXPECT_EQ(Order->GetStatus(), blank::stInService); // the host executes it
    EXPECT_TRUE(Messages().empty());
}

TEST_F(OrderLife, AnOrderTheHostConnectsWhileExecutingKeepsItsAccountActive) {
    // The host may connect the sides while it carries the command out; the
    // order then goes on talking on the account it just activated.
    Complete();
    // The hook sees the host's other requests too, so it filters on the execute command. By the
    // time Execute gets its answer the order is linked to a connected line, and the account stays
    // active where the test above saw it go back to viewing.
    S.Host.SetHook([this](host::HookContext& c) {
        if (!c.Is(RequestCode::rqBlankExecute)) return;
        HostOrder().Connection = kConnection;
        S.Office().Connections[kConnection].State = plugin::csConnected;
    });
    EXPECT_TRUE(Order->Execute());
    EXPECT_EQ(Order->GetAccountState(), blank::asActive);
}

TEST_F(OrderLife, WithoutMoneyACallOnSideAIsRefusedAndAnOrderWithoutOneIsExecuted) {
    // Emptied before Complete, so the account is already without money when it is made active.
    Payer().Balance = Money();
    Complete();
    AttachCall('A', kCallA, "84951234567", 3);
    EXPECT_FALSE(Order->Execute());
    EXPECT_TRUE(HostOrder().Commands.empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Недостаточно денег для разговора."_w)});

    // Drops the call and the message of the refused attempt, so that the lists compared below hold
    // what the second Execute did. Without a call on side A the shortage is a warning and the
    // order still goes to the host.
    HostOrder().Calls.clear();
    HostOrder().Messages.clear();
    EXPECT_TRUE(Order->Execute());
    EXPECT_EQ(HostOrder().Commands, std::vector<std::uint32_t>{plugin::ToCode(RequestCode::rqBlankExecute)});
    // Shown once, before the order goes.
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Недостаточно денег для разговора."_w)});
}

TEST_F(OrderLife, AnExecuteTheOfficeRefusesSaysWhy) {
    // The office's reason why no talk can be paid (no tariff for side B, so
    // no seconds): its text, and nothing executed.
    Complete();
    // A number the office has no tariff for, set after the account became active. The office's own
    // reason is shown, and not the order's text about tariff settings.
    Order->SetDestPhones("70001112233");
    EXPECT_FALSE(Order->Execute());
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Нет тарифа"_w)});

    // An incomplete order: its check's text, shown once.
    HostOrder().Messages.clear();
    Order->SetDestPhones("");
    EXPECT_FALSE(Order->Execute());
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Не введен код населенного пункта!"_w)});

    // No account to activate: its text on the panel too.
    Payer().Number = "0000";
    auto other = Registered(kCopyRef, kCopySession);
    EXPECT_FALSE(other->Execute());
    EXPECT_EQ(other->GetInfoText(), "Нет счета"_w);
    EXPECT_EQ(S.Office().Blanks[kCopyRef].Messages, std::vector<std::string>{std::string("Нет счета"_w)});
    EXPECT_TRUE(HostOrder().Commands.empty());
    EXPECT_TRUE(S.Office().Blanks[kCopyRef].Commands.empty());
}

// Duplicate.

class OrderDuplicate : public OrderLife {
protected:
    // The copy is registered first because its key is what the host's blank must return. The order
    // is then filled with values a duplicate has to keep, such as the services and notes, and ones
    // it has to drop, such as the note N5, number A and the talk's start. Saving it as text comes
    // last, so the copy begins with all of them. The setters' results are not asserted, since
    // ASSERT cannot be used in a constructor.
    OrderDuplicate() {
        Copy = Registered(kCopyRef, kCopySession);
        HostOrder().Duplicate = Copy->GetObjectKey();
        Complete();
        Order->SetServices("W1");
        Order->SetSLNotes("N5");
        Order->SetNotes("note");
        Order->SetNumberA("84951234567");
        Order->SetTalkStart(At(2024, 3, 5, 10, 0, 0));
        Order->SetTalkDuration(0);
        Copy->LoadFromText(Order->SaveToText()); // what the host's copy starts from
    }
    std::shared_ptr<PaidOrder> Copy;
};

TEST_F(OrderDuplicate, KeepingTheOrderHandsTheCopyToTheOperator) {
    ScopedModuleForm module;
    Order->SetProcTime(At(2024, 3, 5, 9, 0, 0));
    // Loaded again because the constructor made its snapshot before the ordered time was set.
    Copy->LoadFromText(Order->SaveToText());
    // Taken from the copy before duplicating and compared as a whole later; the text set in the
    // constructor is just looked for inside it.
    const std::string notes = Copy->GetNotes();
    ASSERT_TRUE(Order->ShowForm(0));
    CallOnLine('A', kCallA, "84951234567", 3);
    S.Office().Calls[kCallA].LineState = plugin::kOnLine;
    Connect(plugin::csReleased);
    S.Host.ClearRequests();

    EXPECT_EQ(Order->Duplicate(0), Copy);
    // The locks are nested: the order's session is locked first and unlocked last, and the copy's
    // session is locked while the call is moved to it. The call is set on the old session before
    // it is attached to the new one.
    EXPECT_EQ(Told({RequestCode::rqSessionLock, RequestCode::rqSessionUnlock, RequestCode::rqBlankDuplicate,
                    RequestCode::rqSessionSetCall, RequestCode::rqSessionKeepConnection,
                    RequestCode::rqSessionAttachCall}),
              (std::vector<std::string>{"rqSessionLock session", "rqBlankDuplicate order",
                                        "rqSessionSetCall session", "rqSessionLock copy session",
                                        "rqSessionKeepConnection session", "rqSessionAttachCall copy session",
                                        "rqSessionUnlock copy session", "rqSessionUnlock session"}));
    EXPECT_EQ(Session(kCopySession).Attached['A'], kCallA);
    EXPECT_TRUE(Copy->IsShown());
    EXPECT_EQ(Order->GetStatus(), blank::stInService);
    // Kind 0 keeps the order, so no closing command may reach the host.
    EXPECT_TRUE(HostOrder().Commands.empty());

    // The copy keeps the order and its services, not what happened to it.
    EXPECT_EQ(Copy->GetServices(), "W1");
    EXPECT_EQ(Copy->GetNotes(), notes);
    EXPECT_NE(notes.find("note"), std::string::npos);
    EXPECT_EQ(Copy->GetLocPhones(), "84951234567");
    EXPECT_EQ(Copy->GetSLNotes(), "");
    EXPECT_EQ(Copy->GetNumberA(), "");
    EXPECT_EQ(Copy->GetTalkStart(), 0);
    EXPECT_EQ(Copy->GetAccountFixed(), 0);
    EXPECT_DOUBLE_EQ(Copy->GetProcTime(), Clock.time()); // the ordered time had passed
}

TEST_F(OrderDuplicate, ArchivingOrAnnulingTheOrderClosesItBehindTheCopy) {
    struct Case {
        std::int32_t Kind;
        blank::tBlankStatus Status;
        RequestCode Command;
    };
    for (const Case& c : {Case{1, blank::stArchived, RequestCode::rqBlankArchive},
                          Case{2, blank::stAnnulled, RequestCode::rqBlankAnnul}}) {
        SCOPED_TRACE(c.Kind);
        // The same order is used for both kinds, so it is put back in service after the first pass
        // has archived it.
        Order->SetStatus(blank::stInService);
        // Annulling is refused over booked money or the cost of a service, so the sum and W1 are
        // both cleared. The note N5 from the constructor stays and meets the rule about notes.
        Order->SetSummB(Money());
        ASSERT_TRUE(Order->SetServices(""));
        HostOrder().Commands.clear();
        S.Host.ClearRequests();
        EXPECT_EQ(Order->Duplicate(c.Kind), Copy);
        EXPECT_EQ(Order->GetStatus(), c.Status);
        EXPECT_EQ(HostOrder().Commands, std::vector<std::uint32_t>{plugin::ToCode(c.Command)});
        // Unlocked before it closes, so the host may store it; not again after.
        EXPECT_EQ(Told({RequestCode::rqSessionLock, RequestCode::rqSessionUnlock}),
                  (std::vector<std::string>{"rqSessionLock session", "rqSessionUnlock session",
                                            "rqSessionLock copy session", "rqSessionUnlock copy session"}));
        EXPECT_EQ(Told({RequestCode::rqSessionKeepConnection}), std::vector<std::string>{});
    }
}

TEST_F(OrderDuplicate, ARefusedAnnulMakesNoCopyAndShowsWhy) {
    ScopedModuleForm module;
    ASSERT_TRUE(Order->ShowForm(0));
    // The talk makes annulling impossible. The rule is asked before the host, so no duplicate is
    // requested and no copy is left without its original closed. The session was locked by then
    // and must be unlocked on this way out too.
    Order->SetTalkDuration(10);
    S.Host.ClearRequests();
    EXPECT_EQ(Order->Duplicate(2), nullptr);
    EXPECT_EQ(Told({RequestCode::rqBlankDuplicate}), std::vector<std::string>{});
    EXPECT_EQ(Order->GetLastError(), "Нельзя аннулировать бланки с разговором!"_w);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{std::string("Нельзя аннулировать бланки с разговором!"_w)});
    EXPECT_TRUE(Order->IsShown());
    EXPECT_EQ(Order->GetStatus(), blank::stInService);
    EXPECT_EQ(Session().Locks, 1);
    EXPECT_EQ(Session().Unlocks, 1);
}

TEST_F(OrderDuplicate, NoCopyFromTheHostOrNoKindLeavesTheOrderAsItWas) {
    ScopedModuleForm module;
    ASSERT_TRUE(Order->ShowForm(0));
    // A zero key is the host's answer that it made no copy. Kind 1 would have archived the order,
    // but it stays in service.
    HostOrder().Duplicate = 0;
    EXPECT_EQ(Order->Duplicate(1), nullptr);
    EXPECT_EQ(Order->GetLastError(), "Не удается создать дубль бланка!"_w);
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string("Не удается создать дубль бланка!"_w)});
    EXPECT_TRUE(Order->IsShown());
    EXPECT_EQ(Order->GetStatus(), blank::stInService);

    // With the key valid again, kinds 3 and -1 can fail only for being unknown. They are turned
    // away before the host is asked for a duplicate.
    HostOrder().Duplicate = Copy->GetObjectKey();
    S.Host.ClearRequests();
    for (const std::int32_t kind : {3, -1}) {
        EXPECT_EQ(Order->Duplicate(kind), nullptr);
        EXPECT_TRUE(Order->IsShown());
    }
    EXPECT_EQ(Told({RequestCode::rqBlankDuplicate}), std::vector<std::string>{});
    EXPECT_TRUE(HostOrder().Commands.empty());
    // Three calls to Duplicate, one without a copy and two with an unknown kind, each lock the
    // session once and unlock it once. Clearing the requests in between does not reset these
    // counters.
    EXPECT_EQ(Session().Locks, 3);
    EXPECT_EQ(Session().Unlocks, 3);
}

} // namespace
} // namespace kv::testing

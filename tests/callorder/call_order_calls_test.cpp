// The call-order blank following the host's calls against the simulated
// office: calls attached and put through, state changes with the release
// rules, the sides connected, the talk's events and end, forced dialling.
#include "blank/blank_error.h"
#include "blank/fake_form.h"
#include "log/log_test_support.h"
#include "log/module_log.h"
#include "order_office.h"
#include "plugin/object_manager.h"
#include "plugin/rmt_proxies.h"

#include <chrono>
#include <limits>

namespace kv::testing {
namespace {

// Records the archiving the idle call A may ask for instead of doing it.
class RecordingOrder : public PaidOrder {
public:
    using PaidOrder::PaidOrder;
    // Leaves status and charges alone, so a test can go on with the order after an archive
    // request. A test that wants real archiving calls PaidOrder::Archive by its qualified name.
    bool Archive(std::int32_t flag) override {
        Archived.push_back(flag);
        return true;
    }
    // A side other than kSideA is taken as side B, in the getter and the setter alike.
    bool AutoDial(char side) const { return side == blank::kSideA ? AutoDialA : AutoDialB; }
    void SetAutoDial(char side, bool value) { (side == blank::kSideA ? AutoDialA : AutoDialB) = value; }
    double TarTimeValue() const { return TarTime; }
    void SetTarTime(double value) { TarTime = value; }

    std::vector<std::int32_t> Archived;
};

class RecordingOrderClass : public PaidOrderClass {
public:
    plugin::ObjectRef Create(std::uint32_t hostRef, std::uint32_t session, std::int32_t high,
                             std::int32_t low) const override {
        return Make<RecordingOrder>(hostRef, session, high, low);
    }
};

// Tests here work in two steps: they edit the host's side through HostCall, S.Office() and the
// fixture's own AttachCall, then give the order the matching event. Editing the office sends the
// order nothing, so the expected effect appears only after the event.
class OrderCalls : public OrderOffice {
protected:
    static constexpr std::uint32_t kSession = 0x5E;
    static constexpr std::uint32_t kConn = 0xC0;

    OrderCalls() {
        FreshOrder();
        // The subscript alone creates the host session; attaching a call on side A later writes
        // the call's key into it.
        S.Office().Sessions[kSession];
    }

    void FreshOrder() {
        // The new order is created before the assignment lets go of the old one. It takes the same
        // host reference and tariff ids, while the office keeps its calls, charges and parameters,
        // so a looping test must reset those it depends on.
        Order = std::static_pointer_cast<PaidOrder>(Recording.Create(kHostRef, kSession, kTarHigh, kTarLow));
    }

    // Valid only while Order was made by Recording, as FreshOrder does; an order from another
    // class must not be read through this.
    RecordingOrder& Rec() { return static_cast<RecordingOrder&>(*Order); }
    static blank::CallRef CallOf(std::uint32_t key) { return plugin::ObjectManager()->CallFor(key); }
    host::Call& HostCall(std::uint32_t key) { return S.Office().Calls[key]; }
    host::Connection& Connect() {
        // Ties the connection to the blank and creates it on first use. Calling this again returns
        // the same connection with its release count kept.
        S.Office().Blanks[kHostRef].Connection = kConn;
        return S.Office().Connections[kConn];
    }
    // Both charges opened by the check and started as the sides connect:
    // side B is charge 1, side A charge 2.
    void Talking() {
        // The calls and the connection must be in place before the sides are joined. A failed
        // ASSERT_TRUE leaves only this helper, and the test that called it carries on.
        ReadyToTalk();
        Connect();
        ASSERT_TRUE(Order->CanConnectSides());
        Order->ConnectSides();
        ASSERT_TRUE(Order->GetServiceB() && Order->GetServiceB()->IsRunning());
        ASSERT_TRUE(Order->GetServiceA() && Order->GetServiceA()->IsRunning());
    }
    // Takes the total talked so far, not an increment: TalkFor(31) after TalkFor(30) moves the
    // clock by one second, and repeating a total moves it by none. Clock and talk duration thus
    // stay in step.
    void TalkFor(std::int32_t seconds) {
        Clock.advance(std::chrono::seconds(seconds - Order->GetTalkDuration()));
        Order->SetTalkDuration(seconds);
    }
    // The service 5 requests: who was identified, by which number.
    std::vector<std::string> Identified() const {
        std::vector<std::string> numbers;
        // The number is read at offset 64 from an array of 33 bytes; a record too short for it
        // gives an empty string.
        for (const host::RecordedRequest& r : Service(5))
            numbers.push_back(InnerRecord(r.Sent).Text(64, 33));
        return numbers;
    }
    // Makes the office refuse every request of one tariff service.
    void Refuse(std::int32_t service) {
        // The service number is captured by value because the hook runs long after this method has
        // returned. It is compared with the number at offset 4 of the inner record, so other
        // services are answered as before.
        S.Host.SetHook([service](host::HookContext& c) {
            if (c.Is(host::RequestCode::rqService) &&
                host::ServiceInner(c.Record).get<std::int32_t>(4) == service)
                c.Answer = false;
        });
    }

    // The office answers every update of a charge that the money allows
    // `seconds` of talk.
    void AllowOnUpdate(std::int32_t seconds) {
        S.Host.SetHook([seconds](host::HookContext& c) {
            if (!c.Is(host::RequestCode::rqService)) return;
            // Service 50 is the update of a charge. The hook rewrites one field of the record in
            // place and leaves the answer flag alone, so the update is not refused by it.
            const ByteView inner = host::ServiceInner(c.Record);
            if (inner.get<std::int32_t>(4) == 50) inner.put<std::int32_t>(1118, seconds);
        });
    }

    // Built before the constructor's body runs, which lets FreshOrder use it there.
    RecordingOrderClass Recording;
};

// The module log in a folder of its own for one test.
class ScopedLog {
public:
    // The temporary folder plays the host's directory: the log appears in Logs under it.
    ScopedLog() { log::StartLog(Host.Path("host.exe"), "/opt/module/pt_Kolvane.so"); }
    // A destructor's body runs before its members are destroyed, so logging stops while the
    // temporary folder still exists.
    ~ScopedLog() { log::StopLog(); }
    ScopedLog(const ScopedLog&) = delete;
    ScopedLog& operator=(const ScopedLog&) = delete;
    std::string Text() const {
        // The date and hour in the path are those of the fixture's frozen clock, 5 March 2024 at
        // 10:20:30.
        return log::testing::ContentOf(Host.Path("Logs/2024_03_05/10_pt_Kolvane.so.log"));
    }

private:
    log::testing::TempFolder Host;
};

// ---- attaching, detaching, releasing ----

TEST_F(OrderCalls, AnOutgoingCallAPutsItsNumberFirstAndIdentifiesTheCallerByIt) {
    // The caller dials as 123 but is registered under another number, which lets the test tell the
    // number sent from the number the session learns.
    S.Office().Tariff.Callers.push_back({"123", "84950000123", 7, "4951234567"});
    Order->SetLocPhones("456");
    AttachCall('A', kCallA, "123", 3);
    // A changed first phone identifies the caller too, so the requests caused by the setup are
    // dropped before the step under test.
    S.Host.ClearRequests();

    Order->AttachCall(CallOf(kCallA));

    EXPECT_EQ(Order->GetLocPhones(), "123,456");
    EXPECT_EQ(Identified(), std::vector<std::string>{"123"});
    EXPECT_EQ(Order->GetTarSession()->GetCallerNumber(), "84950000123");
    EXPECT_EQ(S.Office().Sessions[kSession].Call, kCallA);
    // The call's own number is not handed to the call again; the typed
    // one still is.
    EXPECT_EQ(Order->GetNewLocPhones(), "456");

    // A number already listed stays where it is.
    Order->AttachCall(CallOf(kCallA));
    // Attaching the same call twice must not list 123 twice.
    EXPECT_EQ(Order->GetLocPhones(), "123,456");
}

TEST_F(OrderCalls, AnIncomingCallAIsIdentifiedByWhatTheCallCarries) {
    // With host parameter 105 absent or 1, the number the caller is registered under goes in front
    // of the typed 456; with 0 the list stays as typed. The caller is identified in all three
    // cases.
    const struct {
        std::optional<std::int32_t> Param105;
        const char* Phones;
    } cases[] = {{std::nullopt, "4951234567,456"}, {1, "4951234567,456"}, {0, "456"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Phones);
        if (c.Param105)
            S.Office().NumberParams[105] = *c.Param105;
        else
            S.Office().NumberParams.erase(105);
        // Starts the list over, since the case before may have left the caller's number in it.
        Order->SetLocPhones("456");
        // The call gets no number of its own, so the number used for identification can come only
        // from its Ani.
        AttachCall('A', kCallA, "", 3);
        host::Call& call = HostCall(kCallA);
        call.Incoming = true;
        call.Ani = "1234567";
        call.IdentKind = 2;
        call.IdentText = "ИД"_w;
        S.Host.ClearRequests();

        Order->OnCallAttached(CallOf(kCallA));

        EXPECT_EQ(Order->GetLocPhones(), c.Phones);
        ASSERT_EQ(Identified(), std::vector<std::string>{"1234567"});
        const InnerRecord sent = LastSent(5);
        EXPECT_EQ(sent.At<std::int32_t>(60), 3);  // the call's channel
        EXPECT_EQ(sent.At<std::int32_t>(105), 2); // its identification kind
        EXPECT_EQ(sent.Text(109, 65), std::string("ИД"_w));
        EXPECT_EQ(Order->GetTarSession()->GetCallerNumber(), "4951234567");
    }
}

TEST_F(OrderCalls, ACallOnSideBChangesNoPhonesButTheFormIsRefreshed) {
    ScopedModuleForm module;
    module.Form->BindBlank(Order.get());
    Order->SetLocPhones("456");
    AttachCall('B', kCallB, "88121234567", 4);
    // Setting up the order may already have reached the form; only what the attached call causes
    // is to be compared.
    module.Form->Calls.clear();
    Order->OnCallAttached(CallOf(kCallB));
    EXPECT_EQ(Order->GetLocPhones(), "456");
    // The session's call stays 0: only a call on side A is written to it.
    EXPECT_EQ(S.Office().Sessions[kSession].Call, 0u);
    EXPECT_EQ(module.Form->Calls, "refresh;");
    // The form holds a bare pointer to the order, so the two are parted before the local form goes
    // out of scope.
    module.Form->BindBlank(nullptr);
}

TEST_F(OrderCalls, AReleasedOrDetachedCallClosesAndBooksItsSidesCharge) {
    Talking();
    TalkFor(30);
    Order->UpdateServices();
    S.Host.ClearRequests();

    Order->OnCallReleased(CallOf(kCallB), 0);
    EXPECT_EQ(Order->GetServiceB(), nullptr);
    EXPECT_TRUE(ChargeOf(1).Finished);
    // 9 is the end code a charge gets when the sides connect; an ordinary release leaves it
    // unchanged.
    EXPECT_EQ(ChargeOf(1).EndCode, 9);
    EXPECT_EQ(ChargeOf(1).Seconds, 30);
    EXPECT_EQ(Order->GetSummB(), ChargeOf(1).Booked);
    EXPECT_GT(Order->GetSummB(), Money());
    EXPECT_TRUE(Identified().empty());

    Order->DetachCall(CallOf(kCallA));
    EXPECT_EQ(Order->GetServiceA(), nullptr);
    EXPECT_TRUE(ChargeOf(2).Finished);
    EXPECT_EQ(Order->GetSummA(), ChargeOf(2).Booked);
    // An outgoing call A leaves the caller as identified.
    EXPECT_TRUE(Identified().empty());

    // Released, call A identifies the caller by the first phone again.
    Order->OnCallReleased(CallOf(kCallA), 0);
    // Side A's charge is already gone through the detach, so this release has nothing to close and
    // still has to work.
    EXPECT_EQ(Identified(), std::vector<std::string>{"84951234567"});
}

// The talk ran out and the office let both calls go before the order was
// archived: side B's charge booked the talk and the service when it closed,
// so archiving opens no fresh charge that would book them again.
TEST_F(OrderCalls, ArchivingAfterTheCallsWereLetGoChargesTheTalkAndServicesOnce) {
    ASSERT_TRUE(Order->SetServices("W1"));
    Talking();
    TalkFor(30);
    Order->UpdateServices();
    Order->OnCallReleased(CallOf(kCallB), 0);
    Order->OnCallReleased(CallOf(kCallA), 0);
    const Money booked = Ledger();
    // W1 alone costs 0.50, that is 5,000 units, so a larger sum proves the talk was booked as
    // well. Without this the equalities below could hold for an order that booked too little.
    ASSERT_GT(booked, Units(5'000));
    const std::size_t charges = S.Office().Tariff.Charges.size();

    // The qualified call goes past RecordingOrder's override, which would merely note the request
    // and answer true.
    ASSERT_TRUE(Order->PaidOrder::Archive(false)) << Order->GetLastError();
    EXPECT_EQ(Ledger(), booked);
    EXPECT_EQ(S.Office().Tariff.Charges.size(), charges);
    EXPECT_EQ(Order->GetFullSumm(), booked);
    EXPECT_EQ(Order->GetStatus(), blank::stArchived);
}

TEST_F(OrderCalls, EventsGivenACallNeedOne) {
    EXPECT_THROW(Order->OnCallAttached(nullptr), blank::BlankOperationError);
    EXPECT_THROW(Order->OnCallStateChanged(nullptr), blank::BlankOperationError);
    EXPECT_THROW(Order->OnCallConnected(nullptr), blank::BlankOperationError);
    EXPECT_THROW(Order->GetCallReadiness(nullptr), blank::BlankOperationError);
}

TEST_F(OrderCalls, TariffDataGoesToTheCallsOwnSide) {
    Talking();
    HostCall(kCallB).TarData = {1, 2, 3, 4.5};
    HostCall(kCallA).TarData = {5, 6, 7, 8.5};
    Order->OnCallTariffData(CallOf(kCallB));
    const plugin::tCallTarData& b = Order->GetServiceB()->GetCallTariffData();
    EXPECT_EQ(b.A, 1);
    EXPECT_EQ(b.B, 2);
    EXPECT_EQ(b.C, 3);
    EXPECT_EQ(b.D, 4.5);
    // The data is taken over when the event arrives and only for the side whose call it names, so
    // side A still shows 0 although the host already has 7 for it.
    EXPECT_EQ(Order->GetServiceA()->GetCallTariffData().C, 0);
    Order->OnCallTariffData(CallOf(kCallA));
    EXPECT_EQ(Order->GetServiceA()->GetCallTariffData().C, 7);
    EXPECT_EQ(Order->GetServiceB()->GetCallTariffData().C, 3);
}

TEST_F(OrderCalls, ChangedCallInfoOnSideAIdentifiesTheCallerAnew) {
    AttachCall('A', kCallA, "1234567", 3);
    AttachCall('B', kCallB, "88121234567", 4);
    // The fixture's AttachCall changed only the office and the order got no attach event, so there
    // is no earlier identification to clear away.
    Order->OnCallInfoChanged(CallOf(kCallB));
    EXPECT_TRUE(Identified().empty());
    Order->OnCallInfoChanged(CallOf(kCallA));
    EXPECT_EQ(Identified(), std::vector<std::string>{"1234567"});
}

// ---- readiness and state changes ----

TEST_F(OrderCalls, CallReadinessOfSideAFollowsModeThenState) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // On side A mode 3 is answered as it is. With mode 0 the answer is the state less 11, so 12
    // gives 1 and 20 gives 9, while state 0 stays 0. The lowest int32 less 11 wraps to the highest
    // less 10. Side B ignores the mode and answers the bare state.
    const struct {
        char Side;
        std::uint8_t Mode;
        std::int32_t State;
        std::int32_t Readiness;
    } cases[] = {
        {'A', 0, 12, 1},
        {'A', 0, 11, 0},
        {'A', 0, 0, 0},
        {'A', 0, 20, 9},
        {'A', 3, 12, 3},
        {'A', 0, kMin, std::numeric_limits<std::int32_t>::max() - 10}, // wraps, never overflows
        {'B', 3, 12, 12},
        {'B', 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Side << " mode " << int{c.Mode} << " state " << c.State);
        AttachCall(c.Side, kCallA, "123", 3);
        HostCall(kCallA).Mode = c.Mode;
        HostCall(kCallA).State = c.State;
        EXPECT_EQ(Order->GetCallReadiness(CallOf(kCallA)), c.Readiness);
    }
}

TEST_F(OrderCalls, AnIdleCallIsReleasedUnlessItsChannelIsKept) {
    // States 0 and 11 are idle; a call in state 12 is left alone. A channel of type СЛМ is kept
    // unless the parameter of its side is set: 109 releases it on side B, 108 on side A, and
    // neither works for the other side. On side A an incoming call in state 11 is kept where an
    // outgoing one is released.
    const struct {
        char Side;
        std::int32_t State;
        std::string_view Type;      // channel type text; empty: none
        std::string_view Direction; // channel direction text; empty: none
        std::int32_t Param;         // 0 none, else that host parameter := 1
        bool Incoming;
        bool Released;
    } cases[] = {
        {'B', 11, "", "", 0, false, true},         {'B', 11, "ПА"_w, "", 0, false, false},
        {'B', 11, "МГЛ"_w, "", 0, false, false},   {'B', 0, "АДАСЭ(д)"_w, "", 0, false, false},
        {'B', 11, "СЛМ"_w, "", 0, false, false},   {'B', 11, "СЛМ"_w, "", 109, false, true},
        {'B', 11, "СЛМ"_w, "", 108, false, false}, {'B', 0, "", "", 0, false, true},
        {'B', 0, "", "исход"_w, 0, false, false},  {'B', 0, "СЛМ"_w, "", 0, true, true},
        {'B', 12, "", "", 0, false, false},        {'A', 11, "", "", 0, false, true},
        {'A', 11, "", "", 0, true, false},         {'A', 11, "ПА"_w, "", 0, false, false},
        {'A', 11, "СЛМ"_w, "", 109, false, false}, {'A', 11, "СЛМ"_w, "", 108, false, true},
        {'A', 0, "", "исход"_w, 0, false, false},  {'A', 0, "", "вход"_w, 0, false, true},
        {'A', 12, "", "", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Side << " state " << c.State << " " << cp1251::toUtf8(c.Type)
                                          << cp1251::toUtf8(c.Direction) << " param " << c.Param
                                          << (c.Incoming ? " incoming" : ""));
        // Channel texts and parameters live in the office, so without clearing them one case would
        // decide the next.
        S.Office().ChannelInfo.clear();
        S.Office().NumberParams.erase(108);
        S.Office().NumberParams.erase(109);
        // The key pairs the channel, 5 as attached below, with the kind of text: 2 is the type and
        // 3 the direction.
        if (!c.Type.empty()) S.Office().ChannelInfo[{5, 2}] = std::string(c.Type);
        if (!c.Direction.empty()) S.Office().ChannelInfo[{5, 3}] = std::string(c.Direction);
        if (c.Param) S.Office().NumberParams[c.Param] = 1;
        const std::uint32_t key = c.Side == 'A' ? kCallA : kCallB;
        AttachCall(c.Side, key, "123", 5);
        host::Call& call = HostCall(key);
        call.State = c.State;
        // The line must not be off, as that state breaks charges off instead of weighing a
        // release.
        call.LineState = plugin::kSeized;
        call.Incoming = c.Incoming;
        call.Releases = 0;
        Order->OnCallStateChanged(CallOf(key));
        EXPECT_EQ(call.Releases, c.Released ? 1 : 0);
    }
}

TEST_F(OrderCalls, ChannelKindsNeedTheHostsText) {
    S.Office().ChannelInfo[{1, 2}] = std::string("МГЛ"_w);
    S.Office().ChannelInfo[{2, 2}] = std::string("СЛМ"_w);
    S.Office().ChannelInfo[{3, 3}] = std::string("исход"_w);
    S.Office().ChannelInfo[{4, 2}] = std::string("мгл"_w);
    EXPECT_TRUE(tCustomMTF5::IsKeptChannel(1));
    EXPECT_FALSE(tCustomMTF5::IsKeptChannel(2));
    // The type is compared with its letter case: мгл is not taken for МГЛ.
    EXPECT_FALSE(tCustomMTF5::IsKeptChannel(4));
    EXPECT_TRUE(tCustomMTF5::IsSlmChannel(2));
    EXPECT_FALSE(tCustomMTF5::IsSlmChannel(1));
    EXPECT_TRUE(tCustomMTF5::IsOutgoingChannel(3));
    EXPECT_FALSE(tCustomMTF5::IsOutgoingChannel(1)); // kind 2 only, not direction
    EXPECT_FALSE(tCustomMTF5::IsKeptChannel(-1));
    // Channel 1 counted as kept above; when the host refuses to tell, the answer falls back to
    // false.
    S.Host.AnswerFalse(host::RequestCode::rqChannelInfo);
    EXPECT_FALSE(tCustomMTF5::IsKeptChannel(1));
}

TEST_F(OrderCalls, ACallOffTheLineBreaksTheChargesOffWithItsState) {
    Talking();
    // One call going off the line affects both sides: the order marks A's charge too, although
    // only B's call changed.
    HostCall(kCallB).State = 7;
    HostCall(kCallB).LineState = plugin::kOffLine;
    Order->OnCallStateChanged(CallOf(kCallB));
    // Both broken off: still there, with the call's state as end code.
    EXPECT_EQ(Order->GetServiceBEndCode(), 7);
    EXPECT_EQ(Order->GetServiceAEndCode(), 7);
    EXPECT_FALSE(ChargeOf(1).Finished);
    Order->OnCallReleased(CallOf(kCallB), 0);
    // The release closes the charge with the 7 kept from the break-off, not with the 9 it got at
    // connection.
    EXPECT_EQ(ChargeOf(1).EndCode, 7);
}

TEST_F(OrderCalls, AChargeNeverStartedIsClosedByTheCallOffTheLine) {
    for (const char side : {'B', 'A'}) {
        SCOPED_TRACE(side);
        ReadyToTalk();
        ASSERT_TRUE(side == 'B' ? Order->OpenServiceB() : Order->OpenServiceA());
        // Charges are numbered from 1 as they are opened, so the count right after opening is the
        // new charge's number.
        const auto id = static_cast<std::int32_t>(S.Office().Tariff.Charges.size());
        const std::uint32_t key = side == 'B' ? kCallB : kCallA;
        HostCall(key).State = 7;
        HostCall(key).LineState = plugin::kOffLine;
        Order->OnCallStateChanged(CallOf(key));
        EXPECT_EQ(side == 'B' ? Order->GetServiceB() : Order->GetServiceA(), nullptr);
        EXPECT_TRUE(ChargeOf(id).Finished);
        // A charge that never started ends with 501 alone; the call's state 7 does not enter into
        // it.
        EXPECT_EQ(ChargeOf(id).EndCode, 501);
        EXPECT_EQ(ChargeOf(id).Seconds, 0);
    }
}

TEST_F(OrderCalls, AnIdleCallAGetsItsFirstPhoneBackAndHangsUpAPaidTalkOnB) {
    Talking();
    S.Office().Blanks[kHostRef].NumberA = "84951234567"; // side A's minute costs 1.00
    TalkFor(30);
    HostCall(kCallA).State = 11;
    HostCall(kCallA).LineState = plugin::kSeized;
    // Emptied so that an address found after the event can only have been set by it.
    HostCall(kCallA).DialAddress.reset();
    HostCall(kCallB).LineState = plugin::kOnLine;
    Order->OnCallStateChanged(CallOf(kCallA));
    ASSERT_TRUE(HostCall(kCallA).DialAddress);
    EXPECT_EQ(HostCall(kCallA).DialAddress->Number(), "84951234567");
    EXPECT_EQ(HostCall(kCallA).DialAddress->Channel(), -1);
    EXPECT_EQ(HostCall(kCallB).HangUps, 1);
    // Host parameter 104 is not set, so the order hangs up side B; with the parameter set, the
    // next test gets an archive request instead.
    EXPECT_TRUE(Rec().Archived.empty());

    // Without phones the dial address is cleared; before any talk B stays.
    Order->SetLocPhones("");
    // With no seconds talked the second event must not hang up B again, so the count stays at the
    // 1 from the first event.
    Order->SetTalkDuration(0);
    Order->OnCallStateChanged(CallOf(kCallA));
    EXPECT_FALSE(HostCall(kCallA).DialAddress);
    EXPECT_EQ(HostCall(kCallB).HangUps, 1);
}

TEST_F(OrderCalls, AnIdleCallAArchivesATalkedOrderWhenTheHostSaysSo) {
    Talking();
    TalkFor(30);
    S.Office().NumberParams[104] = 1;
    HostCall(kCallA).State = 0;
    HostCall(kCallA).LineState = plugin::kSeized;
    HostCall(kCallA).DialAddress.reset();
    HostCall(kCallB).LineState = plugin::kOnLine;
    Order->OnCallStateChanged(CallOf(kCallA));
    EXPECT_EQ(Rec().Archived, std::vector<std::int32_t>{0});
    // Archiving takes the place of both other steps: call A gets no phone back and call B is not
    // hung up, although B is on a line as in the test before.
    EXPECT_FALSE(HostCall(kCallA).DialAddress);
    EXPECT_EQ(HostCall(kCallB).HangUps, 0);

    // Not while nothing was talked.
    Order->SetTalkDuration(0);
    Order->OnCallStateChanged(CallOf(kCallA));
    EXPECT_EQ(Rec().Archived.size(), 1u);
}

TEST_F(OrderCalls, HangingUpNeedsAChannelAndALine) {
    Talking();
    // A negative channel is handed back as the answer, -1 or -5, without a hang-up. With a channel
    // but no line the answer is 0; only a call with both is hung up, once, and gives 1.
    const struct {
        std::int32_t Channel;
        plugin::tLineState Line;
        std::int32_t Answer;
        int HangUps;
    } cases[] = {
        {-1, plugin::kOnLine, -1, 0},
        {-5, plugin::kOnLine, -5, 0},
        {4, plugin::kOffLine, 0, 0},
        {4, plugin::kOnLine, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Channel);
        host::Call& call = HostCall(kCallB);
        call.Channel = c.Channel;
        call.LineState = c.Line;
        call.HangUps = 0;
        EXPECT_EQ(Order->HangUpCall(CallOf(kCallB), Order->GetServiceB().get()), c.Answer);
        EXPECT_EQ(call.HangUps, c.HangUps);
    }
}

// ---- putting sides through and connecting them ----

TEST_F(OrderCalls, ASidePutThroughBeforeTheTalkOpensItsChargeOnly) {
    ReadyToTalk();
    // Both flags are raised so that each step shows it lowers the flag of its own side only.
    Rec().SetAutoDial('B', true);
    Rec().SetAutoDial('A', true);
    S.Host.ClearRequests();

    EXPECT_TRUE(Order->OnCallConnected(CallOf(kCallB)));
    EXPECT_FALSE(Rec().AutoDial('B'));
    EXPECT_TRUE(Rec().AutoDial('A'));
    ASSERT_TRUE(Order->GetServiceB());
    EXPECT_EQ(Order->GetServiceB()->GetState(), blank::tssOpened);
    // The moment of putting through becomes the fixed tariff time, so the later price check does
    // not drift with the clock.
    EXPECT_EQ(Rec().TarTimeValue(), platform::now());
    EXPECT_TRUE(Identified().empty());

    // Side A dials another number than the host's: the caller is identified
    // by the dialled one.
    EXPECT_TRUE(Order->OnCallConnected(CallOf(kCallA)));
    EXPECT_FALSE(Rec().AutoDial('A'));
    ASSERT_TRUE(Order->GetServiceA());
    EXPECT_EQ(Order->GetServiceA()->GetState(), blank::tssOpened);
    EXPECT_EQ(Identified(), std::vector<std::string>{"84951234567"});
    // Service 40 starts a charge; opening both sides must not send it before the talk.
    EXPECT_EQ(Count(40), 0);
}

TEST_F(OrderCalls, ASideThatCannotBeChargedIsNotPutThrough) {
    ReadyToTalk();
    // No tariff of the office covers 8999, so side B's charge cannot be opened. The call's number
    // and the order's phone are changed together so that they still agree.
    HostCall(kCallB).Number = "89991234567";
    Order->SetDestPhones("89991234567");
    EXPECT_FALSE(Order->OnCallConnected(CallOf(kCallB)));
    EXPECT_EQ(Order->GetServiceB(), nullptr);
    EXPECT_EQ(Order->GetLastError(), std::string("Нет тарифа"_w));

    // Nor a side whose call the host took away.
    S.Office().Blanks[kHostRef].Calls.erase('A');
    EXPECT_FALSE(Order->OnCallConnected(CallOf(kCallA)));
    EXPECT_EQ(Order->GetServiceA(), nullptr);
}

TEST_F(OrderCalls, ASidePutThroughAgainDuringTheTalkStartsAFreshChargeForTheSecondsTalked) {
    Talking();
    TalkFor(30);
    Order->UpdateServices();
    ASSERT_EQ(S.Office().Tariff.Charges.size(), 2u);

    EXPECT_TRUE(Order->OnCallConnected(CallOf(kCallB)));
    // The old charge closed by the call, its sum kept.
    EXPECT_TRUE(ChargeOf(1).Finished);
    // Replacing a started charge adds 501 to the end code it already had: 9 + 501 = 510.
    EXPECT_EQ(ChargeOf(1).EndCode, 9 + 501);
    EXPECT_EQ(Order->GetSummB(), ChargeOf(1).Booked);
    // The new one started without a start time, marked, for 30 seconds.
    ASSERT_EQ(S.Office().Tariff.Charges.size(), 3u);
    EXPECT_TRUE(ChargeOf(3).Started);
    EXPECT_EQ(ChargeOf(3).StartTime, -1.0);
    EXPECT_TRUE(ChargeOf(3).Marked);
    EXPECT_EQ(ChargeOf(3).Seconds, 30);
    // Side A's running charge is told the same, forced and marked.
    EXPECT_TRUE(ChargeOf(2).Marked);
    // Both sides must agree on the seconds, so putting B through also updates A's running charge
    // and moves it to the marked state.
    EXPECT_EQ(Order->GetServiceA()->GetState(), blank::tssMarked);

    // The other side refusing the update keeps this one from going through.
    Refuse(50);
    EXPECT_FALSE(Order->OnCallConnected(CallOf(kCallA)));
}

TEST_F(OrderCalls, ConnectingTheSidesStartsBothChargesFromTheMomentOfConnection) {
    ReadyToTalk();
    // Gives side B something to book at the very start, which is why its charge is told 0 seconds
    // below while A's stays at -1, not told yet.
    ASSERT_TRUE(Order->SetServices("W1"));
    host::Connection& connection = Connect();
    ASSERT_TRUE(Order->CanConnectSides());
    Order->ConnectSides();

    for (const std::int32_t id : {1, 2}) {
        EXPECT_TRUE(ChargeOf(id).Started) << id;
        // The clock stands a quarter of a second past 10:20:30; the start time sent to the office
        // drops the fraction, whereas the talk's own start below keeps it.
        EXPECT_EQ(ChargeOf(id).StartTime, At(2024, 3, 5, 10, 20, 30)) << id;
    }
    // Side B's items are booked at once; side A has nothing to tell yet.
    EXPECT_EQ(Order->GetServiceB()->GetLastSeconds(), 0);
    EXPECT_EQ(Order->GetServiceA()->GetLastSeconds(), -1);
    EXPECT_EQ(Order->GetServiceBEndCode(), 9);
    EXPECT_EQ(Order->GetServiceAEndCode(), 9);
    EXPECT_EQ(Order->GetNumberA(), "84951234567");
    EXPECT_EQ(Order->GetNumberB(), "88121234567");
    EXPECT_EQ(Order->GetTalkStart(), platform::now());
    EXPECT_EQ(connection.Releases, 0);

    // Connected again later, the talk keeps its start.
    Clock.advance(std::chrono::seconds(40));
    Order->ConnectSides();
    // Date-times count in days, so 40 seconds are 40 / 86400.
    EXPECT_EQ(Order->GetTalkStart(), platform::now() - 40.0 / 86400);
    EXPECT_EQ(connection.Releases, 0);
}

TEST_F(OrderCalls, SidesThatCannotBeChargedAreNotConnected) {
    ReadyToTalk();
    host::Connection& connection = Connect();
    // Call A dials out but has no charge.
    ASSERT_TRUE(Order->OpenServiceB());
    Order->ConnectSides();
    // A talk that cannot be charged must not run, so the order drops the connection instead of
    // joining the sides.
    EXPECT_EQ(connection.Releases, 1);
    EXPECT_EQ(Order->GetServiceBEndCode(), 0);
    EXPECT_EQ(Order->GetTalkStart(), 0);

    // The office refuses to start side B's charge: side A is left alone.
    ASSERT_TRUE(Order->OpenServiceA());
    Refuse(40);
    Order->ConnectSides();
    EXPECT_EQ(connection.Releases, 2);
    // Side B has its 9 although the office refused the start, so the code does not depend on the
    // answer. Side A, which was not tried after the refusal, remains at 0.
    EXPECT_EQ(Order->GetServiceBEndCode(), 9);
    EXPECT_EQ(Order->GetServiceAEndCode(), 0);
    EXPECT_FALSE(ChargeOf(2).Started);
    EXPECT_EQ(Order->GetTalkStart(), 0);
}

TEST_F(OrderCalls, SidesConnectOnlyWithBothCallsChargedAndTheTalkAllowed) {
    EXPECT_FALSE(Order->CanConnectSides());
    ReadyToTalk();
    Order->SetOrderDuration(60);
    // 90 seconds talked exceed the 60 ordered, so joining is refused; at exactly 60 it is still
    // allowed.
    Order->SetTalkDuration(90);
    EXPECT_FALSE(Order->CanConnectSides());
    Order->SetTalkDuration(60);
    EXPECT_TRUE(Order->CanConnectSides());
    S.Office().Blanks[kHostRef].Calls.erase('B');
    EXPECT_FALSE(Order->CanConnectSides());
}

TEST_F(OrderCalls, ReadyToTalkNeedsBothCallsAndChargesInStep) {
    EXPECT_FALSE(Order->IsReadyToTalk());
    ReadyToTalk();
    EXPECT_FALSE(Order->IsReadyToTalk());
    ASSERT_TRUE(Order->OpenServiceB());
    EXPECT_FALSE(Order->IsReadyToTalk()); // call A dials out: it needs its charge
    HostCall(kCallA).Incoming = true;
    EXPECT_TRUE(Order->IsReadyToTalk());
    HostCall(kCallA).Incoming = false;
    ASSERT_TRUE(Order->OpenServiceA());
    EXPECT_TRUE(Order->IsReadyToTalk());
    ASSERT_TRUE(Order->GetServiceB()->Start(4, 0, false, "", "88121234567", platform::now()));
    EXPECT_TRUE(Order->IsReadyToTalk()); // no talk yet
    // With seconds on the talk, one charge running and the other only opened are out of step.
    // Before the talk the same pair passed, and starting side A's charge restores it.
    Order->SetTalkDuration(5);
    EXPECT_FALSE(Order->IsReadyToTalk());
    ASSERT_TRUE(Order->GetServiceA()->Start(3, 0, false, "", "84951234567", platform::now()));
    EXPECT_TRUE(Order->IsReadyToTalk());
}

// ---- the talk ----

TEST_F(OrderCalls, ATalkEventUpdatesBothChargesAndARefusalEndsTheConnection) {
    Talking();
    host::Connection& connection = S.Office().Connections[kConn];
    TalkFor(20);
    Order->OnTalkEvent(1);
    EXPECT_EQ(Order->GetServiceB()->GetLastSeconds(), 20);
    EXPECT_EQ(Order->GetServiceA()->GetLastSeconds(), 20);
    TalkFor(25);
    // Event kind 2 sends no update: the talk stands at 25 seconds, yet the charges were last told
    // 20.
    Order->OnTalkEvent(2);
    EXPECT_EQ(Order->GetServiceB()->GetLastSeconds(), 20);
    EXPECT_EQ(connection.Releases, 0);
    Refuse(50);
    Order->OnTalkEvent(1);
    // A refused update means the talk can no longer be paid for, so the connection is released.
    EXPECT_EQ(connection.Releases, 1);
}

TEST_F(OrderCalls, TheTalksEndTellsTheCallsHowItEnded) {
    constexpr std::int32_t kAllowed = 30;
    // Kind 1 ending at 29 of 30 allowed seconds puts both calls in state 4. At 30 the money is
    // used up: A goes to state 9 and B is released, unless B is incoming. Kind 3 acts like that
    // even at 29. Kinds 2 and 5 leave the states alone, and kind 2 also skips the last update.
    const struct {
        std::int32_t Kind;
        std::int32_t Seconds;
        bool IncomingB;
        std::int32_t StateA;
        std::int32_t StateB;
        int ReleasesB;
        std::int32_t EndCode;
    } cases[] = {
        {1, kAllowed - 1, false, 4, 4, 0, 8}, {1, kAllowed, false, 9, 0, 1, 8}, // the money ran out
        {1, kAllowed, true, 9, 0, 0, 8},      {3, kAllowed - 1, false, 9, 0, 1, 8},
        {2, kAllowed - 1, false, 0, 0, 0, 8}, // no last update
        {5, kAllowed - 1, false, 0, 0, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.Kind << " seconds " << c.Seconds);
        S.Host.ResetBehaviour();
        FreshOrder();
        Talking();
        TalkFor(10);
        // The charges are told 10 seconds before the limit is put in; for kind 2 that 10 must
        // still be the last figure afterwards.
        Order->UpdateServices();
        AllowOnUpdate(kAllowed);
        for (const std::uint32_t key : {kCallA, kCallB}) {
            // Zeroed so that a state or release seen after the end comes from OnTalkEnd and not
            // from setting up the talk.
            HostCall(key).State = 0;
            HostCall(key).Releases = 0;
        }
        HostCall(kCallB).Incoming = c.IncomingB;
        TalkFor(c.Seconds);

        Order->OnTalkEnd(c.Kind, 0);

        EXPECT_EQ(Order->GetTalkEnd(), platform::now());
        EXPECT_EQ(Order->GetServiceB()->GetLastSeconds(), c.Kind == 2 ? 10 : c.Seconds);
        EXPECT_EQ(HostCall(kCallA).State, c.StateA);
        EXPECT_EQ(HostCall(kCallB).State, c.StateB);
        EXPECT_EQ(HostCall(kCallB).Releases, c.ReleasesB);
        // The talk's end replaces the 9 from the connection with 8, for each kind tried here.
        EXPECT_EQ(Order->GetServiceBEndCode(), c.EndCode);
        EXPECT_EQ(Order->GetServiceAEndCode(), c.EndCode);
    }
}

TEST_F(OrderCalls, ANumberTypedDuringTheTalkIsHandedToItsCallAndDialledByForce) {
    ScopedLog log;
    Connect();
    const struct {
        char Side;
        std::uint32_t Key;
    } cases[] = {{'B', kCallB}, {'A', kCallA}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Side);
        // The call starts with no number, so the one typed next is new to it and has to be handed
        // over.
        AttachCall(c.Side, c.Key, "", 4);
        host::Call& call = HostCall(c.Key);
        if (c.Side == 'B')
            Order->SetDestPhones("5551234");
        else
            Order->SetLocPhones("5551234");

        EXPECT_TRUE(Order->OnTalkCheck());
        // The call is released so that it can be dialled anew with the address set next.
        EXPECT_EQ(call.Releases, 1);
        ASSERT_TRUE(call.DialAddress);
        EXPECT_EQ(call.DialAddress->Number(), "5551234");
        EXPECT_EQ(call.Option, 0);
        // Once handed over, the number is no longer new; left in the list, it would be handed over
        // again at the next check.
        EXPECT_EQ(c.Side == 'B' ? Order->GetNewDestPhones() : Order->GetNewLocPhones(), "");
        EXPECT_TRUE(Rec().AutoDial(c.Side));

        // While the host dials on its own (the call has a channel) nothing is forced.
        call.Channel = 4;
        Order->OnTimer();
        EXPECT_FALSE(call.Flag);
        call.Channel = -1;
        Order->OnTimer();
        // The optional now holds 0, which differs from the empty one above: the order did set it.
        EXPECT_EQ(call.Flag, 0);
        EXPECT_FALSE(Rec().AutoDial(c.Side));
        // Emptied to show that the next timer does nothing: forcing lowered the auto-dial flag, so
        // it happens once per number.
        call.Flag.reset();
        Order->OnTimer();
        EXPECT_FALSE(call.Flag);
    }
    // One line for each side although the timer ran three times for each; the .250 is the quarter
    // second of the frozen clock.
    EXPECT_EQ(log.Text(), "10:20:30.250 Forced AutoDial B\r\n10:20:30.250 Forced AutoDial A\r\n");
}

TEST_F(OrderCalls, ANumberIsNotHandedOverOnceTheSideHasTalked) {
    Connect();
    AttachCall('B', kCallB, "", 4);
    Order->SetDestPhones("5551234");
    // Five talked seconds are enough to keep the typed number back: the call is not released and
    // the number stays listed as new.
    Order->SetTalkDuration(5);
    EXPECT_TRUE(Order->OnTalkCheck());
    EXPECT_EQ(HostCall(kCallB).Releases, 0);
    EXPECT_EQ(Order->GetNewDestPhones(), "5551234");
    EXPECT_FALSE(Rec().AutoDial('B'));
}

TEST_F(OrderCalls, TheTimerUpdatesRunningChargesOncePerPeriod) {
    ScopedModuleForm module;
    module.Form->BindBlank(Order.get());
    Talking();
    host::Connection& connection = S.Office().Connections[kConn];
    // With a period of 30 the charges are updated at 31 and 61 seconds, one past each full period,
    // and not at 30 itself. The form shows the cost with each update. While the connection is
    // csConnected it shows the cost between updates too, with the charges still at 31.
    const struct {
        std::int32_t Seconds;
        plugin::tConnectionState ConnectionState;
        std::int32_t LastSeconds; // what the charges were told last
        bool CostShown;
    } cases[] = {
        {30, plugin::csReleased, -1, false}, {31, plugin::csReleased, 31, true},
        {32, plugin::csReleased, 31, false}, {32, plugin::csConnected, 31, true},
        {61, plugin::csReleased, 61, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Seconds);
        connection.State = c.ConnectionState;
        module.Form->Calls.clear();
        TalkFor(c.Seconds);
        Order->OnTimer();
        EXPECT_EQ(Order->GetServiceB()->GetLastSeconds(), c.LastSeconds);
        EXPECT_EQ(Order->GetServiceA()->GetLastSeconds(), c.LastSeconds);
        EXPECT_EQ(module.Form->Calls, c.CostShown ? "cost;" : "");
    }
    module.Form->BindBlank(nullptr);
}

TEST_F(OrderCalls, AShortPeriodIsLeftToTheTalksEvents) {
    S.Office().Tariff.Period = 5;
    Talking();
    // Eleven is one second past two full periods of 5, the point at which a period of 30 would
    // update, yet the timer leaves the charge at -1.
    TalkFor(11);
    Order->OnTimer();
    EXPECT_EQ(Order->GetServiceA()->GetLastSeconds(), -1);
}

TEST_F(OrderCalls, ExecutingOpensTheChargesOfTheSidesOnALine) {
    ReadyToTalk();
    // Host parameter 102 is meant for a call off the line: A receives the 5 and a flag of 0, while
    // B, already seized, keeps -1 and no flag.
    S.Office().NumberParams[102] = 5;
    HostCall(kCallA).LineState = plugin::kOffLine;
    HostCall(kCallB).LineState = plugin::kSeized;
    // Moves the clock so that the tariff time checked below can only come from this start.
    Clock.advance(std::chrono::seconds(10));
    Order->OnExecuteStart();
    EXPECT_EQ(HostCall(kCallA).Param, 5);
    EXPECT_EQ(HostCall(kCallA).Flag, 0);
    EXPECT_EQ(HostCall(kCallB).Param, -1);
    EXPECT_FALSE(HostCall(kCallB).Flag);
    EXPECT_EQ(Order->GetServiceA(), nullptr);
    ASSERT_TRUE(Order->GetServiceB());
    EXPECT_EQ(Rec().TarTimeValue(), platform::now());

    // On a line, an outgoing call A gets its charge; an incoming one does not.
    for (const bool incoming : {true, false}) {
        HostCall(kCallA).LineState = plugin::kSeized;
        // The incoming case runs first because a charge opened for the outgoing one would still be
        // there in the round after it.
        HostCall(kCallA).Incoming = incoming;
        Order->OnExecuteStart();
        EXPECT_EQ(Order->GetServiceA() != nullptr, !incoming);
        // The 5 from the first start does not linger: with call A on a line its Param is put back
        // to -1.
        EXPECT_EQ(HostCall(kCallA).Param, -1);
    }
}

TEST_F(OrderCalls, BackToOpenShowsTheAccountAgainOnlyForAnOpenUnpaidOrder) {
    // The account becomes view-only only when the order is new or in service, side B has no sum
    // and call A is off the line. Resetting the tariff time depends on the status alone: a new
    // order resets it even when paid or on a line, while a postponed, archived or annulled one
    // keeps it.
    const struct {
        std::int32_t Status;
        std::int64_t SummB;
        plugin::tLineState LineA;
        blank::tAccountState Account;
        bool TarTimeReset;
    } cases[] = {
        {blank::stNew, 0, plugin::kOffLine, blank::asViewOnly, true},
        {blank::stInService, 0, plugin::kOffLine, blank::asViewOnly, true},
        {blank::stNew, 0, plugin::kSeized, blank::asActive, true},
        {blank::stNew, 10'000, plugin::kOffLine, blank::asActive, true},
        {blank::stPostponed, 0, plugin::kOffLine, blank::asActive, false},
        {blank::stArchived, 0, plugin::kOffLine, blank::asActive, false},
        {blank::stAnnulled, 0, plugin::kOffLine, blank::asActive, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "status " << c.Status << " summ " << c.SummB);
        FreshOrder();
        ReadyToTalk();
        // Fills the number cache, without which finding it empty afterwards would prove nothing.
        Order->TranslateNumber("84951234567");
        ASSERT_FALSE(Order->GetNumberCache().empty());
        Order->SetStatus(c.Status);
        Order->SetSummB(Units(c.SummB));
        HostCall(kCallA).LineState = c.LineA;
        // 1.5 is a mark unlike both 0 and the present, so a kept time can be told from a reset
        // one.
        Rec().SetTarTime(1.5);

        Order->OnBackToOpen();

        EXPECT_TRUE(Order->GetNumberCache().empty());
        EXPECT_EQ(Order->GetAccountState(), c.Account);
        EXPECT_EQ(Rec().TarTimeValue(), c.TarTimeReset ? 0 : 1.5);
    }
    // The last case, an annulled order, left 1.5 in place; this event clears it whatever the
    // status.
    Order->OnResetTarTime();
    EXPECT_EQ(Rec().TarTimeValue(), 0);
}

} // namespace
} // namespace kv::testing

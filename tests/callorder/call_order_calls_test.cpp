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
    bool Archive(std::int32_t flag) override {
        Archived.push_back(flag);
        return true;
    }
    bool AutoDial(char side) const { return side == blank::kSideA ? AutoDialA : AutoDialB; }
    double TarTimeValue() const { return TarTime; }

    std::vector<std::int32_t> Archived;
};

class RecordingOrderClass : public PaidOrderClass {
public:
    plugin::ObjectRef Create(std::uint32_t hostRef, std::uint32_t session, std::int32_t high,
                             std::int32_t low) const override {
        return Make<RecordingOrder>(hostRef, session, high, low);
    }
};

class OrderCalls : public OrderOffice {
protected:
    static constexpr std::uint32_t kSession = 0x5E;
    static constexpr std::uint32_t kConn = 0xC0;

    OrderCalls() {
        Order = std::static_pointer_cast<PaidOrder>(Recording.Create(kHostRef, kSession, kTarHigh, kTarLow));
        s.Office().Sessions[kSession];
    }

    RecordingOrder& Rec() { return static_cast<RecordingOrder&>(*Order); }
    static blank::CallRef CallOf(std::uint32_t key) { return plugin::ObjectManager()->CallFor(key); }
    host::Call& HostCall(std::uint32_t key) { return s.Office().Calls[key]; }
    host::Connection& Connect() {
        s.Office().Blanks[kHostRef].Connection = kConn;
        return s.Office().Connections[kConn];
    }
    // Both charges opened by the check and started as the sides connect:
    // side B is charge 1, side A charge 2.
    void Talking() {
        ReadyToTalk();
        Connect();
        ASSERT_TRUE(Order->CanConnectSides());
        Order->ConnectSides();
        ASSERT_TRUE(Order->GetServiceB() && Order->GetServiceB()->IsRunning());
        ASSERT_TRUE(Order->GetServiceA() && Order->GetServiceA()->IsRunning());
    }
    void TalkFor(std::int32_t seconds) {
        Clock.advance(std::chrono::seconds(seconds - Order->GetTalkDuration()));
        Order->SetTalkDuration(seconds);
    }
    // The service 5 requests: who was identified, by which number.
    std::vector<std::string> Identified() const {
        std::vector<std::string> numbers;
        for (const host::RecordedRequest& r : Service(5))
            numbers.push_back(InnerRecord(r.Sent).Text(64, 33));
        return numbers;
    }
    // Makes the office refuse every request of one tariff service.
    void Refuse(std::int32_t service) {
        s.Host.SetHook([service](host::HookContext& c) {
            if (c.Is(host::RequestCode::rqService) &&
                host::ServiceInner(c.Record).get<std::int32_t>(4) == service)
                c.Answer = false;
        });
    }

    RecordingOrderClass Recording;
};

// ---- attaching, detaching, releasing ----

TEST_F(OrderCalls, AnOutgoingCallAPutsItsNumberFirstAndIdentifiesTheCallerByIt) {
    s.Office().Tariff.Callers.push_back({"123", "84950000123", 7, "4951234567"});
    Order->SetLocPhones("456");
    AttachCall('A', kCallA, "123", 3);
    s.Host.ClearRequests();

    Order->AttachCall(CallOf(kCallA));

    EXPECT_EQ(Order->GetLocPhones(), "123,456");
    EXPECT_EQ(Identified(), std::vector<std::string>{"123"});
    EXPECT_EQ(Order->GetTarSession()->GetCallerNumber(), "84950000123");
    EXPECT_EQ(s.Office().Sessions[kSession].Call, kCallA);
    // The call's own number is not handed to the call again; the typed
    // one still is.
    EXPECT_EQ(Order->GetNewLocPhones(), "456");

    // A number already listed stays where it is.
    Order->AttachCall(CallOf(kCallA));
    EXPECT_EQ(Order->GetLocPhones(), "123,456");
}

TEST_F(OrderCalls, AnIncomingCallAIsIdentifiedByWhatTheCallCarries) {
    const struct {
        std::optional<std::int32_t> param105;
        const char* phones;
    } cases[] = {{std::nullopt, "4951234567,456"}, {1, "4951234567,456"}, {0, "456"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phones);
        if (c.param105)
            s.Office().NumberParams[105] = *c.param105;
        else
            s.Office().NumberParams.erase(105);
        Order->SetLocPhones("456");
        AttachCall('A', kCallA, "", 3);
        host::Call& call = HostCall(kCallA);
        call.Incoming = true;
        call.Ani = "1234567";
        call.IdentKind = 2;
        call.IdentText = "ИД"_w;
        s.Host.ClearRequests();

        Order->OnCallAttached(CallOf(kCallA));

        EXPECT_EQ(Order->GetLocPhones(), c.phones);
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
    module.Form->Calls.clear();
    Order->OnCallAttached(CallOf(kCallB));
    EXPECT_EQ(Order->GetLocPhones(), "456");
    EXPECT_EQ(s.Office().Sessions[kSession].Call, 0u);
    EXPECT_EQ(module.Form->Calls, "refresh;");
    module.Form->BindBlank(nullptr);
}

TEST_F(OrderCalls, AReleasedOrDetachedCallClosesAndBooksItsSidesCharge) {
    Talking();
    TalkFor(30);
    Order->UpdateServices();
    s.Host.ClearRequests();

    Order->OnCallReleased(CallOf(kCallB), 0);
    EXPECT_EQ(Order->GetServiceB(), nullptr);
    EXPECT_TRUE(ChargeOf(1).Finished);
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
    EXPECT_EQ(Identified(), std::vector<std::string>{"84951234567"});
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
    EXPECT_EQ(Order->GetServiceA()->GetCallTariffData().C, 0);
    Order->OnCallTariffData(CallOf(kCallA));
    EXPECT_EQ(Order->GetServiceA()->GetCallTariffData().C, 7);
    EXPECT_EQ(Order->GetServiceB()->GetCallTariffData().C, 3);
}

TEST_F(OrderCalls, ChangedCallInfoOnSideAIdentifiesTheCallerAnew) {
    AttachCall('A', kCallA, "1234567", 3);
    AttachCall('B', kCallB, "88121234567", 4);
    Order->OnCallInfoChanged(CallOf(kCallB));
    EXPECT_TRUE(Identified().empty());
    Order->OnCallInfoChanged(CallOf(kCallA));
    EXPECT_EQ(Identified(), std::vector<std::string>{"1234567"});
}

// ---- readiness and state changes ----

TEST_F(OrderCalls, CallReadinessOfSideAFollowsModeThenState) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        char side;
        std::uint8_t mode;
        std::int32_t state;
        std::int32_t readiness;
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
        SCOPED_TRACE(::testing::Message() << c.side << " mode " << int{c.mode} << " state " << c.state);
        AttachCall(c.side, kCallA, "123", 3);
        HostCall(kCallA).Mode = c.mode;
        HostCall(kCallA).State = c.state;
        EXPECT_EQ(Order->GetCallReadiness(CallOf(kCallA)), c.readiness);
    }
}

TEST_F(OrderCalls, AnIdleCallIsReleasedUnlessItsChannelIsKept) {
    const struct {
        char side;
        std::int32_t state;
        std::string_view type;      // channel type text; empty: none
        std::string_view direction; // channel direction text; empty: none
        std::int32_t param;         // 0 none, else that host parameter := 1
        bool incoming;
        bool released;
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
        SCOPED_TRACE(::testing::Message() << c.side << " state " << c.state << " " << cp1251::toUtf8(c.type)
                                          << cp1251::toUtf8(c.direction) << " param " << c.param
                                          << (c.incoming ? " incoming" : ""));
        s.Office().ChannelInfo.clear();
        s.Office().NumberParams.erase(108);
        s.Office().NumberParams.erase(109);
        if (!c.type.empty()) s.Office().ChannelInfo[{5, 2}] = std::string(c.type);
        if (!c.direction.empty()) s.Office().ChannelInfo[{5, 3}] = std::string(c.direction);
        if (c.param) s.Office().NumberParams[c.param] = 1;
        const std::uint32_t key = c.side == 'A' ? kCallA : kCallB;
        AttachCall(c.side, key, "123", 5);
        host::Call& call = HostCall(key);
        call.State = c.state;
        call.LineState = 1;
        call.Incoming = c.incoming;
        call.Releases = 0;
        Order->OnCallStateChanged(CallOf(key));
        EXPECT_EQ(call.Releases, c.released ? 1 : 0);
    }
}

TEST_F(OrderCalls, ChannelKindsNeedTheHostsText) {
    s.Office().ChannelInfo[{1, 2}] = std::string("МГЛ"_w);
    s.Office().ChannelInfo[{2, 2}] = std::string("СЛМ"_w);
    s.Office().ChannelInfo[{3, 3}] = std::string("исход"_w);
    s.Office().ChannelInfo[{4, 2}] = std::string("мгл"_w);
    EXPECT_TRUE(tCustomMTF5::IsKeptChannel(1));
    EXPECT_FALSE(tCustomMTF5::IsKeptChannel(2));
    EXPECT_FALSE(tCustomMTF5::IsKeptChannel(4));
    EXPECT_TRUE(tCustomMTF5::IsSlmChannel(2));
    EXPECT_FALSE(tCustomMTF5::IsSlmChannel(1));
    EXPECT_TRUE(tCustomMTF5::IsOutgoingChannel(3));
    EXPECT_FALSE(tCustomMTF5::IsOutgoingChannel(1)); // kind 2 only, not direction
    EXPECT_FALSE(tCustomMTF5::IsKeptChannel(-1));
    s.Host.AnswerFalse(host::RequestCode::rqChannelInfo);
    EXPECT_FALSE(tCustomMTF5::IsKeptChannel(1));
}

TEST_F(OrderCalls, ACallOffTheLineBreaksTheChargesOffWithItsState) {
    Talking();
    HostCall(kCallB).State = 7;
    HostCall(kCallB).LineState = 0;
    Order->OnCallStateChanged(CallOf(kCallB));
    // Both broken off: still there, with the call's state as end code.
    EXPECT_EQ(Order->GetServiceBEndCode(), 7);
    EXPECT_EQ(Order->GetServiceAEndCode(), 7);
    EXPECT_FALSE(ChargeOf(1).Finished);
    Order->OnCallReleased(CallOf(kCallB), 0);
    EXPECT_EQ(ChargeOf(1).EndCode, 7);
}

TEST_F(OrderCalls, AChargeNeverStartedIsClosedByTheCallOffTheLine) {
    for (const char side : {'B', 'A'}) {
        SCOPED_TRACE(side);
        ReadyToTalk();
        ASSERT_TRUE(side == 'B' ? Order->OpenServiceB() : Order->OpenServiceA());
        const auto id = static_cast<std::int32_t>(s.Office().Tariff.Charges.size());
        const std::uint32_t key = side == 'B' ? kCallB : kCallA;
        HostCall(key).State = 7;
        HostCall(key).LineState = 0;
        Order->OnCallStateChanged(CallOf(key));
        EXPECT_EQ(side == 'B' ? Order->GetServiceB() : Order->GetServiceA(), nullptr);
        EXPECT_TRUE(ChargeOf(id).Finished);
        EXPECT_EQ(ChargeOf(id).EndCode, 501);
        EXPECT_EQ(ChargeOf(id).Seconds, 0);
    }
}

TEST_F(OrderCalls, AnIdleCallAGetsItsFirstPhoneBackAndHangsUpAPaidTalkOnB) {
    Talking();
    s.Office().Blanks[kHostRef].NumberA = "84951234567"; // side A's minute costs 1.00
    TalkFor(30);
    HostCall(kCallA).State = 11;
    HostCall(kCallA).LineState = 1;
    HostCall(kCallA).DialAddress.reset();
    HostCall(kCallB).LineState = 2;
    Order->OnCallStateChanged(CallOf(kCallA));
    ASSERT_TRUE(HostCall(kCallA).DialAddress);
    EXPECT_EQ(HostCall(kCallA).DialAddress->Number(), "84951234567");
    EXPECT_EQ(HostCall(kCallA).DialAddress->Channel(), -1);
    EXPECT_EQ(HostCall(kCallB).HangUps, 1);
    EXPECT_TRUE(Rec().Archived.empty());

    // Without phones the dial address is cleared; before any talk B stays.
    Order->SetLocPhones("");
    Order->SetTalkDuration(0);
    Order->OnCallStateChanged(CallOf(kCallA));
    EXPECT_FALSE(HostCall(kCallA).DialAddress);
    EXPECT_EQ(HostCall(kCallB).HangUps, 1);
}

TEST_F(OrderCalls, AnIdleCallAArchivesATalkedOrderWhenTheHostSaysSo) {
    Talking();
    TalkFor(30);
    s.Office().NumberParams[104] = 1;
    HostCall(kCallA).State = 0;
    HostCall(kCallA).LineState = 1;
    HostCall(kCallA).DialAddress.reset();
    HostCall(kCallB).LineState = 2;
    Order->OnCallStateChanged(CallOf(kCallA));
    EXPECT_EQ(Rec().Archived, std::vector<std::int32_t>{0});
    EXPECT_FALSE(HostCall(kCallA).DialAddress);
    EXPECT_EQ(HostCall(kCallB).HangUps, 0);

    // Not while nothing was talked.
    Order->SetTalkDuration(0);
    Order->OnCallStateChanged(CallOf(kCallA));
    EXPECT_EQ(Rec().Archived.size(), 1u);
}

TEST_F(OrderCalls, HangingUpNeedsAChannelAndALine) {
    Talking();
    const struct {
        std::int32_t channel;
        std::uint8_t line;
        std::int32_t answer;
        int hangUps;
    } cases[] = {{-1, 2, -1, 0}, {-5, 2, -5, 0}, {4, 0, 0, 0}, {4, 2, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        host::Call& call = HostCall(kCallB);
        call.Channel = c.channel;
        call.LineState = c.line;
        call.HangUps = 0;
        EXPECT_EQ(Order->HangUpCall(CallOf(kCallB), Order->GetServiceB().get()), c.answer);
        EXPECT_EQ(call.HangUps, c.hangUps);
    }
}

} // namespace
} // namespace kv::testing

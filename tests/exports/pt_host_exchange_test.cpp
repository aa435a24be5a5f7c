// The office's exchange on its own: its calls, connections and talk clock
// move by the host's rules, and it tells a stand-in for the module what a
// host tells an order. The module's requests reach it through the host
// simulator's answers.
#include "blank/blank_message.h"
#include "host/exchange.h"
#include "host/host_simulator.h"
#include "plugin/dial_address.h"
#include "plugin/host_requests.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace kv::host;
using kv::ByteRecord;

namespace {

constexpr std::uint32_t kOrder = 0x9001;
constexpr std::uint32_t kOtherOrder = 0x9002;
constexpr std::int32_t kSidesProperty = 7;

using namespace kv::blank::message_codes;

struct SentMessage {
    std::uint32_t HostRef;
    std::uint32_t Code;
    std::vector<std::uint8_t> Bytes; // as the exchange sent it

    std::int32_t Int(std::size_t offset) const {
        std::int32_t value = 0;
        std::memcpy(&value, Bytes.data() + offset, sizeof value);
        return value;
    }
};

// Stands in for the module: records every message and answers as the test
// says (by default yes to every question and no limit to the talk).
class FakeOrders : public BlankLine {
public:
    bool SendToBlank(std::uint32_t hostRef, std::uint32_t code, ByteRecord* message, std::string_view,
                     bool) override {
        SentMessage sent{hostRef, code, {}};
        if (message) sent.Bytes.assign(message->bytes().begin(), message->bytes().end());
        Sent.push_back(sent);
        if (code == kOnCallConnected || code == kCanConnectSides)
            message->put<std::int32_t>(9, Agree ? 1 : 0);
        if (code == kGetProperty && message->get<std::int32_t>(9) == kSidesProperty) {
            message->put<std::int32_t>(13, static_cast<std::int32_t>(Sides.size()));
            message->view().copyFrom(21, Sides.data(), Sides.size());
        } else if (code == kGetProperty) {
            message->put<std::int32_t>(21, Allowed);
        }
        if (code == kGetDialList && !DialList.empty()) {
            kv::plugin::tDialAddress entry = kv::plugin::tDialAddress::Template();
            entry.SetNumber(DialList);
            message->put<std::int32_t>(10, 1);
            message->view().copyFrom(14, entry.Raw().data(), entry.Raw().size());
        }
        if (OnMessage) OnMessage(sent);
        return true;
    }

    std::vector<SentMessage> Of(std::uint32_t code) const {
        std::vector<SentMessage> found;
        for (const SentMessage& m : Sent)
            if (m.Code == code) found.push_back(m);
        return found;
    }

    std::vector<SentMessage> Sent;
    bool Agree = true;
    std::int32_t Allowed = -1;
    std::string Sides = "AB";
    std::string DialList;
    std::function<void(const SentMessage&)> OnMessage;
};

class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        O.CurrentSession = 0x5001;
        O.Sessions[0x5001];
        O.Blanks[kOrder];
        O.Blanks[kOtherOrder];
    }

    Call& CallOf(const std::string& id) { return O.Calls.at(*Switch.Handle(id)); }
    std::uint32_t HandleOf(const std::string& id) { return *Switch.Handle(id); }

    // Two answered calls of the order, A rung in and B dialled out, connected.
    void Connected() {
        ASSERT_EQ(Switch.Ring("a", 'A', "4952345678", true), std::nullopt);
        ASSERT_EQ(Switch.Attach("a", kOrder), std::nullopt);
        ASSERT_EQ(Switch.PutThrough("a"), std::nullopt);
        ASSERT_EQ(Switch.Ring("b", 'B', "8123456789", false), std::nullopt);
        ASSERT_EQ(Switch.Attach("b", kOrder), std::nullopt);
        ASSERT_EQ(Switch.Dial("b", std::nullopt, false), std::nullopt);
        ASSERT_EQ(Switch.PutThrough("b"), std::nullopt);
        ASSERT_EQ(Switch.Connect({"a", "b"}), std::nullopt);
        ASSERT_NE(Switch.ConnectionOf(kOrder), nullptr);
        Orders.Sent.clear();
    }

    HostSimulator Host;
    Office& O = Host.GetOffice();
    FakeOrders Orders;
    std::ostringstream Out;
    std::int64_t ClockMs = 0;
    Exchange Switch{O, Orders, Out, {[] { return 46005.0; }, [this](std::int64_t ms) { ClockMs += ms; }}};
};

TEST_F(ExchangeTest, IncomingCallsRingOnTheLowestFreeChannelsAndOutgoingOnesWaitWithout) {
    ASSERT_EQ(Switch.Ring("a", 'A', "4952345678", true), std::nullopt);
    ASSERT_EQ(Switch.Ring("b", 'B', "8123456789", false), std::nullopt);
    ASSERT_EQ(Switch.Ring("c", 'A', "4957654321", true), std::nullopt);
    EXPECT_EQ(CallOf("a").State, CallStates::kRinging);
    EXPECT_EQ(CallOf("a").LineState, kv::plugin::kOnLine);
    EXPECT_EQ(CallOf("a").Ani, "4952345678");
    EXPECT_EQ(CallOf("a").Channel, 1);
    EXPECT_EQ(CallOf("b").State, CallStates::kIdle);
    EXPECT_EQ(CallOf("b").Channel, -1);
    EXPECT_FALSE(CallOf("b").Incoming);
    EXPECT_EQ(CallOf("c").Channel, 2);
    EXPECT_EQ(Switch.Ring("a", 'A', "1", true), "a call \"a\" rings already");

    // A released call gives its channel back.
    ASSERT_EQ(Switch.Release("a"), std::nullopt);
    ASSERT_EQ(Switch.Ring("d", 'A', "4951112233", true), std::nullopt);
    EXPECT_EQ(CallOf("d").Channel, 1);
    EXPECT_TRUE(Orders.Sent.empty()); // no order held any of them
}

TEST_F(ExchangeTest, AttachingHandsTheCallToTheOrdersSideAndTellsTheOrder) {
    ASSERT_EQ(Switch.Ring("a", 'A', "4952345678", true), std::nullopt);
    ASSERT_EQ(Switch.Attach("a", kOrder), std::nullopt);
    EXPECT_EQ(O.Blanks[kOrder].Calls.at('A'), HandleOf("a"));
    EXPECT_EQ(CallOf("a").State, CallStates::kWaiting);
    // The host keeps side A's number and starts the order's tariffication.
    EXPECT_EQ(O.Blanks[kOrder].NumberA, "4952345678");
    EXPECT_EQ(O.Blanks[kOrder].TarSession.Low, static_cast<std::int32_t>(kOrder));
    ASSERT_EQ(Orders.Of(kAttachCall).size(), 1u);
    EXPECT_EQ(Orders.Of(kAttachCall)[0].HostRef, kOrder);
    EXPECT_EQ(Orders.Of(kAttachCall)[0].Int(9), static_cast<std::int32_t>(HandleOf("a")));

    EXPECT_EQ(Switch.Attach("a", kOtherOrder), "call \"a\" belongs to another order");
    EXPECT_EQ(Switch.Attach("zz", kOrder), "no call \"zz\": ring it first");

    // An order with the paying side only is handed no call on side B.
    Orders.Sides = "A";
    ASSERT_EQ(Switch.Ring("b", 'B', "8123456789", false), std::nullopt);
    Orders.Sent.clear();
    EXPECT_EQ(Switch.Attach("b", kOrder), "the order has no side B (its sides: A)");
    EXPECT_EQ(O.Blanks[kOrder].Calls.count('B'), 0u);
    EXPECT_TRUE(Orders.Of(kAttachCall).empty());
}

// The number dialled: the call's dial address, else the order's dial list,
// else the call's own number; a busy line takes no channel.
TEST_F(ExchangeTest, DialTakesTheNumberInItsOrderAndTheLineAnswersIdleOrBusy) {
    struct Case {
        bool Address;
        std::string List;
        bool Busy;
        std::string Dialled;
        std::int32_t State;
        std::int32_t Channel;
    };
    const Case cases[] = {
        {true, "8453111", false, "8123000000", CallStates::kIdle, 1},
        {false, "8453111", false, "8453111", CallStates::kIdle, 1},
        {false, "", false, "8123456789", CallStates::kIdle, 1},
        {false, "", true, "8123456789", CallStates::kBusy, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string id = "b" + std::to_string(n++);
        ASSERT_EQ(Switch.Ring(id, 'B', "8123456789", false), std::nullopt);
        if (c.Address) {
            kv::plugin::tDialAddress address = kv::plugin::tDialAddress::Template();
            address.SetNumber("8123000000");
            CallOf(id).DialAddress = address;
        }
        Orders.DialList = c.List;
        ASSERT_EQ(Switch.Attach(id, kOrder), std::nullopt);
        Orders.Sent.clear();
        ASSERT_EQ(Switch.Dial(id, std::nullopt, c.Busy), std::nullopt);
        EXPECT_EQ(CallOf(id).Number, c.Dialled);
        EXPECT_EQ(CallOf(id).State, c.State);
        EXPECT_EQ(CallOf(id).Channel, c.Channel);
        EXPECT_EQ(CallOf(id).LineState, c.Busy ? kv::plugin::kOffLine : kv::plugin::kSeized);
        ASSERT_TRUE(CallOf(id).DialAddress.has_value());
        EXPECT_EQ(CallOf(id).DialAddress->Number(), c.Dialled);
        ASSERT_EQ(Orders.Of(kOnCallStateChanged).size(), 1u);
        // Each case's call gives its channel back for the next.
        ASSERT_EQ(Switch.Release(id), std::nullopt);
    }
}

TEST_F(ExchangeTest, DialRefusesACallOnALineATakenChannelAndNothingToDial) {
    ASSERT_EQ(Switch.Ring("a", 'A', "4952345678", true), std::nullopt);
    EXPECT_EQ(Switch.Dial("a", std::nullopt, false),
              "call \"a\" is on a line already: hang it up or release it first");
    ASSERT_EQ(Switch.Ring("b", 'B', "8123456789", false), std::nullopt);
    EXPECT_EQ(Switch.Dial("b", 1, false), "channel 1 is taken");
    ASSERT_EQ(Switch.Ring("c", 'B', "", false), std::nullopt);
    EXPECT_EQ(Switch.Dial("c", std::nullopt, false),
              "call \"c\" has nothing to dial: no dial address, dial list or number");
    ASSERT_EQ(Switch.Dial("b", 7, false), std::nullopt);
    EXPECT_EQ(CallOf("b").Channel, 7);
}

// The order's answer to OnCallConnected decides: refused, the call is hung up.
TEST_F(ExchangeTest, PutThroughOnlyWhenTheOrderTakesTheCall) {
    for (const bool agree : {true, false}) {
        SCOPED_TRACE(agree);
        const std::string id = agree ? "yes" : "no";
        ASSERT_EQ(Switch.Ring(id, 'A', "4952345678", true), std::nullopt);
        O.Blanks[kOrder].Calls.clear();
        ASSERT_EQ(Switch.Attach(id, kOrder), std::nullopt);
        Orders.Agree = agree;
        Orders.Sent.clear();
        ASSERT_EQ(Switch.PutThrough(id), std::nullopt);
        ASSERT_EQ(Orders.Of(kOnCallConnected).size(), 1u);
        EXPECT_EQ(Orders.Of(kOnCallConnected)[0].Int(9), static_cast<std::int32_t>(HandleOf(id)));
        EXPECT_EQ(CallOf(id).State, agree ? CallStates::kAnswered : CallStates::kIdle);
        EXPECT_EQ(CallOf(id).LineState, agree ? kv::plugin::kOnLine : kv::plugin::kOffLine);
        EXPECT_EQ(Orders.Of(kOnCallStateChanged).size(), agree ? 0u : 1u);
    }
    ASSERT_EQ(Switch.Ring("out", 'B', "8123456789", false), std::nullopt);
    EXPECT_EQ(Switch.PutThrough("out"), "call \"out\" is on no line (idle (11)): dial it first");
}

TEST_F(ExchangeTest, ConnectJoinsTheAnsweredCallsOfOneOrderWhenTheOrderAgrees) {
    ASSERT_EQ(Switch.Ring("a", 'A', "4952345678", true), std::nullopt);
    ASSERT_EQ(Switch.Ring("b", 'B', "8123456789", true), std::nullopt);
    ASSERT_EQ(Switch.Ring("x", 'A', "4957654321", true), std::nullopt);
    EXPECT_EQ(Switch.Connect({"a"}),
              "call \"a\" belongs to no order: hand it over first (call ID through BLANK)");
    ASSERT_EQ(Switch.Attach("a", kOrder), std::nullopt);
    ASSERT_EQ(Switch.Attach("b", kOrder), std::nullopt);
    ASSERT_EQ(Switch.Attach("x", kOtherOrder), std::nullopt);
    EXPECT_EQ(Switch.Connect({"a", "b"}),
              "call \"a\" is not answered (waiting (2)): put it through first (call ID connect)");
    ASSERT_EQ(Switch.PutThrough("a"), std::nullopt);
    ASSERT_EQ(Switch.PutThrough("b"), std::nullopt);
    ASSERT_EQ(Switch.PutThrough("x"), std::nullopt);
    EXPECT_EQ(Switch.Connect({"a", "x"}), "the calls of a connection belong to one order");
    EXPECT_EQ(Switch.Connect({"a", "a"}), "call \"a\" is named twice");

    Orders.Agree = false;
    ASSERT_EQ(Switch.Connect({"a", "b"}), std::nullopt);
    EXPECT_EQ(Switch.ConnectionOf(kOrder), nullptr);
    EXPECT_TRUE(Orders.Of(kConnectSides).empty());

    Orders.Agree = true;
    ASSERT_EQ(Switch.Connect({"a", "b"}), std::nullopt);
    const Connection* connection = Switch.ConnectionOf(kOrder);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->State, kv::plugin::csConnected);
    EXPECT_EQ(connection->Calls, (std::vector<std::uint32_t>{HandleOf("a"), HandleOf("b")}));
    EXPECT_EQ(Orders.Of(kConnectSides).size(), 1u);
    EXPECT_EQ(Switch.Connect({"b"}), "call \"b\" is in a connection already");
}

// Each second the talk clock goes to the order (property 4), with its talk
// check and timer; a talk event each minute; the talk stops by itself at the
// order's allowed duration and is told once, with kind 1.
TEST_F(ExchangeTest, TheTalkRunsBySecondsAndStopsAtTheAllowedDuration) {
    Connected();
    Orders.Allowed = 150;
    ASSERT_EQ(Switch.Talk(kOrder, 100), std::nullopt);
    EXPECT_EQ(Switch.ConnectionOf(kOrder)->TalkSeconds, 100);
    EXPECT_TRUE(Switch.ConnectionOf(kOrder)->Talking);
    EXPECT_EQ(ClockMs, 100'000);
    const auto durations = Orders.Of(kSetProperty);
    ASSERT_EQ(durations.size(), 100u);
    EXPECT_EQ(durations.front().Int(9), 4);
    EXPECT_EQ(durations.front().Int(21), 1);
    EXPECT_EQ(durations.back().Int(21), 100);
    EXPECT_EQ(Orders.Of(kOnTalkCheck).size(), 100u);
    EXPECT_EQ(Orders.Of(kOnTimer).size(), 100u);
    ASSERT_EQ(Orders.Of(kOnTalkEvent).size(), 1u);
    EXPECT_EQ(Orders.Of(kOnTalkEvent)[0].Bytes[9], 1);
    EXPECT_TRUE(Orders.Of(kOnTalkEnd).empty());

    ASSERT_EQ(Switch.Talk(kOrder, std::nullopt), std::nullopt);
    EXPECT_EQ(Switch.ConnectionOf(kOrder)->TalkSeconds, 150);
    EXPECT_FALSE(Switch.ConnectionOf(kOrder)->Talking);
    ASSERT_EQ(Orders.Of(kOnTalkEnd).size(), 1u);
    EXPECT_EQ(Orders.Of(kOnTalkEnd)[0].Int(9), TalkEnds::kTimeUp);
    EXPECT_EQ(Orders.Of(kOnTalkEvent).size(), 2u);
    EXPECT_EQ(Switch.Talk(kOrder, 10), "the talk of this connection is over");
    // The connection stays until a call leaves it.
    EXPECT_EQ(Switch.ConnectionOf(kOrder)->State, kv::plugin::csConnected);
}

TEST_F(ExchangeTest, ATalkWithoutLimitNeedsADurationAndATalkNeedsAConnection) {
    EXPECT_EQ(Switch.Talk(kOrder, 10), "the order has no connection to talk on: connect its calls first");
    Connected();
    EXPECT_EQ(Switch.Talk(kOrder, std::nullopt),
              "the order allows a talk without end: give the talk a duration");
    EXPECT_EQ(Switch.ConnectionOf(kOrder)->TalkSeconds, 0);
    Orders.Allowed = 0; // no money at all: the talk ends before its first second
    ASSERT_EQ(Switch.Talk(kOrder, 10), std::nullopt);
    EXPECT_EQ(Switch.ConnectionOf(kOrder)->TalkSeconds, 0);
    EXPECT_EQ(Orders.Of(kOnTalkEnd).size(), 1u);
}

// What the module asks of a call or connection goes through the simulator's
// answers: a released connection breaks the talk, told with kind 2.
TEST_F(ExchangeTest, TheModulesReleasesAndHangUpsChangeTheExchange) {
    Connected();
    const std::uint32_t connection = O.Blanks[kOrder].Connection;
    Orders.OnMessage = [&](const SentMessage& m) {
        if (m.Code == kOnTalkCheck && Switch.ConnectionOf(kOrder)->TalkSeconds == 10)
            HostSimulator::Callback(
                10, connection, kv::plugin::ToCode(kv::plugin::RequestCode::rqConnRelease), nullptr, nullptr);
    };
    ASSERT_EQ(Switch.Talk(kOrder, 60), std::nullopt);
    EXPECT_EQ(Switch.ConnectionOf(kOrder)->TalkSeconds, 10);
    EXPECT_EQ(Switch.ConnectionOf(kOrder)->State, kv::plugin::csReleased);
    ASSERT_EQ(Orders.Of(kOnTalkEnd).size(), 1u);
    EXPECT_EQ(Orders.Of(kOnTalkEnd)[0].Int(9), TalkEnds::kCleared);

    using enum kv::plugin::RequestCode;
    EXPECT_EQ(HostSimulator::Callback(10, HandleOf("b"), kv::plugin::ToCode(rqCallRelease), nullptr, nullptr),
              1);
    EXPECT_EQ(CallOf("b").State, CallStates::kNoLine);
    EXPECT_EQ(CallOf("b").Channel, -1);
    EXPECT_EQ(CallOf("b").LineState, kv::plugin::kOffLine);
    EXPECT_EQ(HostSimulator::Callback(10, HandleOf("a"), kv::plugin::ToCode(rqCallHangUp), nullptr, nullptr),
              1);
    EXPECT_EQ(CallOf("a").State, CallStates::kIdle);
    EXPECT_EQ(CallOf("a").Channel, 1); // a hung-up call keeps its channel
}

TEST_F(ExchangeTest, AModuleReleaseDuringTheTalkBreaksTheConnection) {
    Connected();
    Orders.OnMessage = [&](const SentMessage& m) {
        if (m.Code == kOnTimer && Switch.ConnectionOf(kOrder)->TalkSeconds == 3)
            HostSimulator::Callback(10, HandleOf("b"),
                                    kv::plugin::ToCode(kv::plugin::RequestCode::rqCallRelease), nullptr,
                                    nullptr);
    };
    ASSERT_EQ(Switch.Talk(kOrder, 60), std::nullopt);
    EXPECT_EQ(Switch.ConnectionOf(kOrder)->TalkSeconds, 3);
    EXPECT_EQ(Switch.ConnectionOf(kOrder)->State, kv::plugin::csReleased);
    EXPECT_EQ(Orders.Of(kOnTalkEnd).size(), 1u);
}

// A side hanging up or released during the talk ends it (kind 2) before the
// order hears of the call; a released call is detached while it still names
// its channel, and leaves the order and the session.
TEST_F(ExchangeTest, HangingUpAndReleasingEndTheTalkThenTellTheOrder) {
    Connected();
    ASSERT_EQ(Switch.Talk(kOrder, 5), std::nullopt);
    Orders.Sent.clear();
    ASSERT_EQ(Switch.HangUp("b"), std::nullopt);
    ASSERT_EQ(Orders.Sent.size(), 2u);
    EXPECT_EQ(Orders.Sent[0].Code, kOnTalkEnd);
    EXPECT_EQ(Orders.Sent[0].Int(9), TalkEnds::kCleared);
    EXPECT_EQ(Orders.Sent[1].Code, kOnCallStateChanged);
    EXPECT_EQ(CallOf("b").State, CallStates::kIdle);
    EXPECT_EQ(Switch.ConnectionOf(kOrder)->State, kv::plugin::csReleased);

    Orders.Sent.clear();
    O.Sessions[0x5001].ActiveCall = HandleOf("a");
    std::int32_t channelAtDetach = 0;
    Orders.OnMessage = [&](const SentMessage& m) {
        if (m.Code == kDetachCall) channelAtDetach = CallOf("a").Channel;
    };
    ASSERT_EQ(Switch.Release("a"), std::nullopt);
    ASSERT_EQ(Orders.Sent.size(), 2u); // the talk had ended already
    EXPECT_EQ(Orders.Sent[0].Code, kOnCallReleased);
    EXPECT_EQ(Orders.Sent[0].Int(9), static_cast<std::int32_t>(HandleOf("a")));
    EXPECT_EQ(Orders.Sent[1].Code, kDetachCall);
    EXPECT_EQ(channelAtDetach, 1);
    EXPECT_EQ(CallOf("a").State, CallStates::kReleased);
    EXPECT_EQ(CallOf("a").Channel, -1);
    EXPECT_FALSE(O.Blanks[kOrder].Calls.contains('A'));
    EXPECT_EQ(O.Sessions[0x5001].ActiveCall, 0u);
    EXPECT_EQ(Switch.Release("a"), "call \"a\" is released already");
    EXPECT_EQ(Switch.HangUp("a"), "call \"a\" is released");
}

// An order with side A only (an enquiry) answered on call A.
class SideTalkTest : public ExchangeTest {
protected:
    void Answered() {
        Orders.Sides = "A";
        ASSERT_EQ(Switch.Ring("a", 'A', "4952345678", true), std::nullopt);
        ASSERT_EQ(Switch.Attach("a", kOrder), std::nullopt);
        ASSERT_EQ(Switch.PutThrough("a"), std::nullopt);
        Orders.Sent.clear();
    }

    std::size_t IndexOf(std::uint32_t code) const {
        for (std::size_t i = 0; i < Orders.Sent.size(); ++i)
            if (Orders.Sent[i].Code == code) return i;
        return Orders.Sent.size();
    }
};

// No side B, no connection: the talk runs on call A alone. Its first second
// is told before the call is put through again, so the order starts its
// charge for it; then the seconds go as in a connection's talk, until the
// allowed duration ends it with kind 1.
TEST_F(SideTalkTest, AnOrderWithoutSideBTalksOnCallAAloneUntilTheAllowedDuration) {
    Answered();
    Orders.Allowed = 90;
    ASSERT_EQ(Switch.Talk(kOrder, std::nullopt), std::nullopt);
    EXPECT_EQ(Switch.ConnectionOf(kOrder), nullptr);
    EXPECT_TRUE(O.Connections.empty());
    EXPECT_TRUE(Orders.Of(kCanConnectSides).empty());
    const Connection* talk = Switch.TalkOf(kOrder);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->TalkSeconds, 90);
    EXPECT_FALSE(talk->Talking);
    EXPECT_EQ(ClockMs, 90'000);

    const std::size_t connected = IndexOf(kOnCallConnected);
    ASSERT_LT(connected, Orders.Sent.size());
    EXPECT_EQ(Orders.Sent[connected].Int(9), static_cast<std::int32_t>(HandleOf("a")));
    EXPECT_LT(IndexOf(kSetProperty), connected);
    EXPECT_LT(connected, IndexOf(kOnTalkCheck));
    ASSERT_EQ(Orders.Of(kOnCallConnected).size(), 1u);
    const auto durations = Orders.Of(kSetProperty);
    ASSERT_EQ(durations.size(), 90u);
    EXPECT_EQ(durations.front().Int(9), 4);
    EXPECT_EQ(durations.front().Int(21), 1);
    EXPECT_EQ(durations.back().Int(21), 90);
    EXPECT_EQ(Orders.Of(kOnTalkCheck).size(), 89u);
    EXPECT_EQ(Orders.Of(kOnTimer).size(), 89u);
    EXPECT_EQ(Orders.Of(kOnTalkEvent).size(), 1u);
    ASSERT_EQ(Orders.Of(kOnTalkEnd).size(), 1u);
    EXPECT_EQ(Orders.Of(kOnTalkEnd)[0].Int(9), TalkEnds::kTimeUp);
    EXPECT_EQ(Switch.Talk(kOrder, 10), "the talk of this connection is over");

    // The talk was told over once: leaving the line tells nothing more of it.
    ASSERT_EQ(Switch.Release("a"), std::nullopt);
    EXPECT_EQ(Orders.Of(kOnTalkEnd).size(), 1u);
    EXPECT_EQ(Switch.TalkOf(kOrder)->State, kv::plugin::csReleased);
}

// A talk given a duration goes on where it stopped; hanging up, or the
// module dropping the line, ends it with kind 2.
TEST_F(SideTalkTest, ATalkAloneGoesOnAndEndsWhenTheCallLeavesTheLine) {
    Answered();
    ASSERT_EQ(Switch.Talk(kOrder, 10), std::nullopt);
    ASSERT_EQ(Switch.Talk(kOrder, 5), std::nullopt);
    EXPECT_EQ(Switch.TalkOf(kOrder)->TalkSeconds, 15);
    EXPECT_EQ(Orders.Of(kOnCallConnected).size(), 1u);
    EXPECT_EQ(Orders.Of(kSetProperty).back().Int(21), 15);
    Orders.Sent.clear();
    ASSERT_EQ(Switch.HangUp("a"), std::nullopt);
    ASSERT_EQ(Orders.Sent.size(), 2u);
    EXPECT_EQ(Orders.Sent[0].Code, kOnTalkEnd);
    EXPECT_EQ(Orders.Sent[0].Int(9), TalkEnds::kCleared);
    EXPECT_EQ(Orders.Sent[1].Code, kOnCallStateChanged);
}

TEST_F(SideTalkTest, AModuleReleasingCallADuringTheTalkEndsItWithKindTwo) {
    Answered();
    Orders.OnMessage = [&](const SentMessage& m) {
        if (m.Code == kOnTimer && Switch.TalkOf(kOrder)->TalkSeconds == 4)
            HostSimulator::Callback(10, HandleOf("a"),
                                    kv::plugin::ToCode(kv::plugin::RequestCode::rqCallRelease), nullptr,
                                    nullptr);
    };
    ASSERT_EQ(Switch.Talk(kOrder, 60), std::nullopt);
    EXPECT_EQ(Switch.TalkOf(kOrder)->TalkSeconds, 4);
    EXPECT_EQ(Switch.TalkOf(kOrder)->State, kv::plugin::csReleased);
    ASSERT_EQ(Orders.Of(kOnTalkEnd).size(), 1u);
    EXPECT_EQ(Orders.Of(kOnTalkEnd)[0].Int(9), TalkEnds::kCleared);
}

// Refused as the talk starts (the money allows no talk), the call is hung up
// and the talk it just began is told over.
TEST_F(SideTalkTest, AnOrderRefusingTheTalkHasTheCallHungUp) {
    Answered();
    Orders.Agree = false;
    ASSERT_EQ(Switch.Talk(kOrder, 30), std::nullopt);
    EXPECT_EQ(CallOf("a").State, CallStates::kIdle);
    EXPECT_EQ(CallOf("a").LineState, kv::plugin::kOffLine);
    EXPECT_EQ(Switch.TalkOf(kOrder)->TalkSeconds, 1);
    EXPECT_TRUE(Orders.Of(kOnTalkCheck).empty());
    ASSERT_EQ(Orders.Of(kOnTalkEnd).size(), 1u);
    EXPECT_EQ(Orders.Of(kOnTalkEnd)[0].Int(9), TalkEnds::kCleared);
}

// Only an answered call A of an order without side B talks alone; an order
// with side B still needs its connection.
TEST_F(SideTalkTest, WithoutAnAnsweredCallAOrWithSideBThereIsNoTalkAlone) {
    const std::string noConnection = "the order has no connection to talk on: connect its calls first";
    Orders.Sides = "A";
    EXPECT_EQ(Switch.Talk(kOrder, 10), noConnection); // no call
    ASSERT_EQ(Switch.Ring("a", 'A', "4952345678", true), std::nullopt);
    ASSERT_EQ(Switch.Attach("a", kOrder), std::nullopt);
    EXPECT_EQ(Switch.Talk(kOrder, 10), noConnection); // waiting, not answered
    ASSERT_EQ(Switch.PutThrough("a"), std::nullopt);
    Orders.Sides = "AB";
    EXPECT_EQ(Switch.Talk(kOrder, 10), noConnection);
    EXPECT_EQ(Switch.TalkOf(kOrder), nullptr);
    EXPECT_TRUE(Orders.Of(kSetProperty).empty());
}

TEST(ExchangeStateTextTest, KnownStatesByNameOthersByNumber) {
    EXPECT_EQ(CallStateText(CallStates::kBusy), "busy (12)");
    EXPECT_EQ(CallStateText(CallStates::kOutOfMoney), "out of money (9)");
    EXPECT_EQ(CallStateText(77), "77");
}

} // namespace

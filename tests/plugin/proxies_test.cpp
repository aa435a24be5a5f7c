/*
 * Tests the proxies for calls, connections and sessions, and the 401-byte dial address record that
 * calls exchange with the host. A proxy operation becomes a request under the proxy's handle; the
 * simulated host answers it from its office data, and a hook may step in. The tests then compare
 * the returned value, the office and the recorded requests. Two tests let the host free a proxy
 * inside its own request, where the operation must still finish on a live object.
 */
#include "module_fixture.h"
#include "plugin/dial_address.h"
#include "plugin/rmt_proxies.h"
#include "rtl/cp1251.h"

#include <cstring>
#include <gtest/gtest.h>

namespace kv::plugin {
namespace {

using namespace kv::literals;
using kv::testing::SimulatedHost;

constexpr std::uint32_t kSession = 0x5E55;
constexpr std::uint32_t kCall = 0xCA11;
constexpr std::uint32_t kOtherCall = 0xCA12;
constexpr std::uint32_t kConn = 0xC011;

// Starts from the template, so the channel is -1 until SetDialAddress fills it in.
tDialAddress SampleAddress() {
    tDialAddress a = tDialAddress::Template();
    a.SetNumber("84951234567");
    a.SetSpecial(true);
    a.SetDisplayText("Москва 1234567"_w);
    a.SetPlace("Москва"_w);
    a.SetShortText("МСК"_w);
    a.SetName("Иванов"_w);
    return a;
}

TEST(DialAddress, TemplateAndTexts) {
    const tDialAddress t = tDialAddress::Template();
    EXPECT_EQ(t.Channel(), -1);
    EXPECT_EQ(t.DialParam1(), -2);
    EXPECT_EQ(t.DialParam2(), -2);
    // The three numbers checked above take up the first twelve bytes; the rest of a fresh template
    // is zero.
    for (std::size_t i = 12; i < DialAddressRecord::kSize; ++i)
        ASSERT_EQ(t.Raw()[i], 0) << i;

    tDialAddress a = t;
    // The number is a length byte at 12 and up to 32 characters at 13 to 44, so byte 45 already
    // belongs to the next field.
    a.SetNumber(std::string(40, '9'));
    EXPECT_EQ(a.Number(), std::string(32, '9')) << "cut to the field";
    EXPECT_EQ(a.Raw()[12], 32);
    EXPECT_EQ(a.Raw()[45], 0) << "the next field is untouched";
    a.SetNumber("12");
    EXPECT_EQ(a.Number(), "12");
    // The two characters now sit at 13 and 14, so 15 is the first byte where a 9 of the longer
    // number could have stayed behind.
    EXPECT_EQ(a.Raw()[15], 0) << "the rest of the field is zero again";
    a.SetName(std::string(60, 'n'));
    EXPECT_EQ(a.Name(), std::string(50, 'n'));
    EXPECT_EQ(a.Raw()[300], 0);
}

TEST(DialAddress, LengthByteBeyondItsFieldReadsTheFieldOnly) {
    tDialAddress a;
    // The field holds 50 characters, so a length of 255 must be cut to 50 when read, or the text
    // would run on into the bytes behind it.
    a.Raw()[DialAddressRecord::kShortText.Offset] = 255;
    std::memset(a.Raw().data() + DialAddressRecord::kShortText.Offset + 1, 'x', 50);
    EXPECT_EQ(a.ShortText(), std::string(50, 'x'));
    // The characters here are still zero, so a size of 50 shows that the length byte decides, not
    // the first zero.
    a.Raw()[DialAddressRecord::kName.Offset] = 255;
    EXPECT_EQ(a.Name().size(), 50u);
}

TEST(DialAddressList, HoldsAtMostTenRecords) {
    tRMTDialAddressList list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(0), nullptr);
    // Offers the numbers 0 to 10. The tenth record, "9", lands at index 9, and "10" finds no room.
    for (int i = 0; i < 11; ++i) {
        tDialAddress a = tDialAddress::Template();
        a.SetNumber(std::to_string(i));
        list.Add(a);
    }
    EXPECT_EQ(list.Count(), 10) << "the eleventh record is dropped";
    ASSERT_NE(list.Get(9), nullptr);
    EXPECT_EQ(list.Get(9)->Number(), "9");
    EXPECT_EQ(list.Get(10), nullptr) << "index equal to the count";
    EXPECT_EQ(list.Get(-1), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(0), nullptr);
}

class RmtProxies : public ::testing::Test {
protected:
    void SetUp() override {
        host::Call& call = S.Office().Calls[kCall];
        call.State = 5;
        call.Channel = 7;
        call.Side = 'A';
        call.Number = "4951234567";
        // A channel other than 7, so an answer meant for the wrong call is noticed.
        S.Office().Calls[kOtherCall].Channel = 8;
        S.Office().Sessions[kSession];
        S.Office().Connections[kConn].State = 2;
    }

    // Gives the registry's proxy for the handle: the same object while it is registered, a new one
    // once it was freed.
    std::shared_ptr<tRMTCall> Call(std::uint32_t handle = kCall) { return S.Frame.Manager().CallFor(handle); }

    SimulatedHost S;
};

TEST_F(RmtProxies, CallOperationsAskAboutTheirOwnHandle) {
    const auto call = Call();
    EXPECT_EQ(call->GetState(), 5);
    EXPECT_EQ(call->GetSide(), 'A');
    EXPECT_EQ(call->GetChannel(), 7);
    EXPECT_EQ(call->GetNumber(), "4951234567");
    EXPECT_EQ(Call(kOtherCall)->GetChannel(), 8);
    EXPECT_TRUE(call->HangUp());
    EXPECT_TRUE(call->Release());
    EXPECT_EQ(S.Office().Calls[kCall].HangUps, 1);
    EXPECT_EQ(S.Office().Calls[kCall].Releases, 1);
    // Leaves out the one channel request made for the other call; the remaining requests must
    // carry kCall.
    for (const host::RecordedRequest& r : S.Host.Requests())
        if (!(r.Is(RequestCode::rqCallChannel) && r.Key == kOtherCall)) {
            EXPECT_EQ(r.Key, kCall);
        }
}

TEST_F(RmtProxies, GetDialAddressCachesThePresentRecord) {
    const auto call = Call();
    EXPECT_EQ(call->CachedDialAddress(), tDialAddress()) << "zero until the host gives one";
    EXPECT_FALSE(call->GetDialAddress()) << "the host has none: byte 9 is 1";
    S.Office().Calls[kCall].DialAddress = SampleAddress();
    EXPECT_EQ(call->GetDialAddress(), SampleAddress());
    EXPECT_EQ(call->CachedDialAddress(), SampleAddress());
    EXPECT_TRUE(call->GetDialAddress()->Special());

    // Two ways to get nothing: the host answers that it has no record, or it refuses the request.
    // Neither overwrites the cached record.
    S.Office().Calls[kCall].DialAddress.reset();
    EXPECT_FALSE(call->GetDialAddress());
    S.Host.AnswerFalse(RequestCode::rqCallGetDialAddress);
    EXPECT_FALSE(call->GetDialAddress());
    EXPECT_EQ(call->CachedDialAddress(), SampleAddress()) << "a missing answer keeps the cache";
}

TEST_F(RmtProxies, GetDialAddressReadsTheLastByteFromOffset410) {
    S.Host.SetHook([](host::HookContext& c) {
        if (!c.Is(RequestCode::rqCallGetDialAddress)) return;
        // The office has no record for this call, so byte 9 must be set to 0, or GetDialAddress
        // would return nothing. The record starts at offset 10, which puts its byte 400 at 410.
        c.Record.put<std::uint8_t>(9, 0);
        c.Record.put<std::uint8_t>(10 + 400, 0x5A);
    });
    const auto answer = Call()->GetDialAddress();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Raw()[400], 0x5A);
}

TEST_F(RmtProxies, SetDialAddressFillsTheChannelByCallState) {
    struct Case {
        std::int32_t State;
        std::int32_t Channel;
    };
    // States 0, 11 and 12 give channel -1; 5 and 1 give the call's own channel, 7 from SetUp.
    for (const Case c : {Case{0, -1}, Case{11, -1}, Case{12, -1}, Case{5, 7}, Case{1, 7}}) {
        SCOPED_TRACE(c.State);
        S.Office().Calls[kCall].State = c.State;
        tDialAddress record = SampleAddress();
        Call()->SetDialAddress(&record);
        EXPECT_EQ(record.Channel(), c.Channel) << "the caller's record changes in place";
        ASSERT_TRUE(S.Office().Calls[kCall].DialAddress);
        EXPECT_EQ(*S.Office().Calls[kCall].DialAddress, record);
        EXPECT_EQ(Call()->CachedDialAddress(), record);
        const auto* sent = S.Host.LastOf(RequestCode::rqCallSetDialAddress);
        ASSERT_NE(sent, nullptr);
        // Ten bytes ahead of the record and 401 of the record itself make 411.
        EXPECT_EQ(sent->Sent.size(), 411u);
        EXPECT_EQ(sent->Sent[9], 0);
    }
}

TEST_F(RmtProxies, SetDialAddressWithoutRecordClearsIt) {
    S.Office().Calls[kCall].DialAddress = SampleAddress();
    // A null record still sends a message, with byte 9 set to 1, and the host then drops the
    // record it had.
    Call()->SetDialAddress(nullptr);
    EXPECT_FALSE(S.Office().Calls[kCall].DialAddress);
    const auto* sent = S.Host.LastOf(RequestCode::rqCallSetDialAddress);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Sent[9], 1);
    EXPECT_EQ(S.Host.LastOf(RequestCode::rqCallState), nullptr) << "no record, no channel to fill";
}

TEST_F(RmtProxies, SilentHostGivesCallDefaults) {
    S.Host.AnswerFalseToAll();
    const auto call = Call();
    tDialAddress record = SampleAddress();
    call->SetDialAddress(&record);
    EXPECT_EQ(record.Channel(), -1) << "state 0 when the host does not say";
    EXPECT_EQ(call->GetSide(), ' ');
    // Filled with fives to show that a failed GetTarData zeroes the caller's data instead of
    // leaving it as it was.
    tCallTarData data{5, 5, 5, 5};
    EXPECT_FALSE(call->GetTarData(data));
    EXPECT_EQ(data.A, 0);
    EXPECT_FALSE(call->IsIncoming());
    EXPECT_EQ(call->GetCallTime(), -1.0);
}

// The host frees the very call that asks, from inside the request. The
// operation must finish on a live object and the object must go afterwards.
TEST_F(RmtProxies, HostFreesTheCallInsideItsOwnRequest) {
    S.Office().Calls[kCall].DialAddress = SampleAddress();
    // Only a weak pointer is kept, so the registry is the sole owner and FreeObject drops the last
    // lasting reference.
    std::weak_ptr<tRMTCall> weak = Call();
    S.Host.SetHook([](host::HookContext& c) {
        if (c.Is(RequestCode::rqCallGetDialAddress) || c.Is(RequestCode::rqCallState))
            ObjectManager()->FreeObject(c.Key);
    });

    // The pointer from lock() is gone when this statement ends, so nothing here keeps the call
    // alive. GetDialAddress itself has to hold the object until it returns.
    tRMTCall* call = weak.lock().get();
    EXPECT_EQ(call->GetDialAddress(), SampleAddress());
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(S.Frame.Manager().Count(), 0u);

    // The first proxy is gone, so this registers a new one for the same handle. SetDialAddress
    // asks for the state first, the hook frees the call there, and the channel must still be
    // filled and the record sent.
    weak = Call();
    call = weak.lock().get();
    tDialAddress record = SampleAddress();
    call->SetDialAddress(&record);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(record.Channel(), 7) << "the operation went on after the host freed the call";
    EXPECT_TRUE(S.Host.LastOf(RequestCode::rqCallSetDialAddress));
}

TEST_F(RmtProxies, ConnectionOperations) {
    const auto conn = S.Frame.Manager().ConnFor(kConn);
    EXPECT_EQ(conn->GetState(), 2);
    conn->Warn(true);
    EXPECT_EQ(S.Office().Connections[kConn].Warned, 1);
    conn->Warn(false);
    EXPECT_EQ(S.Office().Connections[kConn].Warned, 0);
    conn->Release();
    EXPECT_EQ(S.Office().Connections[kConn].Releases, 1);
    // With the host refusing, the state is csUnknown and not the 2 read before, so no earlier
    // answer is reused.
    S.Host.AnswerFalseToAll();
    EXPECT_EQ(conn->GetState(), csUnknown);
}

TEST_F(RmtProxies, SessionOperations) {
    S.Office().Sessions[kSession].Call = kCall;
    S.Office().Sessions[kSession].ActiveCall = kOtherCall;
    const auto session = S.Frame.Manager().SessionFor(kSession);
    // The host names a call by its handle and the session looks it up in the registry, so both
    // sides are the same object.
    EXPECT_EQ(session->QueryCall(), Call(kCall));
    EXPECT_EQ(session->QueryActiveCall(), Call(kOtherCall));
    session->SetCall(Call(kOtherCall).get());
    EXPECT_EQ(S.Office().Sessions[kSession].Call, kOtherCall);
    session->SetCall(nullptr);
    EXPECT_EQ(S.Office().Sessions[kSession].Call, 0u);
    EXPECT_EQ(session->QueryCall(), nullptr) << "handle 0 is no call";
    session->AttachSessionCall(Call(kCall).get(), 'B');
    EXPECT_EQ(S.Office().Sessions[kSession].Attached['B'], kCall);
    session->RequestLock();
    session->RequestUnlock();
    session->CancelSession();
    session->KeepConnection();
    const host::Session& hs = S.Office().Sessions[kSession];
    EXPECT_EQ(hs.Locks, 1);
    EXPECT_EQ(hs.Unlocks, 1);
    EXPECT_EQ(hs.Cancels, 1);
    EXPECT_EQ(hs.KeepConnections, 1);
}

TEST_F(RmtProxies, SessionTellsTheHostWhenItGoes) {
    std::weak_ptr<tRMTSession> weak = S.Frame.Manager().SessionFor(kSession);
    // The registry held the last reference, so the session's destructor runs here and sends the
    // release, with the handle as key and no record.
    EXPECT_TRUE(S.Frame.Manager().FreeObject(kSession));
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(S.Office().Sessions[kSession].Releases, 1);
    const auto* release = S.Host.LastOf(RequestCode::rqSessionRelease);
    ASSERT_NE(release, nullptr);
    EXPECT_EQ(release->Key, kSession);
    EXPECT_FALSE(release->HasRecord);

    // Gone whatever the host answers.
    S.Host.AnswerFalseToAll();
    // The handle gets a new proxy after the first was freed. Its release is refused, yet it goes
    // all the same and brings the number of release requests to two.
    weak = S.Frame.Manager().SessionFor(kSession);
    EXPECT_TRUE(S.Frame.Manager().FreeObject(kSession));
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(S.Host.RequestsOf(RequestCode::rqSessionRelease).size(), 2u);
}

TEST_F(RmtProxies, SessionWithoutHandleSendsNothing) {
    { tRMTSession session(0); }
    EXPECT_TRUE(S.Host.Requests().empty());
}

TEST_F(RmtProxies, SessionFreedInsideItsOwnRequestIsReleasedAfterIt) {
    std::weak_ptr<tRMTSession> weak = S.Frame.Manager().SessionFor(kSession);
    S.Host.SetHook([](host::HookContext& c) {
        if (c.Is(RequestCode::rqSessionLock)) ObjectManager()->FreeObject(c.Key);
    });
    // The temporary from lock() holds the session until the statement ends. The hook's FreeObject
    // therefore only takes it out of the registry, and the destructor sends the release after
    // RequestLock has returned.
    weak.lock()->RequestLock();
    EXPECT_TRUE(weak.expired());
    const auto& log = S.Host.Requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].Is(RequestCode::rqSessionLock));
    EXPECT_TRUE(log[1].Is(RequestCode::rqSessionRelease))
        << "the release comes once the lock request returned";
}

} // namespace
} // namespace kv::plugin

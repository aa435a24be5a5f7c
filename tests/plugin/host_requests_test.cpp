#include "module_fixture.h"
#include "platform/clock.h"
#include "plugin/host_requests.h"
#include "plugin/rmt_proxies.h"
#include "rtl/cp1251.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace kv::plugin {
namespace {

using namespace kv::literals;
using kv::testing::ScopedModule;
using kv::testing::SimulatedHost;

// Each kind of object has its own handle, so a request sent under the wrong one does not find
// another object's data by chance.
constexpr std::uint32_t kSession = 0x5E55;
constexpr std::uint32_t kCall = 0xCA11;
constexpr std::uint32_t kConn = 0xC011;
constexpr std::uint32_t kBlank = 0xB1A1;

// Copied with memcpy because record fields lie at odd offsets such as 9 and 13, where a direct
// 32-bit read would be misaligned. There is no bounds check: offset + 4 must not pass the end of
// the record.
std::int32_t I32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Takes exactly length bytes, zeros included, so a test sees the raw area and not a text cut at
// its terminator. The caller keeps the range inside the record.
std::string Text(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t length) {
    return {reinterpret_cast<const char*>(bytes.data() + offset), length};
}

// One call of each wrapper, checking the answer it must give when the host
// does not answer.
struct DefaultCase {
    const char* Name;
    std::function<void()> Check;
};

// The time is passed in because rqBlankOrderTime and rqBlankHostTime fall back to the current
// clock, and it is captured by value because the checks run after this function has returned.
// Wrappers without a result are just called: they must get through a silent host, and their codes
// count towards the catalogue check below.
std::vector<DefaultCase> DefaultCases(double now) {
    return {
        {"rqHostKey",
         [] {
             // The key is passed by reference and must come back as it went in when nobody
             // answers.
             std::uint16_t key = 0x70;
             EXPECT_FALSE(rqHostKey(key, 1));
             EXPECT_EQ(key, 0x70);
         }},
        {"rqHostBusy", [] { EXPECT_EQ(rqHostBusy(), 0); }},
        {"rqCurrentSession", [] { EXPECT_EQ(rqCurrentSession(), nullptr); }},
        {"rqChannelInfo", [] { EXPECT_FALSE(rqChannelInfo(3, 2)); }},
        {"rqHostParam number", [] { EXPECT_EQ(rqHostParam(101, 30), 30); }},
        {"rqHostParam text", [] { EXPECT_EQ(rqHostParam(111, "8"), "8"); }},
        {"rqFormShown", [] { rqFormShown(); }},
        {"rqFormHidden", [] { rqFormHidden(); }},
        {"rqBlankPrint", [] { rqBlankPrint(kBlank, 77, 2000); }},
        {"rqShowReference", [] { EXPECT_FALSE(rqShowReference(kBlank, "T", "D.dsc", "")); }},
        {"rqBlankPrintAs", [] { rqBlankPrintAs(kBlank, 77, 5); }},
        {"rqFindCode", [] { EXPECT_EQ(rqFindCode("495"), -1); }},
        {"rqSessionRelease", [] { rqSessionRelease(kSession); }},
        {"rqSessionCall", [] { EXPECT_EQ(rqSessionCall(kSession), nullptr); }},
        {"rqSessionSetCall", [] { rqSessionSetCall(kSession, kCall); }},
        {"rqSessionLock", [] { rqSessionLock(kSession); }},
        {"rqSessionUnlock", [] { rqSessionUnlock(kSession); }},
        {"rqSessionCancel", [] { rqSessionCancel(kSession); }},
        {"rqSessionAttachCall", [] { rqSessionAttachCall(kSession, 'A', kCall); }},
        {"rqSessionKeepConnection", [] { rqSessionKeepConnection(kSession); }},
        {"rqSessionActiveCall", [] { EXPECT_EQ(rqSessionActiveCall(kSession), nullptr); }},
        {"rqCallState", [] { EXPECT_EQ(rqCallState(kCall), 0); }},
        {"rqCallLineState", [] { EXPECT_EQ(rqCallLineState(kCall), 0); }},
        {"rqCallMode", [] { EXPECT_EQ(rqCallMode(kCall), 0); }},
        {"rqCallSide", [] { EXPECT_EQ(rqCallSide(kCall), ' '); }},
        {"rqCallIdentKind", [] { EXPECT_EQ(rqCallIdentKind(kCall), -1); }},
        {"rqCallTime", [] { EXPECT_EQ(rqCallTime(kCall), -1.0); }},
        {"rqCallChannel", [] { EXPECT_EQ(rqCallChannel(kCall), -1); }},
        {"rqCallNumber", [] { EXPECT_EQ(rqCallNumber(kCall), ""); }},
        {"rqCallDialParam1", [] { EXPECT_EQ(rqCallDialParam1(kCall), -1); }},
        {"rqCallDialParam2", [] { EXPECT_EQ(rqCallDialParam2(kCall), -1); }},
        {"rqCallGetParam", [] { EXPECT_EQ(rqCallGetParam(kCall), -1); }},
        {"rqCallSetParam", [] { rqCallSetParam(kCall, 4); }},
        {"rqCallGetDialAddress", [] { EXPECT_FALSE(rqCallGetDialAddress(kCall)); }},
        {"rqCallSetDialAddress", [] { rqCallSetDialAddress(kCall, nullptr); }},
        {"rqCallSetOption", [] { rqCallSetOption(kCall, 0); }},
        {"rqCallIncoming", [] { EXPECT_FALSE(rqCallIncoming(kCall)); }},
        {"rqCallSetState", [] { EXPECT_FALSE(rqCallSetState(kCall, 3)); }},
        {"rqCallSetFlag", [] { rqCallSetFlag(kCall, 0); }},
        {"rqCallHangUp", [] { EXPECT_FALSE(rqCallHangUp(kCall)); }},
        {"rqCallRelease", [] { EXPECT_FALSE(rqCallRelease(kCall)); }},
        {"rqCallIdentText", [] { EXPECT_EQ(rqCallIdentText(kCall), ""); }},
        {"rqCallIdentCode", [] { EXPECT_EQ(rqCallIdentCode(kCall), -1); }},
        {"rqCallAni", [] { EXPECT_EQ(rqCallAni(kCall), ""); }},
        {"rqCallTarData",
         [] {
             // Starts with non-zero fields, so the zeros below prove that the wrapper clears the
             // caller's record even when it fails.
             tCallTarData data{1, 2, 3, 4.0};
             EXPECT_FALSE(rqCallTarData(kCall, data));
             EXPECT_EQ(data.A, 0);
             EXPECT_EQ(data.B, 0);
             EXPECT_EQ(data.C, 0);
             EXPECT_EQ(data.D, 0.0);
         }},
        {"rqCallInfo", [] { EXPECT_EQ(rqCallInfo(kCall), ""); }},
        {"rqBlankOrderNo", [] { EXPECT_EQ(rqBlankOrderNo(kBlank), -1); }},
        {"rqBlankOrderTime", [now] { EXPECT_EQ(rqBlankOrderTime(kBlank), now); }},
        {"rqBlankNotify", [] { EXPECT_FALSE(rqBlankNotify(kBlank)); }},
        {"rqBlankData", [] { EXPECT_FALSE(rqBlankData(kBlank)); }},
        {"rqShowMessage", [] { rqShowMessage(kBlank, "Text"); }},
        {"rqBlankCall", [] { EXPECT_EQ(rqBlankCall(kBlank, 'A'), nullptr); }},
        {"rqBlankConnection", [] { EXPECT_EQ(rqBlankConnection(kBlank), nullptr); }},
        {"rqBlankArchive", [] { EXPECT_FALSE(rqBlankArchive(kBlank)); }},
        {"rqBlankAnnul", [] { EXPECT_FALSE(rqBlankAnnul(kBlank)); }},
        {"rqBlankPostpone", [] { EXPECT_FALSE(rqBlankPostpone(kBlank)); }},
        {"rqBlankDuplicate", [] { EXPECT_EQ(rqBlankDuplicate(kBlank), nullptr); }},
        {"rqBlankExecute", [] { EXPECT_FALSE(rqBlankExecute(kBlank)); }},
        {"rqBlankReasonCode", [] { EXPECT_EQ(rqBlankReasonCode(kBlank), 0); }},
        {"rqBlankInputZone", [] { EXPECT_EQ(rqBlankInputZone(kBlank), -1); }},
        {"rqBlankNumberA", [] { EXPECT_EQ(rqBlankNumberA(kBlank), ""); }},
        {"rqBlankHostTime", [now] { EXPECT_EQ(rqBlankHostTime(kBlank), now); }},
        {"rqBlankTarSessionId",
         [] {
             // Here "no session" is -1 in both halves, not 0.
             const tTarSessionId id = rqBlankTarSessionId(kBlank);
             EXPECT_EQ(id.Low, -1);
             EXPECT_EQ(id.High, -1);
             EXPECT_TRUE(id.None());
         }},
        {"rqConnState", [] { EXPECT_EQ(rqConnState(kConn), -1); }},
        {"rqConnWarn", [] { rqConnWarn(kConn, 1); }},
        {"rqConnRelease", [] { rqConnRelease(kConn); }},
        {"rqErrorText", [] { EXPECT_EQ(rqErrorText(1, 5), ""); }},
    };
}

void ExpectEveryDefault() {
    platform::ScopedClockOverride clock(45000.5);
    for (const DefaultCase& c : DefaultCases(clock.time())) {
        SCOPED_TRACE(c.Name);
        c.Check();
    }
}

// The office is full of answers, so a default can only come from the host's silence.
void FillOffice(host::Office& o) {
    // Each value read back differs from the matching default: parameter 101 is 45 against the
    // caller's 30, the channel 7 against -1. Neighbouring fields differ from each other too (11,
    // 12, 13 and 14 for the dial parameters, the parameter and the ident code; 45001.5 and 45002.5
    // for the two blank times), so a wrapper that reads the wrong one fails. Keep both properties
    // when adding a field.
    o.Busy = 1;
    o.CurrentSession = kSession;
    o.NumberParams[101] = 45;
    o.TextParams[111] = "7";
    o.ChannelInfo[{3, 2}] = "E1";
    o.FindCodes["495"] = 4;
    o.ErrorTexts[{1, 5}] = "Нет денег"_w;
    o.Sessions[kSession].Call = kCall;
    o.Sessions[kSession].ActiveCall = kCall;
    host::Call& call = o.Calls[kCall];
    call.State = 5;
    call.LineState = 2;
    call.Mode = 1;
    call.Side = 'B';
    call.IdentKind = 3;
    call.Time = 45000.25;
    call.Channel = 7;
    call.Number = "84951234567";
    call.DialParam1 = 11;
    call.DialParam2 = 12;
    call.Param = 13;
    call.DialAddress = tDialAddress::Template();
    call.Incoming = true;
    call.IdentText = "ID";
    call.IdentCode = 14;
    call.Ani = "4951112233";
    call.TarData = {1, 2, 3, 4.5};
    call.Info = "info";
    o.Connections[kConn].State = 2;
    host::Blank& blank = o.Blanks[kBlank];
    blank.OrderNo = 42;
    blank.OrderTime = 45001.5;
    blank.HostTime = 45002.5;
    blank.Data = "Status=5\r\n";
    blank.ReasonCode = 9;
    blank.InputZone = 3;
    blank.NumberA = "4950001122";
    blank.TarSession = {10, 20};
    blank.Calls['A'] = kCall;
    blank.Connection = kConn;
}

TEST(HostRequestsSilentHost, HostAnsweringFalseGivesEveryDefault) {
    SimulatedHost s;
    FillOffice(s.Office());
    // Must come before the wrappers run, since the office would otherwise answer them.
    s.Host.AnswerFalseToAll();
    ExpectEveryDefault();

    // The table covers the whole catalogue but the service channel.
    std::set<std::uint32_t> sent;
    // The set folds repeated codes: rqHostParam is called twice, for a number and for a text, but
    // counts once. A new code in the catalogue needs a row in the table and a higher count here.
    for (const host::RecordedRequest& r : s.Host.Requests())
        sent.insert(r.Code);
    EXPECT_EQ(sent.size(), 66u) << "67 codes in the catalogue";
    EXPECT_FALSE(sent.contains(ToCode(RequestCode::rqService)));
}

TEST(HostRequestsSilentHost, NoCallbackGivesEveryDefault) {
    host::HostSimulator host;
    FillOffice(host.GetOffice());
    ScopedModule frame(ScopedModule::kStarted, nullptr);
    ExpectEveryDefault();
    EXPECT_TRUE(host.Requests().empty());
}

class HostRequestsAnswered : public ::testing::Test {
protected:
    void SetUp() override { FillOffice(S.Office()); }
    SimulatedHost S;
};

TEST_F(HostRequestsAnswered, HostWideAnswers) {
    EXPECT_EQ(rqHostBusy(), 1);
    EXPECT_EQ(rqHostParam(101, 30), 45);
    EXPECT_EQ(rqHostParam(111, "8"), "7");
    EXPECT_EQ(rqHostParam(102, -1), -1) << "a parameter the host lacks keeps the caller's default";
    EXPECT_EQ(rqChannelInfo(3, 2), "E1");
    EXPECT_EQ(rqFindCode("495"), 4);
    // The office knows only "495", so the lookup of another code falls back to -1.
    EXPECT_EQ(rqFindCode("812"), -1);
    EXPECT_EQ(rqErrorText(1, 5), "Нет денег"_w);

    const auto session = rqCurrentSession();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetHostHandle(), kSession);
    EXPECT_EQ(rqCurrentSession(), session) << "one proxy per host handle";
}

TEST_F(HostRequestsAnswered, HostKeyRewritesAndConsumes) {
    S.Office().Keys[0x70] = {0x71, true};
    std::uint16_t key = 0x70;
    EXPECT_TRUE(rqHostKey(key, 4));
    EXPECT_EQ(key, 0x71);
    key = 0x72;
    EXPECT_FALSE(rqHostKey(key, 0));
    EXPECT_EQ(key, 0x72);
    const auto* sent = S.Host.LastOf(RequestCode::rqHostKey);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Sent.size(), 16u);
    EXPECT_EQ(I32(sent->Sent, 11), 0);
}

TEST_F(HostRequestsAnswered, CallAnswers) {
    EXPECT_EQ(rqCallState(kCall), 5);
    EXPECT_EQ(rqCallLineState(kCall), 2);
    EXPECT_EQ(rqCallMode(kCall), 1);
    EXPECT_EQ(rqCallSide(kCall), 'B');
    EXPECT_EQ(rqCallIdentKind(kCall), 3);
    EXPECT_EQ(rqCallTime(kCall), 45000.25);
    EXPECT_EQ(rqCallChannel(kCall), 7);
    EXPECT_EQ(rqCallNumber(kCall), "84951234567");
    EXPECT_EQ(rqCallDialParam1(kCall), 11);
    EXPECT_EQ(rqCallDialParam2(kCall), 12);
    EXPECT_EQ(rqCallGetParam(kCall), 13);
    EXPECT_TRUE(rqCallIncoming(kCall));
    EXPECT_EQ(rqCallIdentText(kCall), "ID");
    EXPECT_EQ(rqCallIdentCode(kCall), 14);
    EXPECT_EQ(rqCallAni(kCall), "4951112233");
    EXPECT_EQ(rqCallInfo(kCall), "info");
    tCallTarData data;
    ASSERT_TRUE(rqCallTarData(kCall, data));
    EXPECT_EQ(data.A, 1);
    EXPECT_EQ(data.B, 2);
    EXPECT_EQ(data.C, 3);
    EXPECT_EQ(data.D, 4.5);
    EXPECT_EQ(rqCallGetDialAddress(kCall), tDialAddress::Template());

    rqCallSetParam(kCall, -1);
    rqCallSetOption(kCall, 0);
    rqCallSetFlag(kCall, 0);
    EXPECT_TRUE(rqCallSetState(kCall, 11));
    const host::Call& call = S.Office().Calls[kCall];
    EXPECT_EQ(call.Param, -1);
    EXPECT_EQ(call.Option, 0);
    EXPECT_EQ(call.Flag, 0);
    EXPECT_EQ(call.State, 11);
    S.Office().Calls[kCall].AcceptState = false;
    EXPECT_FALSE(rqCallSetState(kCall, 3));
}

TEST_F(HostRequestsAnswered, BlankAnswers) {
    EXPECT_EQ(rqBlankOrderNo(kBlank), 42);
    EXPECT_EQ(rqBlankOrderTime(kBlank), 45001.5);
    EXPECT_EQ(rqBlankHostTime(kBlank), 45002.5);
    EXPECT_EQ(rqBlankData(kBlank), "Status=5\r\n");
    EXPECT_EQ(rqBlankReasonCode(kBlank), 9);
    EXPECT_EQ(rqBlankInputZone(kBlank), 3);
    EXPECT_EQ(rqBlankNumberA(kBlank), "4950001122");
    const tTarSessionId id = rqBlankTarSessionId(kBlank);
    EXPECT_EQ(id.Low, 10);
    EXPECT_EQ(id.High, 20);
    EXPECT_TRUE(rqBlankArchive(kBlank));
    S.Office().Blanks[kBlank].Accept = false;
    EXPECT_FALSE(rqBlankExecute(kBlank));
    EXPECT_EQ(S.Office().Blanks[kBlank].Commands,
              (std::vector<std::uint32_t>{ToCode(RequestCode::rqBlankArchive),
                                          ToCode(RequestCode::rqBlankExecute)}));

    const auto call = rqBlankCall(kBlank, 'A');
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->GetHostHandle(), kCall);
    EXPECT_EQ(rqBlankCall(kBlank, 'B'), nullptr) << "handle 0 is no call";
    const auto conn = rqBlankConnection(kBlank);
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(conn->GetHostHandle(), kConn);
}

TEST_F(HostRequestsAnswered, DuplicateFindsOnlyRegisteredBlanks) {
    S.Office().Blanks[kBlank].Duplicate = kCall;
    EXPECT_EQ(rqBlankDuplicate(kBlank), nullptr);
    S.Frame.Manager().CallFor(kCall);
    EXPECT_EQ(rqBlankDuplicate(kBlank), nullptr) << "a call registered under the handle is no blank";
    kv::testing::FakeBlankClass blanks;
    const std::uint32_t handle = S.Frame.Manager().CreateBlank(blanks, 1, 0, 5, 0, nullptr, 0);
    S.Office().Blanks[kBlank].Duplicate = handle;
    EXPECT_EQ(rqBlankDuplicate(kBlank), S.Frame.Manager().FindBlank(handle));
    EXPECT_NE(rqBlankDuplicate(kBlank), nullptr);
    S.Frame.Manager().FreeObject(handle); // before its class goes
}

TEST_F(HostRequestsAnswered, ShowMessageCutsLongTextsTo256) {
    rqShowMessage(kBlank, std::string(300, 'x'));
    rqShowMessage(kBlank, "Готово"_w);
    const auto sent = S.Host.RequestsOf(RequestCode::rqShowMessage);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0].Sent.size(), 274u);
    EXPECT_EQ(I32(sent[0].Sent, 9), 256);
    EXPECT_EQ(Text(sent[0].Sent, 13, 256), std::string(256, 'x'));
    EXPECT_EQ(sent[0].Sent[13 + 256], 0);
    EXPECT_EQ(I32(sent[0].Sent, 270), 0);
    EXPECT_EQ(I32(sent[1].Sent, 9), 7) << "a short text counts its zero";
    EXPECT_EQ(S.Office().Blanks[kBlank].Messages[1], "Готово"_w);
}

TEST_F(HostRequestsAnswered, CallInfoDeclaresFourteenBytes) {
    EXPECT_EQ(rqCallInfo(kCall), "info");
    const auto* sent = S.Host.LastOf(RequestCode::rqCallInfo);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(I32(sent->Sent, 0), 14);
    EXPECT_EQ(I32(sent->Sent, 9), 32782);
    EXPECT_EQ(sent->Sent.size(), 32782u);

    S.Office().Calls[kCall].Info = std::string("two\0parts", 9);
    EXPECT_EQ(rqCallInfo(kCall), "two") << "the text ends at its first zero";
}

TEST_F(HostRequestsAnswered, RecordsCarryTheirInFields) {
    EXPECT_EQ(rqBlankTarSessionId(kBlank).Low, 10);
    EXPECT_EQ(rqHostParam(1, -1), -1);
    EXPECT_EQ(rqHostParam(111, "8"), "7");
    rqSessionAttachCall(kSession, 'B', kCall);
    rqBlankPrint(kBlank, 0x4B560001, 2000);
    rqConnWarn(kConn, 1);

    const auto* tar = S.Host.LastOf(RequestCode::rqBlankTarSessionId);
    EXPECT_EQ(tar->Key, kBlank);
    EXPECT_EQ(tar->Sent.size(), 25u);
    EXPECT_EQ(I32(tar->Sent, 9), 8);
    EXPECT_EQ(I32(tar->Sent, 13), -1);
    EXPECT_EQ(I32(tar->Sent, 17), -1);
    const auto params = S.Host.RequestsOf(RequestCode::rqHostParam);
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].Sent.size(), 21u);
    EXPECT_EQ(I32(params[0].Sent, 13), 4);
    EXPECT_EQ(params[1].Sent.size(), 32790u);
    EXPECT_EQ(I32(params[1].Sent, 9), 111);
    EXPECT_EQ(I32(params[1].Sent, 13), 32768);
    EXPECT_EQ(S.Office().Sessions[kSession].Attached['B'], kCall);
    ASSERT_EQ(S.Office().Prints.size(), 1u);
    EXPECT_EQ(S.Office().Prints[0].Key, kBlank);
    EXPECT_EQ(S.Office().Prints[0].BlankHandle, 0x4B560001u);
    EXPECT_EQ(S.Office().Prints[0].Value, 2000);
    EXPECT_EQ(S.Office().Connections[kConn].Warned, 1);
    for (const host::RecordedRequest& r : S.Host.Requests()) {
        EXPECT_EQ(r.PaymentType, 10);
        EXPECT_EQ(r.Error, "");
    }
}

TEST_F(HostRequestsAnswered, ShowReferenceLayout) {
    EXPECT_TRUE(rqShowReference(kBlank, "Справка РМТ"_w, "Услуга.dsc"_w, "Тело"_w));
    EXPECT_TRUE(rqShowReference(kBlank, "Reference", "X.dsc", ""));
    const auto sent = S.Host.RequestsOf(RequestCode::rqShowReference);
    ASSERT_EQ(sent.size(), 2u);
    const auto& r = sent[0].Sent;
    ASSERT_EQ(r.size(), 2233u);
    EXPECT_EQ(I32(r, 78), 1);
    EXPECT_EQ(I32(r, 82), 2143);
    EXPECT_EQ(I32(r, 86), 90);
    EXPECT_EQ(I32(r, 164), 0);
    EXPECT_EQ(I32(r, 168), 4);
    EXPECT_EQ(I32(r, 172), 180);
    EXPECT_EQ(I32(r, 176), static_cast<std::int32_t>(kBlank));
    EXPECT_EQ(I32(r, 2229), 0);
    EXPECT_EQ(I32(sent[1].Sent, 168), 0) << "no body: no length";
    EXPECT_EQ(I32(sent[1].Sent, 172), 0) << "no body: no offset";
    ASSERT_EQ(S.Office().References.size(), 2u);
    EXPECT_EQ(S.Office().References[0].Title, "Справка РМТ"_w);
    EXPECT_EQ(S.Office().References[0].Document, "Услуга.dsc"_w);
    EXPECT_EQ(S.Office().References[0].Body, "Тело"_w);
}

// A host that answers true and fills every answer with bytes that are no
// zero: every text runs to the end of its area and every length and count
// is huge. Each answer must stay inside its record.
TEST_F(HostRequestsAnswered, GarbageAnswersStayInsideTheirRecords) {
    S.Host.AnswerGarbageToAll('G');
    EXPECT_EQ(rqCallNumber(kCall), std::string(129, 'G'));
    EXPECT_EQ(rqCallAni(kCall), std::string(129, 'G'));
    EXPECT_EQ(rqBlankNumberA(kBlank), std::string(65, 'G'));
    EXPECT_EQ(rqErrorText(1, 5), std::string(1025, 'G'));
    EXPECT_EQ(rqHostParam(111, "8"), std::string(32769, 'G'));
    EXPECT_EQ(rqChannelInfo(3, 2), std::string(32769, 'G'));
    EXPECT_EQ(rqCallInfo(kCall), std::string(32769, 'G'));
    EXPECT_EQ(rqBlankData(kBlank), std::string(8192, 'G'));
    EXPECT_FALSE(rqCallGetDialAddress(kCall)) << "a flag that is not 0 means no dial address";
    EXPECT_EQ(rqCallSide(kCall), 'G');
    EXPECT_FALSE(rqCallIncoming(kCall)) << "only 1 is incoming";
}

TEST_F(HostRequestsAnswered, NegativeLengthsGiveEmptyAnswers) {
    S.Host.SetHook([](host::HookContext& c) {
        if (c.Is(RequestCode::rqCallInfo) || c.Is(RequestCode::rqBlankData))
            c.Record.put<std::int32_t>(9, -5);
    });
    EXPECT_EQ(rqCallInfo(kCall), "");
    EXPECT_EQ(rqBlankData(kBlank), "");
}

TEST_F(HostRequestsAnswered, UnknownObjectsAreNotAnswered) {
    EXPECT_EQ(rqCallState(0xDEAD), 0);
    EXPECT_EQ(rqCallChannel(0xDEAD), -1);
    EXPECT_EQ(rqBlankOrderNo(0xDEAD), -1);
    const auto* last = S.Host.LastOf(RequestCode::rqBlankOrderNo);
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->Answer);
}

} // namespace
} // namespace kv::plugin

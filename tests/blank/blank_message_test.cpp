// The blank message group, driven through the frame's router as the host's
// messages arrive: every code's size check, layout and answer, the property
// record, hostile buffers, and a host that frees the blank mid-message.
#include "blank/blank_form.h"
#include "blank/rmt_blank.h"
#include "fake_form.h"
#include "plugin/message_buffer.h"
#include "plugin/module_fixture.h"
#include "plugin/rmt_proxies.h"
#include "plugin/route_message.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace kv::literals;
using kv::blank::CallRef;
using kv::blank::tRMTBlank;
using kv::host::RequestCode;
using kv::plugin::RouteMessage;
using kv::testing::MessageBuffer;

namespace {

using kv::testing::FakeForm;
using kv::testing::ScopedModuleForm;

// The host knows these handles once the fixture has registered them. Call logs print handles in
// decimal, so kCall, 0x701, shows up as 1793 in the expected strings below.
constexpr std::uint32_t kHostRef = 0x501;
constexpr std::uint32_t kSession = 0x601;
constexpr std::uint32_t kCall = 0x701;

// An empty reference logs as "none", so a test can tell an operation that got no call from one
// that got a call with some handle.
std::string HandleOf(const CallRef& call) { return call ? std::to_string(call->GetHostHandle()) : "none"; }

// What the probe blanks were asked, and how they answer.
struct ProbeScript {
    // Entries stand in call order, and the tests compare the whole list, so an extra, absent or
    // reordered call fails. Nothing clears it between messages; a test that sends several must do
    // so itself.
    std::vector<std::string> Calls;
    bool Answer = true;       // every check and boolean event
    bool ActionAnswer = true; // Archive, Annul, Postpone
    // Set: SaveToBuffer writes this text as the call-order blank does.
    std::optional<std::string> SavedText;
    std::string LongText; // the column and side texts
    int Destroyed = 0;
};

// A blank that writes down every operation a blank message calls, with its
// arguments, and answers from the script.
class ProbeBlank : public tRMTBlank {
public:
    using tRMTBlank::tRMTBlank;
    // The destructor writes through Script without a null check, so Script must be set before a
    // probe goes away and must outlive it. ProbeBlankClass::Create sets it, and the member order
    // of the fixture keeps it alive.
    ~ProbeBlank() override { ++Script->Destroyed; }

    ProbeScript* Script = nullptr;
    std::int32_t TalkDuration = 42;
    bool Shown = false;

    // The length is set before the room is checked, so a caller learns the size it needs even when
    // false comes back. The result code is left alone on that path, which is why a text that does
    // not fit gives a failed message with result 0.
    bool SaveToBuffer(std::span<char> area, std::int32_t& length, std::int32_t& result) override {
        Note("SaveToBuffer(" + std::to_string(area.size()) + ")");
        if (!Script->SavedText) return tRMTBlank::SaveToBuffer(area, length, result);
        const std::string& text = *Script->SavedText;
        length = static_cast<std::int32_t>(text.size());
        if (area.size() < text.size()) return false;
        std::memcpy(area.data(), text.data(), text.size());
        return true;
    }
    bool IsReadyToTalk() override { return Answer("IsReadyToTalk"); }
    bool CanUseSide(char side) override { return Answer("CanUseSide(" + std::string(1, side) + ")"); }
    bool HasCallOn(char side) override { return Answer("HasCallOn(" + std::string(1, side) + ")"); }
    // Each form gets its own leading digit, so a reply shows which form landed in which field: "7"
    // becomes "17", "27" and "37".
    kv::blank::tNumberForms TranslateNumber(std::string_view number) override {
        Note("TranslateNumber(" + std::string(number) + ")");
        return {"1" + std::string(number), "2" + std::string(number), "3" + std::string(number)};
    }
    void UpdateFormState() override { Note("UpdateFormState"); }
    void RefreshForm() override { Note("RefreshForm"); }
    void OnTimer() override { Note("OnTimer"); }
    void OnNotice(std::int32_t value) override { Note("OnNotice(" + std::to_string(value) + ")"); }
    void OnCallAttached(const CallRef& call) override { Note("OnCallAttached(" + HandleOf(call) + ")"); }
    void OnCallDetached(const CallRef& call) override { Note("OnCallDetached(" + HandleOf(call) + ")"); }
    void OnCallReleased(const CallRef& call, std::int32_t value) override {
        Note("OnCallReleased(" + HandleOf(call) + "," + std::to_string(value) + ")");
    }
    void OnCallTariffData(const CallRef& call) override { Note("OnCallTariffData(" + HandleOf(call) + ")"); }
    void OnCallStateChanged(const CallRef& call) override {
        Note("OnCallStateChanged(" + HandleOf(call) + ")");
    }
    // The value 77 differs from the call handle in the request, so the table can show that the
    // handle stays at +9 and the readiness is dropped.
    std::int32_t GetCallReadiness(const CallRef& call) override {
        Note("GetCallReadiness(" + HandleOf(call) + ")");
        return 77;
    }
    bool OnCallConnected(const CallRef& call) override {
        return Answer("OnCallConnected(" + HandleOf(call) + ")");
    }
    // The request is noted and the base list is still returned, because the message needs a real
    // list to copy from.
    kv::plugin::tRMTDialAddressList& GetDialList(char side) override {
        Note("GetDialList(" + std::string(1, side) + ")");
        return tRMTBlank::GetDialList(side);
    }
    bool QueryProceed() override { return Answer("QueryProceed"); }
    void OnExecuteStart() override { Note("OnExecuteStart"); }
    bool OnTalkCheck() override { return Answer("OnTalkCheck"); }
    void OnResetTarTime() override { Note("OnResetTarTime"); }
    bool CanConnectSides() override { return Answer("CanConnectSides"); }
    void ConnectSides() override { Note("ConnectSides"); }
    void OnTalkEvent(std::uint8_t event) override { Note("OnTalkEvent(" + std::to_string(event) + ")"); }
    void OnTalkEnd(std::int32_t kind, std::uint8_t value) override {
        Note("OnTalkEnd(" + std::to_string(kind) + "," + std::to_string(value) + ")");
    }
    // The base is not called, so no form is bound here. The true answer does not reach the host
    // either: the table expects 0 at +9, since that reply is the form's window and not this
    // boolean.
    bool ShowForm(std::int32_t kind) override { return Answer("ShowForm(" + std::to_string(kind) + ")"); }
    void HideForm() override {
        Note("HideForm");
        tRMTBlank::HideForm();
    }
    std::string GetColumnText(std::int32_t index) override {
        Note("GetColumnText(" + std::to_string(index) + ")");
        return Script->LongText;
    }
    std::string GetSideText(char side, std::int32_t kind) override {
        Note("GetSideText(" + std::string(1, side) + "," + std::to_string(kind) + ")");
        return Script->LongText;
    }
    void OnBackToOpen() override { Note("OnBackToOpen"); }
    void OnCallInfoChanged(const CallRef& call) override {
        Note("OnCallInfoChanged(" + HandleOf(call) + ")");
    }
    // All four bytes differ, so a reply that is cut short or has its bytes in another order cannot
    // match.
    std::int32_t GetServiceFlag() override {
        Note("GetServiceFlag");
        return 0x12345678;
    }
    bool CanArchive() override { return Answer("CanArchive"); }
    bool CanAnnul() override { return Answer("CanAnnul"); }
    bool CanPostpone() override { return Answer("CanPostpone"); }
    // The three actions answer from ActionAnswer and not from Answer, so a test can let the check
    // pass and the action fail.
    bool Archive(std::int32_t flag) override { return Act("Archive(" + std::to_string(flag) + ")"); }
    bool Annul(std::int32_t flag) override { return Act("Annul(" + std::to_string(flag) + ")"); }
    bool Postpone() override { return Act("Postpone"); }
    // The values are joined with single spaces inside brackets: value 1, values 10, 11, 12 and
    // flag 2 give "OnIntList(1,[10 11 12],2)", and an empty list gives "[]".
    void OnIntList(std::int32_t value, std::span<const std::int32_t> values, std::uint8_t flag) override {
        std::string list;
        for (std::int32_t v : values)
            list += (list.empty() ? "" : " ") + std::to_string(v);
        Note("OnIntList(" + std::to_string(value) + ",[" + list + "]," + std::to_string(flag) + ")");
    }
    std::int32_t GetTag3() override {
        Note("GetTag3");
        return tRMTBlank::GetTag3();
    }
    bool CanUseCall(const CallRef& call) override { return Answer("CanUseCall(" + HandleOf(call) + ")"); }

    // The property values the base leaves constant.
    std::int32_t GetTalkDuration() override { return TalkDuration; }
    void SetTalkDuration(std::int32_t value) override { TalkDuration = value; }
    std::int32_t GetAllowedDuration() override { return 43; }
    bool IsShown() override { return Shown; }
    std::string GetDisplayNumberB() override { return "8495123"; }
    std::string GetDisplayNumberA() override { return "4012"; }
    // Property code 13 sends this as the double 12.5, so 10000 units make one whole: 125000 /
    // 10000 = 12.5.
    kv::Money GetTotalCost() override { return kv::Money::fromUnits(125000); }
    // A side other than A or B answers -1, which lets a test read a side the blank does not have.
    // GetSideValue2 uses 111 and 222 instead of 11 and 22, so codes 17 and 18 cannot be mixed up
    // unnoticed.
    std::int32_t GetSideValue(char side) override { return side == 'A' ? 11 : side == 'B' ? 22 : -1; }
    // The write is only noted and GetSideValue keeps its constants, so tests look for this call in
    // the log and not for a changed value.
    void SetSideValue(char side, std::int32_t value) override {
        Note("SetSideValue(" + std::string(1, side) + "," + std::to_string(value) + ")");
    }
    std::int32_t GetSideValue2(char side) override { return side == 'A' ? 111 : side == 'B' ? 222 : -1; }

private:
    void Note(std::string call) { Script->Calls.push_back(std::move(call)); }
    // The call is noted before the answer is read, so refused checks appear in the log as well.
    bool Answer(std::string call) {
        Note(std::move(call));
        return Script->Answer;
    }
    bool Act(std::string call) {
        Note(std::move(call));
        return Script->ActionAnswer;
    }
};

// Blanks with nothing but the base behaviour.
class BaseBlankClass : public kv::blank::tRMTBlankClass {
public:
    std::int32_t GetPaymentType() const override { return 10; }
    const char* GetTypeName() const override { return "Base"; }
    std::string DescribeBlankText(const char*, std::int32_t) const override { return {}; }
    kv::plugin::ObjectRef Create(std::uint32_t hostReference, std::uint32_t session, std::int32_t high,
                                 std::int32_t low) const override {
        return Make<tRMTBlank>(hostReference, session, high, low);
    }
};

// Every probe made by one object of this class shares that object's script, so a test can set
// answers before or after it creates the blank.
class ProbeBlankClass : public BaseBlankClass {
public:
    kv::plugin::ObjectRef Create(std::uint32_t hostReference, std::uint32_t session, std::int32_t high,
                                 std::int32_t low) const override {
        auto blank = Make<ProbeBlank>(hostReference, session, high, low);
        // The script is attached after construction, so the constructor of a probe must not use
        // it. The cast holds because the line above made a ProbeBlank.
        static_cast<ProbeBlank&>(*blank).Script = &Script;
        return blank;
    }

    // Create is const but hands out a pointer through which probes write, hence mutable.
    mutable ProbeScript Script;
};

// A message as the host sees it answered: the router's flag and result code.
struct Outcome {
    // This is not simply "Result is 0": a text that does not fit its room gives false together
    // with result 0, so tests check both values.
    bool Success;
    // The results these tests meet are 0 for done, 2 for a null buffer or a failure inside the
    // operation, 3 for an unknown code, 4 for an unknown blank, 6 for a property that cannot be
    // read or written, and 7 for a size or range that does not fit.
    std::int32_t Result;
};

class BlankMessageTest : public ::testing::Test {
protected:
    BlankMessageTest() {
        // Naming the key is enough, as the subscript adds a default entry. This body runs after
        // the members are built, so the frame has already started when the host learns about the
        // blank, the session and the call.
        Host.GetOffice().Blanks[kHostRef];
        Host.GetOffice().Sessions[kSession];
        Host.GetOffice().Calls[kCall].Ani = "123";
    }

    // The class goes straight to the manager, so a test can use a class that was not given to
    // Frame. The returned handle is the key under which later messages reach the blank.
    std::uint32_t Create(const kv::plugin::tBlankClass& blankClass) {
        return Frame.Manager().CreateBlank(blankClass, kHostRef, kSession, 5, 3, nullptr, 0);
    }
    std::uint32_t CreateProbe() { return Create(Probes); }
    std::uint32_t CreateBase() { return Create(Bases); }
    // The shared pointer keeps the blank alive for as long as the caller holds it, so a test about
    // a blank's lifetime must not keep one.
    std::shared_ptr<tRMTBlank> BlankOf(std::uint32_t handle) {
        return std::static_pointer_cast<tRMTBlank>(Frame.Manager().FindBlank(handle));
    }
    // The handle must name a live blank made by Probes, because neither the lookup nor the cast is
    // checked. The reference owns nothing and ends with the blank.
    ProbeBlank& ProbeOf(std::uint32_t handle) { return static_cast<ProbeBlank&>(*BlankOf(handle)); }
    ProbeScript& Script() { return Probes.Script; }

    // Sends the message and checks that the header agrees with the answer.
    static Outcome Send(std::uint32_t key, std::uint32_t code, MessageBuffer* msg) {
        // No test expects -1, so a router that leaves the result unwritten is caught.
        std::int32_t result = -1;
        const bool success = RouteMessage(key, code, msg ? msg->data() : nullptr, &result);
        // The host can read the outcome from the return value and from the message header, so the
        // two must agree on every message. A null message has no header to compare.
        if (msg) {
            EXPECT_EQ(msg->Result(), result);
            EXPECT_EQ(msg->Success(), success ? 1 : 0);
        }
        return {success, result};
    }
    static Outcome Send(std::uint32_t key, std::uint32_t code, MessageBuffer& msg) {
        return Send(key, code, &msg);
    }

    // The order of these members matters. They are destroyed from the last to the first, so Frame
    // goes while Host and both blank classes still exist, and a probe that dies with it can still
    // count itself in Probes.Script.
    ProbeBlankClass Probes;
    BaseBlankClass Bases;
    kv::host::HostSimulator Host;
    kv::testing::ScopedModule Frame{kv::testing::ScopedModule::kStarted, &kv::host::HostSimulator::Callback,
                                    &Probes};
};

// Every code: the minimum, a null buffer, an unknown handle, and the
// operation with its arguments and answer.

struct Row {
    std::uint32_t Code;
    std::uint32_t Minimum; // 0: the message needs no buffer
    // A null pointer means the message has no fields to fill in, and the buffer is sent as
    // constructed.
    void (*Request)(MessageBuffer&);
    // The exact calls in order. The three guarded actions list two entries, the check and then the
    // action.
    std::vector<std::string> Calls;
    // An empty value means +9 is not compared. Where an operation returns nothing to the host, the
    // expected number is the request's own field left in place, such as -77 for 0x30017.
    std::optional<std::int32_t> Reply; // the int32 at +9, every probe answer true
    bool ReplyIsTheAnswer = false;     // +9 follows the probe's boolean answer
};

void SideB(MessageBuffer& m) { m.put<std::uint8_t>(9, 'B'); }
void CallAt9(MessageBuffer& m) { m.put<std::uint32_t>(9, kCall); }

// The payload starts at +9, which explains the minimums: 13 is one int32, 14 one more byte, and 22
// is 18 bytes up to the list plus one value. A one-byte side still needs 13, because the reply
// takes four bytes at +9. The larger ones are 204 = 139 + 1 + 64 for two number fields and 4425 =
// 14 + 11 * 401 for the dial list. Codes 0x30002 and 0x30003 have no row; the property tests send
// them.
const Row kRows[] = {
    {0x30001, 14, [](MessageBuffer& m) { m.put<std::int32_t>(9, 1); }, {"SaveToBuffer(1)"}, 0},
    {0x3000F, 13, nullptr, {"IsReadyToTalk"}, 1, true},
    {0x30010, 13, SideB, {"CanUseSide(B)"}, 1, true},
    {0x30011, 13, SideB, {"HasCallOn(B)"}, 1, true},
    {0x30012,
     204,
     [](MessageBuffer& m) {
         // A counted text: the length byte 1 at +9 and its single character at +10.
         m.put<std::uint8_t>(9, 1);
         m.put<std::uint8_t>(10, '7');
     },
     {"TranslateNumber(7)"},
     std::nullopt},
    {0x30014, 0, nullptr, {"UpdateFormState"}, std::nullopt},
    {0x30015, 0, nullptr, {"RefreshForm"}, std::nullopt},
    {0x30016, 0, nullptr, {"OnTimer"}, std::nullopt},
    {0x30017, 13, [](MessageBuffer& m) { m.put<std::int32_t>(9, -77); }, {"OnNotice(-77)"}, -77},
    {0x30018, 13, CallAt9, {"OnCallAttached(1793)"}, std::nullopt},
    {0x30019, 13, CallAt9, {"OnCallDetached(1793)"}, std::nullopt},
    {0x3001A,
     17,
     [](MessageBuffer& m) {
         CallAt9(m);
         m.put<std::int32_t>(13, 31);
     },
     {"OnCallReleased(1793,31)"},
     std::nullopt},
    {0x3001B, 13, CallAt9, {"OnCallTariffData(1793)"}, std::nullopt},
    {0x3001C, 13, CallAt9, {"OnCallStateChanged(1793)"}, std::nullopt},
    {0x3001D, 13, CallAt9, {"GetCallReadiness(1793)"}, kCall}, // the readiness is not returned
    {0x3001E, 13, CallAt9, {"OnCallConnected(1793)"}, 1, true},
    {0x3001F, 4425, SideB, {"GetDialList(B)"}, std::nullopt},
    {0x30020, 13, nullptr, {"QueryProceed"}, 1, true},
    {0x30021, 0, nullptr, {"OnExecuteStart"}, std::nullopt},
    {0x30022, 13, nullptr, {"OnTalkCheck"}, 1, true},
    {0x30023, 0, nullptr, {"OnResetTarTime"}, std::nullopt},
    {0x30024, 13, nullptr, {"CanConnectSides"}, 1, true},
    {0x30025, 0, nullptr, {"ConnectSides"}, std::nullopt},
    {0x30026, 13, [](MessageBuffer& m) { m.put<std::uint8_t>(9, 200); }, {"OnTalkEvent(200)"}, std::nullopt},
    {0x30027,
     14,
     [](MessageBuffer& m) {
         m.put<std::int32_t>(9, 3);
         m.put<std::uint8_t>(13, 9);
     },
     {"OnTalkEnd(3,9)"},
     std::nullopt},
    {0x30028, 13, [](MessageBuffer& m) { m.put<std::int32_t>(9, 5); }, {"ShowForm(5)"}, 0}, // no form
    {0x30029, 0, nullptr, {"HideForm"}, std::nullopt},
    {0x3002A, 114, [](MessageBuffer& m) { m.put<std::int32_t>(9, 4); }, {"GetColumnText(4)"}, 4},
    {0x3002B,
     119,
     [](MessageBuffer& m) {
         // The kind stands before the side here, although GetSideText takes them the other way
         // round. The 6 stays at +9 after the answer, since the text is written from +14.
         m.put<std::int32_t>(9, 6);
         m.put<std::uint8_t>(13, 'A');
     },
     {"GetSideText(A,6)"},
     6},
    {0x3002C, 0, nullptr, {"OnBackToOpen"}, std::nullopt},
    {0x3002D, 13, CallAt9, {"OnCallInfoChanged(1793)"}, std::nullopt},
    {0x3002E, 13, nullptr, {"GetServiceFlag"}, 0x12345678},
    {0x30033, 13, nullptr, {"CanArchive"}, 1, true},
    {0x30034, 13, nullptr, {"CanAnnul"}, 1, true},
    {0x30035, 13, nullptr, {"CanPostpone"}, 1, true},
    {0x3003D, 13, nullptr, {"CanArchive", "Archive(0)"}, 1, true},
    {0x3003E, 13, nullptr, {"CanAnnul", "Annul(0)"}, 1, true},
    {0x3003F, 13, nullptr, {"CanPostpone", "Postpone"}, 1, true},
    {0x30040,
     22,
     [](MessageBuffer& m) {
         // The layout is value at +9, flag at +13, count at +14 and the values from +18. With one
         // value the message ends at 22, exactly the minimum.
         m.put<std::int32_t>(9, 8);
         m.put<std::uint8_t>(13, 1);
         m.put<std::int32_t>(14, 1);
         m.put<std::int32_t>(18, -5);
     },
     {"OnIntList(8,[-5],1)"},
     8},
    {0x30041, 13, nullptr, {"GetTag3"}, -2},
    {0x30042, 13, CallAt9, {"CanUseCall(1793)"}, 1, true},
};

// Each row goes through the same steps: a good message, a refused answer if the row has one, a
// header size one byte short, a null buffer and an unknown handle. The script is shared by all of
// them, so the log is cleared before each step that compares it.
TEST_F(BlankMessageTest, EveryCodeChecksItsBufferCallsItsOperationAndAnswers) {
    const std::uint32_t handle = CreateProbe();
    for (const Row& row : kRows) {
        SCOPED_TRACE(::testing::Message() << std::hex << row.Code);
        const std::size_t size = row.Minimum ? row.Minimum : kv::plugin::kHeaderSize;
        // The allocation and the size in the header are set apart. That way a message can claim to
        // be too small while its memory is large enough, and the refusal must come from the
        // header.
        auto request = [&](std::uint32_t sizeField) {
            MessageBuffer msg(size, sizeField);
            if (row.Request) row.Request(msg);
            return msg;
        };

        Script().Calls.clear();
        Script().Answer = true;
        MessageBuffer msg = request(static_cast<std::uint32_t>(size));
        const Outcome answer = Send(handle, row.Code, msg);
        EXPECT_TRUE(answer.Success);
        EXPECT_EQ(answer.Result, 0);
        EXPECT_EQ(Script().Calls, row.Calls);
        if (row.Reply) {
            EXPECT_EQ(msg.get<std::int32_t>(9), *row.Reply);
        }

        // A "no" from the blank is an answer and not a failure: the message still succeeds and +9
        // holds 0.
        if (row.ReplyIsTheAnswer) {
            Script().Calls.clear();
            Script().Answer = false;
            MessageBuffer refused = request(static_cast<std::uint32_t>(size));
            EXPECT_TRUE(Send(handle, row.Code, refused).Success);
            EXPECT_EQ(refused.get<std::int32_t>(9), 0);
            Script().Answer = true;
        }

        Script().Calls.clear();
        if (row.Minimum) {
            // With a minimum of 13 the header says 12, and the answer is 7.
            MessageBuffer small = request(row.Minimum - 1); // the real buffer is large enough
            const Outcome tooSmall = Send(handle, row.Code, small);
            EXPECT_FALSE(tooSmall.Success);
            EXPECT_EQ(tooSmall.Result, 7);
            const Outcome null = Send(handle, row.Code, nullptr);
            EXPECT_FALSE(null.Success);
            EXPECT_EQ(null.Result, 2);
            EXPECT_TRUE(Script().Calls.empty()); // the blank is not touched
        } else {
            // Codes without a minimum read nothing from the message, so a null pointer is as good
            // as a buffer and the operation still runs.
            const Outcome null = Send(handle, row.Code, nullptr);
            EXPECT_TRUE(null.Success);
            EXPECT_EQ(null.Result, 0);
            EXPECT_EQ(Script().Calls, row.Calls);
        }

        Script().Calls.clear();
        MessageBuffer stranger = request(static_cast<std::uint32_t>(size));
        // The buffer is valid here, so result 4 can come only from the handle.
        const Outcome unknown = Send(handle + 1000, row.Code, stranger);
        EXPECT_FALSE(unknown.Success);
        EXPECT_EQ(unknown.Result, 4);
        EXPECT_TRUE(Script().Calls.empty());
    }
}

TEST_F(BlankMessageTest, CodesOutsideTheTableAreUnknown) {
    const std::uint32_t handle = CreateProbe();
    // These codes sit at the edges of the gaps: 0x30004 follows the property codes, 0x3000E
    // precedes 0x3000F, 0x30013 lies between two used codes, and 0x30043 follows the last one. A
    // table that treated the span as continuous would accept some of them.
    for (std::uint32_t code : {0x30000u, 0x30004u, 0x3000Eu, 0x30013u, 0x3002Fu, 0x30032u, 0x30036u, 0x3003Cu,
                               0x30043u, 0x3FFFFu}) {
        // The buffer is as large as the largest minimum in the table, so its size cannot be the
        // reason for the refusal.
        MessageBuffer msg(4425);
        const Outcome answer = Send(handle, code, msg);
        EXPECT_FALSE(answer.Success) << std::hex << code;
        EXPECT_EQ(answer.Result, 3) << std::hex << code;
    }
    EXPECT_TRUE(Script().Calls.empty());
}

TEST_F(BlankMessageTest, KeyZeroNamesNoBlankAndOnlyHidesTheForm) {
    // The test needs a module form that is on screen, because hiding it is the one effect a
    // message with key 0 may have.
    ScopedModuleForm module;
    module.Form->Shown = true;
    MessageBuffer msg(13);
    const Outcome other = Send(0, 0x30028, msg);
    EXPECT_FALSE(other.Success);
    EXPECT_EQ(other.Result, 4);
    EXPECT_TRUE(module.Form->Shown);

    // The form is hidden although the message is still answered as "no such blank", so a caller
    // cannot see from the result that anything happened.
    const Outcome hide = Send(0, 0x30029, nullptr);
    EXPECT_FALSE(hide.Success);
    EXPECT_EQ(hide.Result, 4);
    EXPECT_FALSE(module.Form->Shown);

    kv::plugin::Descriptor().Form.reset(); // no form at all: still only "no blank"
    EXPECT_EQ(Send(0, 0x30029, nullptr).Result, 4);
}

TEST_F(BlankMessageTest, ChecksGuardTheirActions) {
    const std::uint32_t handle = CreateProbe();
    struct Case {
        std::uint32_t Code;
        const char* Check;
        const char* Action;
    };
    for (const Case& c : {Case{0x3003D, "CanArchive", "Archive(0)"}, Case{0x3003E, "CanAnnul", "Annul(0)"},
                          Case{0x3003F, "CanPostpone", "Postpone"}}) {
        SCOPED_TRACE(c.Check);
        // A refused check answers false and the message still succeeds.
        Script() = {};
        Script().Answer = false;
        MessageBuffer refused(13);
        // A nonzero value is placed at +9 first, so the 0 expected below must have been written
        // and cannot be left over.
        refused.put<std::int32_t>(9, 0x55);
        const Outcome answer = Send(handle, c.Code, refused);
        EXPECT_TRUE(answer.Success);
        EXPECT_EQ(answer.Result, 0);
        EXPECT_EQ(refused.get<std::int32_t>(9), 0);
        EXPECT_EQ(Script().Calls, std::vector<std::string>{c.Check});

        // The action's own answer is what the host gets.
        Script() = {};
        // Answer is true again after the reset, so the check passes and only the action fails.
        // Both calls are then in the log, unlike in the refused case above.
        Script().ActionAnswer = false;
        MessageBuffer failed(13);
        EXPECT_TRUE(Send(handle, c.Code, failed).Success);
        EXPECT_EQ(failed.get<std::int32_t>(9), 0);
        EXPECT_EQ(Script().Calls, (std::vector<std::string>{c.Check, c.Action}));
    }
}

TEST_F(BlankMessageTest, BaseBlankArchivesThroughTheHost) {
    const std::uint32_t handle = CreateBase();
    MessageBuffer msg(13);
    EXPECT_TRUE(Send(handle, 0x3003D, msg).Success);
    EXPECT_EQ(msg.get<std::int32_t>(9), 1);
    EXPECT_EQ(Host.GetOffice().Blanks[kHostRef].Commands,
              std::vector<std::uint32_t>{kv::plugin::ToCode(RequestCode::rqBlankArchive)});

    // The host now turns commands down. The annul message still succeeds and carries the refusal
    // as 0 at +9, the same form a failed check takes.
    Host.GetOffice().Blanks[kHostRef].Accept = false;
    MessageBuffer refused(13);
    EXPECT_TRUE(Send(handle, 0x3003E, refused).Success);
    EXPECT_EQ(refused.get<std::int32_t>(9), 0);
}

TEST_F(BlankMessageTest, FailuresInsideOperationsAnswerTwo) {
    const std::uint32_t handle = CreateBase();
    struct Case {
        std::uint32_t Code;
        std::uint32_t Size;
        const char* Why;
    };
    for (const Case& c :
         {Case{0x30018, 13, "attach needs a call"}, Case{0x30019, 13, "detach needs a call"},
          Case{0x3001D, 13, "readiness needs a call"}, Case{0x30022, 13, "talk check needs a connection"}}) {
        // Four different operations fail here for lack of a call or connection, and all must reach
        // the host as a failed message with result 2.
        MessageBuffer msg(c.Size); // call handle 0
        const Outcome answer = Send(handle, c.Code, msg);
        EXPECT_FALSE(answer.Success) << c.Why;
        EXPECT_EQ(answer.Result, 2) << c.Why;
    }
    // The failed attach and detach must leave no trace in the history, so the count of 1 further
    // down comes from the valid attach alone.
    EXPECT_EQ(BlankOf(handle)->GetHistory().Count(), 0);

    // A call the host knows: the base attaches it.
    MessageBuffer attach(13);
    attach.put<std::uint32_t>(9, kCall);
    EXPECT_TRUE(Send(handle, 0x30018, attach).Success);
    EXPECT_EQ(BlankOf(handle)->GetHistory().Count(), 1);
}

// Handle 0 is not refused on the way in. The operation receives an empty reference and decides for
// itself, which is why the probe succeeds here while the base blank fails for the same handle in
// its attach.
TEST_F(BlankMessageTest, CallHandleZeroGivesTheOperationNoCall) {
    const std::uint32_t handle = CreateProbe();
    MessageBuffer msg(13);
    EXPECT_TRUE(Send(handle, 0x3001E, msg).Success);
    EXPECT_EQ(Script().Calls, std::vector<std::string>{"OnCallConnected(none)"});
}

TEST_F(BlankMessageTest, NewBaseBlankAnswersTagThreeMinusTwo) {
    const std::uint32_t handle = CreateBase();
    MessageBuffer msg(13);
    EXPECT_TRUE(Send(handle, 0x30041, msg).Success);
    EXPECT_EQ(msg.get<std::int32_t>(9), -2);
}

// Texts and records in replies.

std::string CountedAt(MessageBuffer& m, std::size_t offset) {
    // The length is read as an unsigned byte, so lengths over 127 stay positive. It is not
    // compared with the field's size; a wrong length shows up as a wrong text in the test.
    const std::size_t length = m.get<std::uint8_t>(offset);
    std::string text(length, '\0');
    m.view().copyTo(offset + 1, text.data(), length);
    return text;
}

TEST_F(BlankMessageTest, NumberFormsComeBackAsCountedTexts) {
    const std::uint32_t handle = CreateProbe();
    MessageBuffer msg(204);
    // The two reply fields, 65 bytes each at +74 and +139, are filled with 0xEE. Zeros found
    // behind the texts were therefore written by the message.
    msg.view().fill(74, 130, 0xEE);
    msg.put<std::uint8_t>(9, 10);
    msg.view().copyFrom(10, "4951234567", 10);
    ASSERT_TRUE(Send(handle, 0x30012, msg).Success);
    EXPECT_EQ(Script().Calls, std::vector<std::string>{"TranslateNumber(4951234567)"});
    EXPECT_EQ(CountedAt(msg, 74), "34951234567");  // the third form
    EXPECT_EQ(CountedAt(msg, 139), "14951234567"); // the first form
    // The answer has 11 characters, so its length byte is at 74 and its text at 75 to 85. Byte 86
    // is the first one after it.
    EXPECT_EQ(msg.get<std::uint8_t>(74 + 12), 0);  // the rest of the field is cleared
    EXPECT_EQ(msg.get<std::uint8_t>(203), 0);

    // A length byte beyond the field reads the whole field; answers longer
    // than a field are cut to it.
    Script().Calls.clear();
    MessageBuffer longer(204);
    longer.put<std::uint8_t>(9, 255);
    longer.view().fill(10, 64, '5');
    ASSERT_TRUE(Send(handle, 0x30012, longer).Success);
    EXPECT_EQ(Script().Calls, std::vector<std::string>{"TranslateNumber(" + std::string(64, '5') + ")"});
    // The forms are 65 characters long, the leading digit and 64 fives. Cutting to 64 keeps the
    // digit and 63 fives, and the length byte says 64.
    EXPECT_EQ(CountedAt(longer, 74), "3" + std::string(63, '5'));
    EXPECT_EQ(CountedAt(longer, 139), "1" + std::string(63, '5'));
}

TEST_F(BlankMessageTest, ColumnAndSideTextsAreCutToOneHundred) {
    const std::uint32_t handle = CreateProbe();
    // The three lengths cover an empty text, one that just fills the field and one that must be
    // cut; 150 characters come back as 100.
    for (std::size_t length : {0u, 100u, 150u}) {
        Script().LongText = std::string(length, 'x');
        const std::string sent(std::min<std::size_t>(length, 100), 'x');

        MessageBuffer column(114);
        // The length byte starts as 0x55, so the empty text passes only if a 0 is really written.
        column.put<std::uint8_t>(13, 0x55);
        ASSERT_TRUE(Send(handle, 0x3002A, column).Success);
        EXPECT_EQ(CountedAt(column, 13), sent) << length;

        MessageBuffer side(119);
        side.put<std::uint8_t>(13, 'B');
        side.put<std::uint8_t>(14, 0x55);
        ASSERT_TRUE(Send(handle, 0x3002B, side).Success);
        EXPECT_EQ(CountedAt(side, 14), sent) << length;
        EXPECT_EQ(side.get<std::uint8_t>(13), 'B'); // the side is not overwritten
    }
}

TEST_F(BlankMessageTest, DialListIsCopiedWithItsCountAndEmptyPlacesCleared) {
    const std::uint32_t handle = CreateBase();
    auto blank = BlankOf(handle);
    kv::plugin::tDialAddress first = kv::plugin::tDialAddress::Template();
    first.SetNumber("4951234567");
    kv::plugin::tDialAddress second = kv::plugin::tDialAddress::Template();
    second.SetName("Petrov");
    blank->GetDialList('B').Add(first);
    blank->GetDialList('B').Add(second);

    MessageBuffer msg(4425);
    // All 4415 bytes from the count to the end are filled, so the places behind the two entries
    // must be cleared by the message and cannot just happen to be zero.
    msg.view().fill(10, 4415, 0xEE);
    msg.put<std::uint8_t>(9, 'B');
    ASSERT_TRUE(Send(handle, 0x3001F, msg).Success);
    EXPECT_EQ(msg.get<std::int32_t>(10), 2);
    const auto entry = [&](std::size_t i) {
        kv::plugin::tDialAddress::Bytes bytes;
        // Entries follow each other without gaps after the count at +10: entry 0 starts at 14,
        // entry 1 at 415, and the last of the eleven at 4024.
        msg.view().copyTo(14 + i * 401, bytes.data(), bytes.size());
        return kv::plugin::tDialAddress(bytes);
    };
    EXPECT_EQ(entry(0), first);
    EXPECT_EQ(entry(1), second);
    for (std::size_t i = 2; i < 11; ++i)
        EXPECT_EQ(entry(i), kv::plugin::tDialAddress()) << i;

    MessageBuffer other(4425);
    other.put<std::uint8_t>(9, 'A');
    // Side A has no addresses, so the 7 must be replaced by 0. This also shows that the two sides
    // keep separate lists.
    other.put<std::int32_t>(10, 7);
    ASSERT_TRUE(Send(handle, 0x3001F, other).Success);
    EXPECT_EQ(other.get<std::int32_t>(10), 0);
}

TEST_F(BlankMessageTest, IntListReadsTheValuesItsCountNames) {
    const std::uint32_t handle = CreateProbe();
    struct Case {
        std::size_t Size;
        std::int32_t Count;
        std::optional<std::string> Call; // none: refused with 7
    };
    // A list of n values needs 18 + 4 * n bytes, and never fewer than 22. Three values need 30, so
    // 29 is refused; two need 26, so 22 is refused. The count 0x40000001 times four wraps to 4 in
    // 32 bits, which would look like one value and fit into 22 bytes.
    const Case cases[] = {
        {22, 0, "OnIntList(1,[],2)"},
        {30, 3, "OnIntList(1,[10 11 12],2)"},
        {40, 3, "OnIntList(1,[10 11 12],2)"}, // room to spare
        {22, 2, std::nullopt},
        {29, 3, std::nullopt},
        {22, -1, std::nullopt},
        {22, 0x7FFFFFFF, std::nullopt},
        {22, 0x40000001, std::nullopt}, // four bytes each would wrap a 32-bit size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        Script().Calls.clear();
        MessageBuffer msg(c.Size);
        msg.put<std::int32_t>(9, 1);
        msg.put<std::uint8_t>(13, 2);
        msg.put<std::int32_t>(14, c.Count);
        // Values 10, 11, 12 and so on are written wherever four bytes still fit. The 40-byte
        // message holds five of them, and only the three its count names may reach the blank.
        for (std::size_t at = 18, v = 10; at + 4 <= c.Size; at += 4, ++v)
            msg.put<std::int32_t>(at, static_cast<std::int32_t>(v));
        const Outcome answer = Send(handle, 0x30040, msg);
        EXPECT_EQ(answer.Success, c.Call.has_value());
        EXPECT_EQ(answer.Result, c.Call ? 0 : 7);
        // A refused list never reaches the blank, not even shortened.
        EXPECT_EQ(Script().Calls, c.Call ? std::vector<std::string>{*c.Call} : std::vector<std::string>{});
    }
}

// The key/value text.

TEST_F(BlankMessageTest, BaseBlankSavesAnEmptyText) {
    const std::uint32_t handle = CreateBase();
    MessageBuffer msg(64);
    // The field at +9 carries the room on the way in and the text's length on the way out, so the
    // 50 must turn into 0.
    msg.put<std::int32_t>(9, 50);
    const Outcome answer = Send(handle, 0x30001, msg);
    EXPECT_TRUE(answer.Success);
    EXPECT_EQ(answer.Result, 0);
    EXPECT_EQ(msg.get<std::int32_t>(9), 0);
}

TEST_F(BlankMessageTest, SavedTextGoesIntoTheRoomTheHostGives) {
    const std::uint32_t handle = CreateProbe();
    const std::string text = "4=-1\r\n30=0\r\n";
    const auto length = static_cast<std::int32_t>(text.size());
    Script().SavedText = text;
    struct Case {
        std::int32_t Room;
        bool Fits;
    };
    for (const Case& c :
         {Case{length, true}, Case{length + 20, true}, Case{length - 1, false}, Case{0, false}}) {
        SCOPED_TRACE(c.Room);
        // The buffer keeps the same size for every case and only the room stated at +9 changes.
        // The text has 12 bytes, so the buffer has 45, and the largest room, 32, ends exactly at
        // its last byte.
        MessageBuffer msg(13 + static_cast<std::size_t>(length) + 20);
        msg.view().fill(13, msg.view().size() - 13, 0xEE);
        msg.put<std::int32_t>(9, c.Room);
        const Outcome answer = Send(handle, 0x30001, msg);
        EXPECT_EQ(answer.Success, c.Fits);
        // The result is 0 in both outcomes. The host recognises a text that did not fit by the
        // failed message and the length, which tells it how much room to offer next.
        EXPECT_EQ(answer.Result, 0);
        EXPECT_EQ(msg.get<std::int32_t>(9), length); // also when it did not fit
        std::string written(text.size(), '\0');
        msg.view().copyTo(13, written.data(), written.size());
        // A text that does not fit is not written in part; the area keeps its filler.
        EXPECT_EQ(written, c.Fits ? text : std::string(text.size(), '\xEE'));
        EXPECT_EQ(msg.get<std::uint8_t>(13 + text.size()), 0xEE); // no terminator
    }
}

TEST_F(BlankMessageTest, RoomOutsideTheBufferIsRefusedBeforeTheBlankSavesAnything) {
    const std::uint32_t handle = CreateProbe();
    Script().SavedText = "1=2\r\n";
    for (std::int32_t room : {52, 0x7FFFFFFF, -1}) {
        MessageBuffer msg(64); // room for 51 bytes from +13
        msg.put<std::int32_t>(9, room);
        const Outcome answer = Send(handle, 0x30001, msg);
        EXPECT_FALSE(answer.Success) << room;
        EXPECT_EQ(answer.Result, 7) << room;
        // The room field is still what the host sent. A length written here would mean the blank
        // had been asked.
        EXPECT_EQ(msg.get<std::int32_t>(9), room) << room;
    }
    EXPECT_TRUE(Script().Calls.empty());
    MessageBuffer exact(64);
    exact.put<std::int32_t>(9, 51);
    EXPECT_TRUE(Send(handle, 0x30001, exact).Success);
}

// The form.

TEST_F(BlankMessageTest, ShowFormAnswersTheWindowThatShowsTheBlank) {
    ScopedModuleForm module;
    const std::uint32_t handle = CreateBase();
    MessageBuffer msg(13);
    msg.put<std::int32_t>(9, 3);
    ASSERT_TRUE(Send(handle, 0x30028, msg).Success);
    // The window replaces the focus kind the host sent in the same field, so the 3 placed there
    // must be gone afterwards.
    EXPECT_EQ(msg.get<std::uint32_t>(9), FakeForm::kWindow);
    EXPECT_EQ(module.Form->Bound, BlankOf(handle).get());
    EXPECT_EQ(module.Form->Focused, std::vector<std::int32_t>{3});

    // Whether a field took the focus is not the host's business.
    module.Form->FocusAnswer = false;
    MessageBuffer unfocused(13);
    ASSERT_TRUE(Send(handle, 0x30028, unfocused).Success);
    EXPECT_EQ(unfocused.get<std::uint32_t>(9), FakeForm::kWindow);

    // Hiding undoes the link on both sides: the form no longer points to the blank, and the blank
    // no longer points to the form.
    ASSERT_TRUE(Send(handle, 0x30029, nullptr).Success);
    EXPECT_EQ(module.Form->Bound, nullptr);
    EXPECT_FALSE(module.Form->Shown);
    EXPECT_EQ(BlankOf(handle)->GetForm(), nullptr);
}

TEST_F(BlankMessageTest, ShowFormWithoutAModuleFormAnswersNoWindow) {
    const std::uint32_t handle = CreateBase();
    MessageBuffer msg(13);
    // The message succeeds without a window, so the host must find 0 at +9 and not its own old
    // value.
    msg.put<std::uint32_t>(9, 0x5555);
    ASSERT_TRUE(Send(handle, 0x30028, msg).Success);
    EXPECT_EQ(msg.get<std::uint32_t>(9), 0u);
}

// The property record.

struct PropertyRequest {
    // These fields stand at +9, +13 and +17, so the record ends at 21. On a read, the room field
    // comes back holding the value's length.
    std::int32_t Code;
    std::int32_t Room;
    // The offset counts from the start of the message. On a read, 0 asks for the length alone; on
    // a write, 0 or a negative offset is refused with 2.
    std::int32_t Offset;
};

MessageBuffer PropertyMessage(std::size_t size, PropertyRequest r) {
    MessageBuffer msg(size);
    // Filler behind the record shows every byte a message writes. The size must be at least 21, or
    // the unsigned subtraction wraps.
    msg.view().fill(21, size - 21, 0xEE);
    msg.put<std::int32_t>(9, r.Code);
    msg.put<std::int32_t>(13, r.Room);
    msg.put<std::int32_t>(17, r.Offset);
    return msg;
}

std::string BytesOf(MessageBuffer& msg, std::size_t offset, std::size_t length) {
    std::string bytes(length, '\0');
    msg.view().copyTo(offset, bytes.data(), length);
    return bytes;
}

template <typename T>
std::string Encoded(T value) {
    // The bytes are copied in memory order, as the message carries them, so T must be trivially
    // copyable.
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Six bytes: the value, the side letter and a zero, for instance 22, 'B' and 0. The reported
// length is 5, since the zero is not counted. It is added as a char because a string literal "\0"
// would append nothing.
std::string SideValueText(std::int32_t value, char side) { return Encoded(value) + side + '\0'; }

class PropertyTest : public BlankMessageTest {
protected:
    // Handle is declared before Blank and so is initialised first, which the lookup of Blank
    // relies on. The reference stays valid only while no test frees the handle.
    PropertyTest() : Handle(CreateProbe()), Blank(ProbeOf(Handle)) {
        Blank.SetProcTime(kv::encodeDate(2026, 3, 14) + 0.5);
        Blank.SetExecTime(kv::encodeDate(2026, 3, 15) + 0.25);
        // Neighbouring but different numbers, 41 to 46 together with the constants of the probe,
        // make a property that reads the wrong field fail.
        Blank.SetPriorityKey(41);
        Blank.Shown = true;
        Blank.SetTag1(44);
        Blank.SetTag2(45);
        Blank.SetStatus(5);
        Blank.SetOrderDuration(46);
    }

    static constexpr std::size_t kSize = 80;
    // The data area starts in the middle of the message, so 40 bytes remain behind it and a room
    // of 41 runs over the end by one.
    static constexpr std::int32_t kData = 40;

    std::uint32_t Handle;
    ProbeBlank& Blank;
};

TEST_F(PropertyTest, EveryReadableCodeWritesItsValue) {
    struct Case {
        std::int32_t Code;
        std::string Value; // as the data area gets it, a text with its terminator
        // This is the length the host is told, without the terminator: "8495123" reports 7 but
        // needs a room of 8.
        std::int32_t Length;
        char Side = '\0'; // placed at data+4 before the read
    };
    const Case cases[] = {
        {2, Encoded(kv::encodeDate(2026, 3, 14) + 0.5), 8},
        {3, Encoded<std::int32_t>(41), 4},
        {4, Encoded<std::int32_t>(42), 4},
        {5, Encoded<std::int32_t>(43), 4},
        {6, Encoded<std::int32_t>(1), 4},
        {7, std::string("AB\0", 3), 2},
        {8, Encoded<std::int32_t>(44), 4},
        {9, Encoded<std::int32_t>(45), 4},
        {11, std::string("8495123\0", 8), 7},
        {12, std::string("4012\0", 5), 4},
        {13, Encoded(12.5), 8},
        {14, Encoded<std::int32_t>(5), 4},
        {15, Encoded<std::int32_t>(46), 4},
        {16, Encoded(kv::encodeDate(2026, 3, 15) + 0.25), 8},
        {17, SideValueText(22, 'B'), 5, 'B'},
        {17, SideValueText(11, 'A'), 5, 'A'},
        {18, SideValueText(111, 'A'), 5, 'A'},
        {18, SideValueText(-1, 'C'), 5, 'C'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        const auto room = static_cast<std::int32_t>(c.Value.size());
        auto ask = [&](std::int32_t askedRoom, std::int32_t offset) {
            MessageBuffer msg = PropertyMessage(kSize, {c.Code, askedRoom, offset});
            // Codes 17 and 18 read the side from the data area and write their value around it, so
            // the letter must be in place before the message is sent.
            if (c.Side) msg.put<std::uint8_t>(kData + 4, static_cast<std::uint8_t>(c.Side));
            return msg;
        };

        MessageBuffer exact = ask(room, kData);
        const Outcome answer = Send(Handle, 0x30002, exact);
        EXPECT_TRUE(answer.Success);
        EXPECT_EQ(answer.Result, 0);
        EXPECT_EQ(exact.get<std::int32_t>(13), c.Length);
        EXPECT_EQ(BytesOf(exact, kData, c.Value.size()), c.Value);
        // The byte right behind the value keeps its filler, so nothing beyond the room is touched.
        EXPECT_EQ(exact.get<std::uint8_t>(kData + c.Value.size()), 0xEE);

        // With one byte too few the read is refused and no data is written, yet the length still
        // comes back, so the host can ask again with enough room.
        MessageBuffer small = ask(room - 1, kData);
        const std::string before = BytesOf(small, 21, kSize - 21);
        const Outcome refused = Send(Handle, 0x30002, small);
        EXPECT_FALSE(refused.Success);
        EXPECT_EQ(refused.Result, 7);
        EXPECT_EQ(small.get<std::int32_t>(13), c.Length);
        EXPECT_EQ(BytesOf(small, 21, kSize - 21), before);

        // Without a data area only the length comes back.
        MessageBuffer lengthOnly = ask(room, 0);
        const std::string untouched = BytesOf(lengthOnly, 21, kSize - 21);
        EXPECT_TRUE(Send(Handle, 0x30002, lengthOnly).Success);
        EXPECT_EQ(lengthOnly.get<std::int32_t>(13), c.Length);
        EXPECT_EQ(BytesOf(lengthOnly, 21, kSize - 21), untouched);
    }
}

TEST_F(PropertyTest, CodesWithoutAValueReadNothing) {
    // Code 10 belongs here although it exists: it can be written but not read.
    for (std::int32_t code : {0, 1, 10, 19, -1, 0x7FFFFFFF}) {
        MessageBuffer msg = PropertyMessage(kSize, {code, 16, kData});
        // The comparison starts at 13, so it also covers the room field. A refused code, unlike a
        // room that is too small, reports no length.
        const std::string before = BytesOf(msg, 13, kSize - 13);
        const Outcome answer = Send(Handle, 0x30002, msg);
        EXPECT_FALSE(answer.Success) << code;
        EXPECT_EQ(answer.Result, 6) << code;
        EXPECT_EQ(BytesOf(msg, 13, kSize - 13), before) << code;
    }
}

TEST_F(PropertyTest, DataAreaOutsideTheBufferIsNeverWritten) {
    // The whole stated room must lie inside the message, even when the value is smaller. In the
    // first case four bytes would fit, but 40 + 41 = 81 exceeds 80. In the fourth, 0x7FFFFFFF + 1
    // overflows a signed 32-bit sum, so the range has to be checked without forming that sum in 32
    // bits.
    const PropertyRequest hostile[] = {
        {8, 41, kData}, // room runs past the end
        {8, 4, static_cast<std::int32_t>(kSize) - 3},
        {8, 4, 0x7FFFFFF0},
        {7, 0x7FFFFFFF, 1},
        {17, 6, static_cast<std::int32_t>(kSize) - 2}, // the side letter is outside too
    };
    for (const PropertyRequest& r : hostile) {
        SCOPED_TRACE(::testing::Message() << r.Code << " " << r.Room << "@" << r.Offset);
        MessageBuffer msg = PropertyMessage(kSize, r);
        const std::string before = BytesOf(msg, 21, kSize - 21);
        const Outcome answer = Send(Handle, 0x30002, msg);
        EXPECT_FALSE(answer.Success);
        EXPECT_EQ(answer.Result, 7);
        EXPECT_EQ(BytesOf(msg, 21, kSize - 21), before);
    }
    // Offset 76 with room 4 ends exactly at 80 and is accepted, which fixes the limit from the
    // other side.
    MessageBuffer atTheEnd = PropertyMessage(kSize, {8, 4, static_cast<std::int32_t>(kSize) - 4});
    EXPECT_TRUE(Send(Handle, 0x30002, atTheEnd).Success);
    EXPECT_EQ(atTheEnd.get<std::int32_t>(kSize - 4), 44);
}

// A write answers result 6 even when it has taken effect, the same answer a read-only code gives.
// Whether a value was applied can be seen only on the blank itself.
TEST_F(PropertyTest, WritesApplyTheirValueAndNeverSucceed) {
    struct Case {
        std::int32_t Code;
        std::function<bool(ProbeBlank&)> Applied;
    };
    const Case cases[] = {
        {4, [](ProbeBlank& b) { return b.GetTalkDuration() == 55; }},
        {8, [](ProbeBlank& b) { return b.GetTag1() == 55; }},
        {9, [](ProbeBlank& b) { return b.GetTag2() == 55; }},
        {10, [](ProbeBlank& b) { return b.GetSessionHandle() == 55u; }},
        {17, [&](ProbeBlank&) { return Script().Calls == std::vector<std::string>{"SetSideValue(B,55)"}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        Script().Calls.clear();
        // The room is 0 and the value is applied all the same, so a write does not depend on that
        // field.
        MessageBuffer msg = PropertyMessage(kSize, {c.Code, 0, kData});
        msg.put<std::int32_t>(kData, 55);
        // The letter is set for every case, but only code 17 uses it; the other codes take just
        // the int32 in front of it.
        msg.put<std::uint8_t>(kData + 4, 'B');
        const Outcome answer = Send(Handle, 0x30003, msg);
        EXPECT_FALSE(answer.Success);
        EXPECT_EQ(answer.Result, 6);
        EXPECT_TRUE(c.Applied(Blank));
    }
}

TEST_F(PropertyTest, RefusedWritesLeaveTheBlankAsItWas) {
    struct Case {
        std::int32_t Code;
        std::int32_t Offset;
        // The reason for a refusal is visible here: 6 for a code that cannot be written, 2 for no
        // data area, and 7 for a range outside the message. In the last case the value at 76 to 79
        // fits, but the side letter at 80 does not.
        std::int32_t Result;
    };
    const Case cases[] = {
        // Read-only and unknown codes.
        {2, kData, 6},
        {3, kData, 6},
        {5, kData, 6},
        {6, kData, 6},
        {7, kData, 6},
        {11, kData, 6},
        {12, kData, 6},
        {13, kData, 6},
        {14, kData, 6},
        {15, kData, 6},
        {16, kData, 6},
        {18, kData, 6},
        {99, kData, 6},
        // No data area.
        {8, 0, 2},
        {8, -4, 2},
        {17, 0, 2},
        // A value, or the side letter, outside the buffer.
        {8, static_cast<std::int32_t>(kSize) - 3, 7},
        {8, 0x7FFFFFFF, 7},
        {17, static_cast<std::int32_t>(kSize) - 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Code << "@" << c.Offset);
        Script().Calls.clear();
        MessageBuffer msg = PropertyMessage(kSize, {c.Code, 4, c.Offset});
        // The value is placed only where four bytes fit. The sign is tested first, because a
        // negative offset would become a huge unsigned number in the cast. No field of the blank
        // holds 99, so a write that slipped through would show.
        if (c.Offset > 0 && static_cast<std::size_t>(c.Offset) + 4 <= kSize)
            msg.put<std::int32_t>(static_cast<std::size_t>(c.Offset), 99);
        const Outcome answer = Send(Handle, 0x30003, msg);
        EXPECT_FALSE(answer.Success);
        EXPECT_EQ(answer.Result, c.Result);
        EXPECT_EQ(Blank.GetTag1(), 44);
        EXPECT_EQ(Blank.GetTag2(), 45);
        EXPECT_EQ(Blank.GetTalkDuration(), 42);
        EXPECT_EQ(Blank.GetSessionHandle(), kSession);
        EXPECT_EQ(Blank.GetStatus(), 5);
        EXPECT_TRUE(Script().Calls.empty());
    }
}

TEST_F(BlankMessageTest, BaseBlankPropertiesAtTheEdges) {
    const std::uint32_t handle = CreateBase();
    struct Case {
        std::int32_t Code;
        std::int32_t Room;
        bool Success;
        std::int32_t Result;
        // What +13 holds after the message. For code 10 this is the room of 4 that was sent,
        // because a code without a readable value leaves the field alone.
        std::int32_t Length;
        std::string Written;
    };
    const Case cases[] = {
        {14, 2, false, 7, 4, ""},
        {14, 4, true, 0, 4, Encoded<std::int32_t>(-1)},
        {7, 2, false, 7, 2, ""},
        {7, 3, true, 0, 2, std::string("AB\0", 3)},
        {11, 1, true, 0, 0, std::string(1, '\0')}, // an empty text is its terminator
        {11, 0, false, 7, 0, ""},
        {10, 4, false, 6, 4, ""}, // nothing to read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Code << " room " << c.Room);
        MessageBuffer msg = PropertyMessage(64, {c.Code, c.Room, 30});
        const Outcome answer = Send(handle, 0x30002, msg);
        EXPECT_EQ(answer.Success, c.Success);
        EXPECT_EQ(answer.Result, c.Result);
        EXPECT_EQ(msg.get<std::int32_t>(13), c.Length);
        EXPECT_EQ(BytesOf(msg, 30, c.Written.size()), c.Written);
        // For a refused read Written is empty, so this looks at the first byte of the data area
        // and shows that nothing was written there.
        EXPECT_EQ(msg.get<std::uint8_t>(30 + c.Written.size()), 0xEE);
    }

    MessageBuffer session = PropertyMessage(64, {10, 4, 30});
    session.put<std::int32_t>(30, 0x777);
    const Outcome answer = Send(handle, 0x30003, session);
    EXPECT_FALSE(answer.Success);
    EXPECT_EQ(answer.Result, 6);
    EXPECT_EQ(BlankOf(handle)->GetSessionHandle(), 0x777u);
}

TEST_F(BlankMessageTest, PropertyOperationsCheckTheRecordThemselves) {
    const std::uint32_t handle = CreateBase();
    auto blank = BlankOf(handle);
    // One byte less than the record's 21. The operations are called directly here, so the router's
    // own size check cannot be what refuses them.
    std::uint8_t bytes[20] = {};
    const kv::ByteView shortRecord(bytes, sizeof bytes);
    std::int32_t result = -1;
    EXPECT_FALSE(blank->GetProperty(shortRecord, result));
    EXPECT_EQ(result, 7);
    result = -1;
    EXPECT_FALSE(blank->SetProperty(shortRecord, result));
    EXPECT_EQ(result, 7);
}

// The host frees the blank from inside one of the blank's own requests while
// a blank message runs: the message finishes on a live blank, and the blank
// goes when it returns.

class WatchedBlankClass : public BaseBlankClass {
public:
    kv::plugin::ObjectRef Create(std::uint32_t hostReference, std::uint32_t session, std::int32_t high,
                                 std::int32_t low) const override {
        auto blank = Make<tRMTBlank>(hostReference, session, high, low);
        // A weak reference lets the test see when the blank dies without keeping it alive itself.
        Watched = blank;
        return blank;
    }
    mutable std::weak_ptr<kv::plugin::tInternalClass> Watched;
};

TEST_F(BlankMessageTest, BlankFreedByTheHostDuringAMessageOutlivesTheMessage) {
    // The blank needs a call on side A and a connection, or the "has call" and "talk check"
    // messages would not get as far as the host request that triggers the free.
    Host.GetOffice().Blanks[kHostRef].Calls['A'] = kCall;
    Host.GetOffice().Blanks[kHostRef].Connection = 0x801;
    Host.GetOffice().Connections[0x801];
    struct Case {
        const char* Name;
        std::uint32_t Code;
        RequestCode Trigger;
        std::int32_t Reply;
    };
    const Case cases[] = {
        {"has call", 0x30011, RequestCode::rqBlankCall, 1},
        {"archive", 0x3003D, RequestCode::rqBlankArchive, 1},
        {"talk check", 0x30022, RequestCode::rqConnWarn, 1},
        {"attach", 0x30018, RequestCode::rqCallInfo, kCall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new class for each case means a new weak reference, so the result of one case cannot
        // stand in for the next.
        WatchedBlankClass watchedClass;
        const std::uint32_t handle = Create(watchedClass);
        ASSERT_NE(handle, 0u);

        bool freed = false;
        bool aliveAfterFree = false;
        // The hook runs inside the host request made by the blank, while its operation is still on
        // the stack. The freed flag makes it act once, even if the same request comes again.
        Host.SetHook([&](kv::host::HookContext& context) {
            if (freed || !context.Is(c.Trigger)) return;
            freed = kv::plugin::ObjectManager()->FreeObject(handle);
            // The object must still exist at this moment although the manager has let go of it,
            // because the running message holds a reference of its own.
            aliveAfterFree = !watchedClass.Watched.expired();
        });
        MessageBuffer msg(13);
        // Attach reads a call handle at +9 and "has call" reads a side letter in its first byte.
        // The other two take no input and overwrite the field with their answer.
        msg.put<std::int32_t>(9, c.Code == 0x30018 ? static_cast<std::int32_t>(kCall) : 'A');
        const Outcome answer = Send(handle, c.Code, msg);
        // The hook refers to local variables of this pass, so it must be removed before they go
        // out of scope and before further messages are sent.
        Host.ResetBehaviour();

        EXPECT_TRUE(freed);
        EXPECT_TRUE(aliveAfterFree);
        EXPECT_TRUE(answer.Success);
        EXPECT_EQ(msg.get<std::int32_t>(9), c.Reply);
        // The message's reference was the last one, so the blank is gone as soon as the message
        // has returned. The next message to the same handle gets 4.
        EXPECT_TRUE(watchedClass.Watched.expired());
        MessageBuffer again(13);
        EXPECT_EQ(Send(handle, 0x30041, again).Result, 4);
    }
}

} // namespace

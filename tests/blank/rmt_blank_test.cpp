/*
 * Runs blanks against a simulated host and checks two sides of an operation: what the blank then
 * answers or stores, and which requests or records the host ends up with. The fixture sets the
 * clock, fills the host's tables and makes blanks two ways, through the object manager, which
 * registers them, or straight from the class. Tests change the host's tables or make it refuse an
 * answer, then call the blank, so both the answered and the silent path are covered. Where a test
 * judges the request log, it usually clears it after creating the blank, since creation may ask
 * the host too. The form tests install a FakeForm in the module descriptor first, because showing
 * a blank needs a form there.
 */
#include "blank/blank_error.h"
#include "blank/blank_form.h"
#include "blank/rmt_blank.h"
#include "fake_form.h"
#include "platform/clock.h"
#include "plugin/module_fixture.h"
#include "plugin/rmt_proxies.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "test_blank_class.h"
#include "time_points.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace kv::literals;
using kv::blank::BlankOperationError;
using kv::blank::tBlankFormLink;
using kv::blank::tRMTBlank;
using kv::host::RequestCode;

namespace {

using kv::testing::At;

using kv::testing::FakeForm;
using kv::testing::ScopedModuleForm;

// Times are doubles counted in days, so a second is 1/86400 of one. It serves both to shift the
// clock and as a tolerance.
constexpr double kSecond = 1.0 / 86400;

// Shows what the base keeps to itself.
class ProbeBlank : public tRMTBlank {
public:
    using tRMTBlank::tRMTBlank;
    // Copies by the given length, not up to a zero byte, then passes the call on so that the
    // base's own result still reaches the caller. A negative length would become a huge size in
    // the cast.
    bool LoadFromBuffer(const char* data, std::int32_t length) override {
        Loaded.assign(data, static_cast<std::size_t>(length));
        return tRMTBlank::LoadFromBuffer(data, length);
    }
    // Reads the field without asking. GetOrderTime on an attached blank asks the host and
    // overwrites this field, so it can't show what was kept before the call.
    double StoredOrderTime() const { return OrderTime; }
    double StoredHostTime() const { return HostTime; }

    // The bytes of the last load. It changes in no other way, so a marker put here survives when
    // no load takes place.
    std::string Loaded;
};

class RmtBlankTest : public ::testing::Test {
protected:
    // The handles differ from one another, so the key in a logged request tells which object it
    // was sent for.
    static constexpr std::uint32_t kHostRef = 0x501;
    static constexpr std::uint32_t kSession = 0x601;
    static constexpr std::uint32_t kCallA = 0x701;
    static constexpr std::uint32_t kConnection = 0x801;
    static constexpr std::int32_t kOperator = 7;

    RmtBlankTest() {
        // Host parameter 1 is the current operator; closing actions and new blanks read it.
        Office().NumberParams[1] = kOperator;
        Office().Blanks[kHostRef].OrderNo = 12343;
        // Years away from the fixture's clock, so an order time answered by the host can't be
        // mistaken for Now.
        Office().Blanks[kHostRef].OrderTime = At(2017, 6, 2, 16, 15, 0);
        Office().Sessions[kSession];
    }

    kv::host::Office& Office() { return Sim.Office(); }
    kv::host::HostSimulator& Host() { return Sim.Host; }

    // A registered blank of the module's class, as the host's "create" makes it.
    std::shared_ptr<tRMTBlank> Registered(std::uint32_t hostRef = kHostRef,
                                          std::uint32_t session = kSession) {
        // The 5 and 3 differ from the -1 that RegisteredBlankForgetsItsTariffSessionId expects in
        // both halves of the id, so that test would see them if they were kept.
        const std::uint32_t handle =
            Sim.Frame.Manager().CreateBlank(Blanks, hostRef, session, 5, 3, nullptr, 0);
        // The cast does no check at run time: it relies on the class making tRMTBlank objects. A
        // null pointer passes through as null, so a test that may get one has to check.
        return std::static_pointer_cast<tRMTBlank>(Sim.Frame.Manager().FindBlank(handle));
    }

    // A blank straight from the class reference: not registered.
    std::shared_ptr<tRMTBlank> Unregistered(std::uint32_t hostRef, std::int32_t high = -1,
                                            std::int32_t low = -1) {
        // High comes before low here. With both left at -1 the blank has no tariff session id of
        // its own and asks the host for it. The object key of such a blank stays 0.
        return std::static_pointer_cast<tRMTBlank>(Blanks.Create(hostRef, kSession, high, low));
    }

    // Keeps the order in which requests arrived since the last clear, so comparing the whole list
    // also catches an extra or misplaced request.
    std::vector<std::uint32_t> Codes() const {
        std::vector<std::uint32_t> codes;
        for (const auto& r : Sim.Host.Requests())
            codes.push_back(r.Code);
        return codes;
    }

    // Stands at 10:23:45.5 until a test advances it, so exact comparisons with Clock.time() hold.
    // Declared first, it is in force before the simulator is built and until after it is
    // destroyed.
    kv::platform::ScopedClockOverride Clock{At(2026, 3, 14, 10, 23, 45) + 0.5 * kSecond};
    kv::testing::TestBlankClass Blanks;
    // Keeps the address of Blanks, so it has to be declared after it: members are built in this
    // order and destroyed in reverse.
    kv::testing::SimulatedHost Sim{&Blanks};
};

// The log holds plain numbers, so a request code is converted before the two are compared.
std::uint32_t Code(RequestCode code) { return kv::plugin::ToCode(code); }

// Creation and the fields.

TEST_F(RmtBlankTest, NewBlankHasTheDocumentedDefaults) {
    // Host handle 0 means no host blank, so the getters answer from the blank's own fields. The
    // two id halves differ, which would show if high and low were swapped.
    auto blank = Unregistered(0, 0x15, 0x2A);
    // The clock's 10:23:45.5 is cut down to 10:23:00. The comparison allows for rounding, as the
    // two values are computed in different ways.
    EXPECT_DOUBLE_EQ(blank->GetProcTime(), At(2026, 3, 14, 10, 23, 0)); // the current minute
    EXPECT_EQ(kv::decodeTime(blank->GetProcTime()).second, 0);
    EXPECT_EQ(blank->GetOrderTime(), Clock.time()); // keeps its seconds
    EXPECT_EQ(kv::decodeTime(blank->GetOrderTime()).second, 45);
    EXPECT_EQ(blank->GetFirstOper(), kOperator);
    EXPECT_EQ(blank->GetStatus(), kv::blank::stNew);
    EXPECT_EQ(blank->GetOrderNo(), -1);
    EXPECT_EQ(blank->GetLastOper(), -1);
    EXPECT_EQ(blank->GetOrderDuration(), -1);
    EXPECT_EQ(blank->GetTag3(), -2);
    EXPECT_EQ(blank->GetTag1(), 0);
    EXPECT_EQ(blank->GetTag2(), 0);
    EXPECT_EQ(blank->GetPriorityKey(), 0);
    EXPECT_EQ(blank->GetExecTime(), 0);
    EXPECT_EQ(blank->GetCloseTime(), 0);
    EXPECT_EQ(blank->GetHostTime(), 0);
    EXPECT_EQ(blank->GetHistory().Count(), 0);
    EXPECT_FALSE(blank->IsReadOnly());
    EXPECT_EQ(blank->GetDisplayCount(), 0);
    EXPECT_EQ(blank->GetSessionHandle(), kSession);
    EXPECT_EQ(blank->TarSessionLow(), 0x2A);
    EXPECT_EQ(blank->TarSessionHigh(), 0x15);
    EXPECT_EQ(blank->GetForm(), nullptr);
}

TEST_F(RmtBlankTest, FirstOperatorIsNoneWhenTheHostHasNoOperator) {
    // Without parameter 1 the host has no operator to give, and -1 stands for none.
    Office().NumberParams.erase(1);
    EXPECT_EQ(Unregistered(0)->GetFirstOper(), -1);
}

TEST_F(RmtBlankTest, BlankWithoutHostHandleAnswersItsOwnNumberAndTime) {
    auto blank = Unregistered(0);
    Host().ClearRequests();
    EXPECT_EQ(blank->GetOrderNo(), -1);
    EXPECT_EQ(blank->GetOrderTime(), Clock.time());
    EXPECT_EQ(blank->GetHostTime(), 0);
    EXPECT_TRUE(Host().Requests().empty());
}

TEST_F(RmtBlankTest, AttachedBlankAsksTheHostAndKeepsItsTimes) {
    auto blank = std::make_shared<ProbeBlank>(kHostRef, kSession, -1, -1);
    auto& hostBlank = Office().Blanks[kHostRef];
    // These are set after the blank was made, so the right answers below show that the getters ask
    // at the time of the call instead of copying at creation.
    hostBlank.ReasonCode = 12;
    hostBlank.InputZone = 3;
    hostBlank.NumberA = "4951234567";
    hostBlank.HostTime = At(2026, 1, 2, 3, 4, 5);
    Office().NumberParams[3] = 33;
    EXPECT_EQ(blank->GetOrderNo(), 12343);
    EXPECT_EQ(blank->GetOrderTime(), At(2017, 6, 2, 16, 15, 0));
    // Asking has a side effect: the answer replaces the blank's own order time, and the same goes
    // for the host time below.
    EXPECT_EQ(blank->StoredOrderTime(), At(2017, 6, 2, 16, 15, 0));
    EXPECT_EQ(blank->GetHostTime(), At(2026, 1, 2, 3, 4, 5));
    EXPECT_EQ(blank->StoredHostTime(), At(2026, 1, 2, 3, 4, 5));
    EXPECT_EQ(blank->GetHostReasonCode(), 12);
    EXPECT_EQ(blank->GetHostInputZone(), 3);
    EXPECT_EQ(blank->GetHostNumberA(), "4951234567");
    EXPECT_EQ(blank->GetHostParam3(), 33);
    EXPECT_EQ(blank->GetCurOper(), kOperator);
    EXPECT_EQ(Host().LastOf(RequestCode::rqBlankOrderNo)->Key, kHostRef);

    // A silent host: the defaults, and Now becomes the kept time.
    Host().AnswerFalseToAll();
    // Now moves to 10:25:15.5, which is neither the creation time nor a time the host gave. The
    // checks below can then tell that the times kept earlier were replaced by Now.
    Clock.advance(std::chrono::seconds(90));
    EXPECT_EQ(blank->GetOrderNo(), -1);
    EXPECT_EQ(blank->GetOrderTime(), Clock.time());
    EXPECT_EQ(blank->StoredOrderTime(), Clock.time());
    EXPECT_EQ(blank->GetHostTime(), Clock.time());
    EXPECT_EQ(blank->StoredHostTime(), Clock.time());
    EXPECT_EQ(blank->GetHostReasonCode(), 0);
    EXPECT_EQ(blank->GetHostInputZone(), -1);
    EXPECT_EQ(blank->GetHostNumberA(), "");
    EXPECT_EQ(blank->GetHostParam3(), -1);
    EXPECT_EQ(blank->GetCurOper(), -1);
}

TEST_F(RmtBlankTest, TariffSessionIdIsStoredOrAskedNeverKept) {
    // The base is the low four bits of the high half, bits 32..35 of the whole id. Here they are
    // 0xF, or 15, which reads as no base and gives -1.
    auto blank = Unregistered(kHostRef, 0x0000000F, 0x1234);
    Host().ClearRequests();
    EXPECT_EQ(blank->GetTarSessionId().Low, 0x1234);
    EXPECT_EQ(blank->GetTariffBase(), -1); // base 15 is none
    EXPECT_TRUE(Host().Requests().empty());

    // The low half is given first. Of 0x7FFFFFF2 the lowest four bits are 2, so the base is 2
    // whatever the bits above them hold.
    Office().Blanks[kHostRef].TarSession = {0x55, 0x7FFFFFF2}; // only bits 32..35 name the base
    // As long as the blank has an id of its own, it answers with that and the host's new one stays
    // unseen.
    blank->ForgetTarSessionId();
    EXPECT_EQ(blank->GetTarSessionId().Low, 0x55);
    EXPECT_EQ(blank->GetTariffBase(), 2);
    const auto asked = Host().RequestsOf(RequestCode::rqBlankTarSessionId);
    // Stops the test here if nothing was asked, because back() on an empty list is undefined.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().Sent.size(), 25u);
    EXPECT_EQ(asked.back().Key, kHostRef);

    // A refusal gives -1 in both halves, the same as a blank with no id, and from that the base
    // becomes -1 too.
    Host().AnswerFalse(RequestCode::rqBlankTarSessionId);
    const auto failed = blank->GetTarSessionId();
    EXPECT_EQ(failed.Low, -1);
    EXPECT_EQ(failed.High, -1);
    EXPECT_EQ(blank->GetTariffBase(), -1);
    EXPECT_EQ(blank->TarSessionLow(), -1); // the host's answer is not kept
    EXPECT_EQ(blank->TarSessionHigh(), -1);
}

TEST_F(RmtBlankTest, RegisteredBlankForgetsItsTariffSessionId) {
    auto blank = Registered();
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->TarSessionLow(), -1);
    EXPECT_EQ(blank->TarSessionHigh(), -1);
    // A registered blank has a nonzero key, the handle it can be found and freed by; 0 means it
    // was not registered.
    EXPECT_NE(blank->GetObjectKey(), 0u);
    EXPECT_EQ(Unregistered(kHostRef)->GetObjectKey(), 0u);
}

TEST_F(RmtBlankTest, DialListOfASideIsCreatedOnceAndOwnedByTheBlank) {
    // The base list itself: the call order refills its lists on every call.
    auto blank = Unregistered(0);
    auto& a = blank->tRMTBlank::GetDialList('A');
    EXPECT_EQ(a.Count(), 0);
    // The added entry marks the list: a list made anew on the next call would come back with a
    // count of 0.
    a.Add(kv::plugin::tDialAddress::Template());
    EXPECT_EQ(&blank->tRMTBlank::GetDialList('A'), &a);
    EXPECT_EQ(blank->tRMTBlank::GetDialList('A').Count(), 1);
    EXPECT_NE(&blank->tRMTBlank::GetDialList('B'), &a);
    EXPECT_EQ(blank->tRMTBlank::GetDialList('B').Count(), 0);
}

TEST_F(RmtBlankTest, ColumnTexts) {
    auto blank = Unregistered(0);
    EXPECT_EQ(blank->GetColumnText(0), "Test"); // the class's type name
    EXPECT_EQ(blank->GetColumnText(1), "");
    // An index outside 0 and 1, negative ones included, gives three zero bytes rather than an
    // empty text. The expected string is built from a count because a literal would end at its
    // first zero.
    for (std::int32_t index : {2, -1, 1000})
        EXPECT_EQ(blank->GetColumnText(index), std::string(3, '\0')) << index;
}

TEST_F(RmtBlankTest, BlankWithoutAnyClassCannotNameItsType) {
    auto blank = std::make_shared<tRMTBlank>(0, 0, -1, -1);
    EXPECT_EQ(blank->GetColumnText(0), "Test"); // the registered class stands in
    // The class is looked up when the name is asked for: the same blank that answered a moment ago
    // now throws.
    kv::plugin::Descriptor().BlankClass = nullptr;
    EXPECT_THROW(blank->GetColumnText(0), BlankOperationError);
}

TEST_F(RmtBlankTest, ReloadLoadsWhatTheHostStores) {
    auto blank = std::make_shared<ProbeBlank>(kHostRef, kSession, -1, -1);
    Office().Blanks[kHostRef].Data = "1=5\r\n";
    EXPECT_TRUE(blank->ReloadFromHost());
    EXPECT_EQ(blank->Loaded, "1=5\r\n");
    const auto* sent = Host().LastOf(RequestCode::rqBlankData);
    ASSERT_NE(sent, nullptr);
    // The size is asserted before the copy below, which reads four bytes at offset 9 and must stay
    // inside the block.
    ASSERT_EQ(sent->Sent.size(), 8206u);
    std::int32_t preset;
    // Offset 9 is not aligned for a 32-bit integer, so the value is copied out instead of read
    // through a pointer.
    std::memcpy(&preset, sent->Sent.data() + 9, sizeof preset);
    EXPECT_EQ(preset, 2);

    // A marker: if the refused request still led to a load, this text would be replaced.
    blank->Loaded = "untouched";
    Host().AnswerFalse(RequestCode::rqBlankData);
    EXPECT_FALSE(blank->ReloadFromHost());
    EXPECT_EQ(blank->Loaded, "untouched");
}

TEST_F(RmtBlankTest, SaveToBufferOfTheBaseWritesNothing) {
    auto blank = std::make_shared<ProbeBlank>(0u, kSession, -1, -1);
    // The area, length and result start with values the call would not produce, so the checks can
    // tell what was written (the two zeros) from what was left alone (the area).
    std::string area(16, 'x');
    std::int32_t length = 99;
    std::int32_t result = 99;
    EXPECT_TRUE(blank->SaveToBuffer(area, length, result));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(area, std::string(16, 'x'));
}

// Messages and printing.

TEST_F(RmtBlankTest, ShowMessageCutsLongTextsAndSendsNoEmptyOne) {
    auto blank = Unregistered(kHostRef);
    Host().ClearRequests();
    blank->ShowMessage("");
    EXPECT_TRUE(Host().Requests().empty());

    // Length is what the test passes, LengthField the number in the request, Sent the count of
    // characters that arrive.
    struct Case {
        std::size_t Length;
        std::int32_t LengthField;
        std::size_t Sent;
    };
    // A text that fits has its length plus one in the field: 10 gives 11 and 256 gives 257. The
    // text of 300 is cut to 256 characters and the field says 256, so the same 256 characters
    // travel with two different field values.
    for (const Case& c : {Case{10, 11, 10}, Case{256, 257, 256}, Case{300, 256, 256}}) {
        Host().ClearRequests();
        const std::string text(c.Length, 'x');
        blank->ShowMessage(text);
        ASSERT_EQ(Host().Requests().size(), 1u) << c.Length;
        const auto& r = Host().Requests()[0];
        EXPECT_TRUE(r.Is(RequestCode::rqShowMessage));
        EXPECT_EQ(r.Key, kHostRef);
        // The block has this size for a short text as well as a long one.
        ASSERT_EQ(r.Sent.size(), 274u);
        std::int32_t field;
        std::memcpy(&field, r.Sent.data() + 9, 4);
        EXPECT_EQ(field, c.LengthField) << c.Length;
        EXPECT_EQ(Office().Blanks[kHostRef].Messages.back(), std::string(c.Sent, 'x')) << c.Length;
    }
}

TEST_F(RmtBlankTest, ShowLastErrorShowsOnlyAReason) {
    auto blank = Unregistered(kHostRef);
    Host().ClearRequests();
    blank->ShowLastError();
    EXPECT_TRUE(Host().Requests().empty());
    blank->SetLastError(std::string("Нельзя"_w));
    blank->ShowLastError();
    // Comparing the whole list also shows that the first call, made with no error set, left no
    // message behind.
    EXPECT_EQ(Office().Blanks[kHostRef].Messages, std::vector<std::string>{std::string("Нельзя"_w)});
}

TEST_F(RmtBlankTest, PrintLocksTheSessionAroundThePrint) {
    auto blank = Registered();
    Host().ClearRequests();
    blank->Print();
    blank->PrintAs(1234);
    // The lock is given back after the first print and taken again for the second, not held across
    // both.
    EXPECT_EQ(Codes(), (std::vector<std::uint32_t>{
                           Code(RequestCode::rqSessionLock), Code(RequestCode::rqBlankPrint),
                           Code(RequestCode::rqSessionUnlock), Code(RequestCode::rqSessionLock),
                           Code(RequestCode::rqBlankPrintAs), Code(RequestCode::rqSessionUnlock)}));
    ASSERT_EQ(Office().Prints.size(), 2u);
    EXPECT_EQ(Office().Prints[0].Key, kHostRef);
    EXPECT_EQ(Office().Prints[0].BlankHandle, blank->GetObjectKey());
    // Print takes no argument: it sends the template that the blank class names, while PrintAs
    // sends the number it is given.
    EXPECT_EQ(Office().Prints[0].Value, 2000);
    EXPECT_EQ(Office().Prints[1].Value, 1234);
    EXPECT_EQ(Host().Requests()[0].Key, kSession);
    EXPECT_EQ(Office().Sessions[kSession].Locks, 2);
    EXPECT_EQ(Office().Sessions[kSession].Unlocks, 2);
}

TEST_F(RmtBlankTest, PrintWithoutSessionOnlyPrints) {
    auto blank = Registered(kHostRef, 0);
    // Session 0 means none, so the lock and the unlock are both left out, not sent with a zero
    // key.
    Host().ClearRequests();
    blank->Print();
    EXPECT_EQ(Codes(), std::vector<std::uint32_t>{Code(RequestCode::rqBlankPrint)});
}

TEST_F(RmtBlankTest, SessionLocksGoToTheBlanksSessionWhenItHasOne) {
    auto blank = Registered();
    Host().ClearRequests();
    blank->LockSession();
    blank->UnlockSession();
    EXPECT_EQ(Codes(), (std::vector<std::uint32_t>{Code(RequestCode::rqSessionLock),
                                                   Code(RequestCode::rqSessionUnlock)}));
    EXPECT_EQ(Host().Requests()[0].Key, kSession);

    auto alone = Registered(kHostRef, 0);
    Host().ClearRequests();
    alone->LockSession();
    alone->UnlockSession();
    EXPECT_TRUE(Host().Requests().empty());
}

TEST_F(RmtBlankTest, SessionIsUnlockedWhenPrintingFails) {
    auto blank = Registered();
    // With the print and the lock both refused, the unlock is still the last request: it depends
    // on neither answer.
    Host().AnswerFalse(RequestCode::rqBlankPrint);
    Host().AnswerFalse(RequestCode::rqSessionLock);
    Host().ClearRequests();
    blank->Print();
    EXPECT_EQ(Codes().back(), Code(RequestCode::rqSessionUnlock));

    // A print that cannot even be asked for (no class to name the template).
    auto classless = std::make_shared<tRMTBlank>(kHostRef, kSession, -1, -1);
    // Takes away the registered class that would otherwise stand in, so Print throws after the
    // lock and before any print request.
    kv::plugin::Descriptor().BlankClass = nullptr;
    Host().ClearRequests();
    EXPECT_THROW(classless->Print(), BlankOperationError);
    // The unlock has to go out while the exception leaves Print; otherwise the host's session
    // would stay locked.
    EXPECT_EQ(Codes(), (std::vector<std::uint32_t>{Code(RequestCode::rqSessionLock),
                                                   Code(RequestCode::rqSessionUnlock)}));
}

// Calls and history.

TEST_F(RmtBlankTest, AttachAndDetachWriteHistoryLines) {
    auto blank = Registered();
    // A reference to the host's own record, so the texts set in the loop are what the proxy gets
    // when it asks.
    auto& call = Office().Calls[kCallA];
    call.Channel = 4;
    call.Ani = "4957654321";
    const auto proxy = Sim.Frame.Manager().CallFor(kCallA);

    struct Case {
        std::string Info;
        std::string Expected;
    };
    // An empty info drops its part of the line altogether, and info holding a zero byte is cut
    // there: the three bytes a, zero, b are shown as a. That string needs its explicit length, or
    // the literal would already end at the zero.
    const Case cases[] = {
        {"", std::string("Присоединен вызов [Канал=4,АОН=4957654321]"_w)},
        {std::string("межгород"_w),
         std::string("Присоединен вызов [Канал=4,АОН=4957654321,Инф.=межгород]"_w)},
        {std::string("a\0b", 3), std::string("Присоединен вызов [Канал=4,АОН=4957654321,Инф.=a]"_w)},
    };
    for (const Case& c : cases) {
        // Leaves the line of this pass as number 0 and the only one.
        blank->GetHistory().Clear();
        call.Info = c.Info;
        Clock.advance(std::chrono::seconds(1));
        blank->AttachCall(proxy);
        ASSERT_EQ(blank->GetHistory().Count(), 1);
        double time;
        std::string text;
        // Asserted because time has no value until Get fills it.
        ASSERT_TRUE(blank->GetHistory().Get(0, time, text));
        EXPECT_EQ(text, c.Expected);
        EXPECT_NEAR(time, Clock.time(), kSecond);
    }

    blank->GetHistory().Clear();
    call.Info = "ignored";
    blank->DetachCall(proxy);
    double time;
    std::string text;
    ASSERT_TRUE(blank->GetHistory().Get(0, time, text));
    EXPECT_EQ(text, "Отсоединен вызов [Канал=4,АОН=4957654321]"_w);
    // The log was not cleared, so the three are the attachments above, one request each, even for
    // the empty info.
    EXPECT_EQ(Host().RequestsOf(RequestCode::rqCallInfo).size(), 3u); // detaching does not ask

    EXPECT_THROW(blank->AttachCall(nullptr), BlankOperationError);
    EXPECT_THROW(blank->DetachCall(nullptr), BlankOperationError);
    EXPECT_THROW(blank->GetCallReadiness(nullptr), BlankOperationError);
}

TEST_F(RmtBlankTest, CanAttachAsOnlyAFreeSideAOrB) {
    auto blank = Unregistered(kHostRef);
    Office().Calls[kCallA];
    Office().Blanks[kHostRef].Calls['A'] = kCallA;
    EXPECT_FALSE(blank->CanAttachAs('A'));
    EXPECT_TRUE(blank->HasCallOn('A'));
    EXPECT_TRUE(blank->CanAttachAs('B'));
    EXPECT_FALSE(blank->HasCallOn('B'));
    Host().ClearRequests();
    // A side other than A and B is refused without asking the host.
    EXPECT_FALSE(blank->CanAttachAs('C'));
    EXPECT_TRUE(Host().Requests().empty());

    Host().AnswerFalse(RequestCode::rqBlankCall); // no call when the host is silent
    EXPECT_TRUE(blank->CanAttachAs('A'));
}

TEST_F(RmtBlankTest, TalkCheckWarnsTheConnectionNearTheAllowedEnd) {
    auto blank = Unregistered(kHostRef);
    // Has to run before the connection is entered below, as it depends on the host having none for
    // this blank.
    EXPECT_THROW(blank->OnTalkCheck(), BlankOperationError); // no connection

    Office().Blanks[kHostRef].Connection = kConnection;
    Office().Connections[kConnection];
    struct Case {
        // No value removes host parameter 101, and a margin of 30 then applies.
        std::optional<std::int32_t> Margin;
        // What the connection holds after the check. It goes back from 1 to 0 between cases, so a
        // check that finds no need to warn has to write 0 as well.
        std::int32_t Warned;
    };
    // The blank allows 0 seconds and has talked 0: near unless the margin is
    // negative.
    for (const Case& c : {Case{std::nullopt, 1}, Case{0, 0}, Case{-5, 0}, Case{1, 1},
                          Case{std::numeric_limits<std::int32_t>::min(), 0},
                          Case{std::numeric_limits<std::int32_t>::max(), 1}}) {
        // With 0 seconds allowed and 0 talked, 0 are left. Margins of 1 and 30 warn and 0 does
        // not, so the margin must be greater than what is left. The lowest and highest 32-bit
        // values check that the comparison doesn't overflow.
        if (c.Margin)
            Office().NumberParams[101] = *c.Margin;
        else
            Office().NumberParams.erase(101);
        EXPECT_TRUE(blank->OnTalkCheck());
        EXPECT_EQ(Office().Connections[kConnection].Warned, c.Warned) << c.Margin.value_or(30);
    }
    EXPECT_FALSE(blank->CanDuplicate()); // a connected blank is not duplicated
}

// Closing actions.

TEST_F(RmtBlankTest, ClosingActionsRecordTheOperatorAndTellTheHost) {
    // One row for each closing action. Closes tells whether the action also sets the blank's close
    // time.
    struct Case {
        const char* Name;
        std::function<bool(tRMTBlank&)> Action;
        RequestCode Command;
        bool Closes;
    };
    const Case cases[] = {
        {"archive", [](tRMTBlank& b) { return b.Archive(0); }, RequestCode::rqBlankArchive, true},
        {"annul", [](tRMTBlank& b) { return b.Annul(1); }, RequestCode::rqBlankAnnul, true},
        {"postpone", [](tRMTBlank& b) { return b.Postpone(); }, RequestCode::rqBlankPostpone, false},
        {"execute", [](tRMTBlank& b) { return b.Execute(); }, RequestCode::rqBlankExecute, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new blank for each pass, so that its last operator starts at -1 and its close time at
        // 0.
        auto blank = Unregistered(kHostRef);
        // The operator changes after the blank was made: a last operator of 9 can't be a copy of
        // the first operator, 7.
        Office().NumberParams[1] = 9;
        Clock.advance(std::chrono::minutes(5));
        auto& hostBlank = Office().Blanks[kHostRef];
        hostBlank.Commands.clear();
        hostBlank.Accept = true;
        EXPECT_TRUE(c.Action(*blank));
        EXPECT_EQ(hostBlank.Commands, std::vector<std::uint32_t>{Code(c.Command)});
        // Execute is the one action here that leaves the last operator at -1.
        const bool recordsOperator = c.Command != RequestCode::rqBlankExecute;
        EXPECT_EQ(blank->GetLastOper(), recordsOperator ? 9 : -1);
        EXPECT_EQ(blank->GetCloseTime(), c.Closes ? Clock.time() : 0);
        EXPECT_EQ(blank->GetStatus(), kv::blank::stNew); // the status is the derived blank's business
        hostBlank.Accept = false;
        // The host's refusal comes back as the action's result.
        EXPECT_FALSE(c.Action(*blank));
        // The passes share one host, so the next blank must again be created under the first
        // operator.
        Office().NumberParams[1] = kOperator;
    }
}

TEST_F(RmtBlankTest, DuplicateIsARegisteredBlankOrNone) {
    auto blank = Registered();
    auto copy = Registered(0x502);
    auto& hostBlank = Office().Blanks[kHostRef];

    // The host answers with a handle, which the blank turns into an object through the registry.
    // Handles not registered there, 0 among them, give null.
    hostBlank.Duplicate = copy->GetObjectKey();
    EXPECT_EQ(blank->Duplicate(0), copy);
    hostBlank.Duplicate = 0x12345;
    EXPECT_EQ(blank->Duplicate(1), nullptr);
    hostBlank.Duplicate = 0;
    EXPECT_EQ(blank->Duplicate(2), nullptr);
    Sim.Frame.Manager().CallFor(kCallA); // the key of a call, not of a blank
    hostBlank.Duplicate = kCallA;
    EXPECT_EQ(blank->Duplicate(0), nullptr);
    // A valid handle again, so the null below can come only from the refused request.
    hostBlank.Duplicate = copy->GetObjectKey();
    Host().AnswerFalse(RequestCode::rqBlankDuplicate);
    EXPECT_EQ(blank->Duplicate(0), nullptr);
}

// The form.

TEST_F(RmtBlankTest, ShowFormBindsTheBlankAndFocusesTheField) {
    ScopedModuleForm module;
    FakeForm& form = *module.Form;
    auto blank = Unregistered(0);
    auto other = Unregistered(0);

    // Takes the form first, so that showing the second blank has to move the form from one to the
    // other.
    EXPECT_TRUE(other->ShowForm(1));
    EXPECT_TRUE(other->IsShown());
    // The form is hidden, then bound: BindBlank commits into the old blank, releases it and takes
    // the new one. Hides stays at 1 because by the time the old blank is released the form is no
    // longer visible.
    EXPECT_TRUE(blank->ShowForm(3));
    EXPECT_EQ(form.Hides, 1);   // a visible form is hidden first
    EXPECT_EQ(form.Commits, 1); // and the blank it showed gets its input
    EXPECT_FALSE(other->IsShown());
    EXPECT_EQ(other->GetForm(), nullptr);
    EXPECT_TRUE(blank->IsShown());
    EXPECT_EQ(blank->GetForm(), &form);
    EXPECT_EQ(form.Focused, (std::vector<std::int32_t>{1, 3}));

    // The blank is shown, yet ShowForm gives false, as its result includes the answer to the focus
    // request.
    form.FocusAnswer = false;
    EXPECT_FALSE(blank->ShowForm(2));
    form.RefuseToShow = true;
    EXPECT_FALSE(blank->ShowForm(4));
    EXPECT_EQ(form.Focused.back(), 2); // not asked when the blank is not shown
}

TEST_F(RmtBlankTest, FormOperationsReachOnlyTheFormThatShowsTheBlank) {
    ScopedModuleForm module;
    FakeForm& form = *module.Form;
    auto blank = Unregistered(0);

    // The module has a form, but it does not show this blank, so none of these calls may reach it.
    // With no form to object, QueryProceed answers true.
    blank->RefreshForm();
    blank->UpdateFormState();
    blank->CommitFormInput();
    EXPECT_TRUE(blank->QueryProceed());
    EXPECT_FALSE(blank->IsFormUpdating());
    EXPECT_EQ(form.Calls, "");
    EXPECT_EQ(form.Commits, 0);

    ASSERT_TRUE(blank->ShowForm(0));
    blank->RefreshForm();
    blank->UpdateFormState();
    EXPECT_EQ(form.Calls, "refresh;icon;enabling;");
    // The call may be null here, unlike in AttachCall: the base needs these events to commit the
    // typed input, not to look at the call.
    blank->OnCallAttached(nullptr);
    blank->OnCallDetached(nullptr);
    blank->OnCallReleased(nullptr, 0);
    EXPECT_TRUE(blank->OnCallConnected(nullptr));
    EXPECT_TRUE(blank->CanConnectSides());
    // One commit for each of the five calls above. ShowForm added none, since the form held no
    // blank before it.
    EXPECT_EQ(form.Commits, 5);
    form.Depth = 1;
    EXPECT_TRUE(blank->IsFormUpdating());

    form.Shown = false; // bound but hidden is not shown
    EXPECT_FALSE(blank->IsShown());
    blank->CommitFormInput();
    EXPECT_EQ(form.Commits, 5);
}

TEST_F(RmtBlankTest, HideFormUnbindsAndForgetsTheForm) {
    ScopedModuleForm module;
    FakeForm& form = *module.Form;
    auto blank = Unregistered(0);
    ASSERT_TRUE(blank->ShowForm(0));
    // Unbinding commits the input once, because the blank still names this form when BindBlank
    // lets go of it.
    blank->HideForm();
    EXPECT_EQ(form.Bound, nullptr);
    EXPECT_FALSE(form.Shown);
    EXPECT_EQ(form.Commits, 1);
    EXPECT_EQ(blank->GetForm(), nullptr);
    blank->HideForm(); // nothing left to hide
    EXPECT_EQ(form.Commits, 1);

    ASSERT_TRUE(blank->ShowForm(0));
    blank->SetForm(nullptr); // detaching while shown hides the form
    EXPECT_FALSE(form.Shown);
    EXPECT_EQ(blank->GetForm(), nullptr);
}

TEST_F(RmtBlankTest, FreedBlankLeavesTheFormWithoutCommittingIntoIt) {
    ScopedModuleForm module;
    FakeForm& form = *module.Form;
    auto blank = Registered();
    ASSERT_TRUE(blank->ShowForm(0));
    // Read while the blank is still held; after the reset below there is no pointer to ask.
    const std::uint32_t handle = blank->GetObjectKey();
    // Drops the test's own reference, so that freeing the handle really destroys the blank.
    blank.reset();
    EXPECT_TRUE(Sim.Frame.Manager().FreeObject(handle));
    EXPECT_EQ(form.Bound, nullptr);
    EXPECT_FALSE(form.Shown);
    // BindBlank commits only if the bound blank still names the form. The blank therefore has to
    // let go of the form before it is unbound, or input would be written into an object being
    // destroyed.
    EXPECT_EQ(form.Commits, 0);
}

TEST_F(RmtBlankTest, FormTheModuleFreedIsNeverReached) {
    auto blank = Unregistered(0);
    {
        // The inner scope ends by putting back the form that was there before, which here is none.
        ScopedModuleForm module;
        ASSERT_TRUE(blank->ShowForm(0));
        // The blank is still bound at this point, and FakeForm declares no destructor that would
        // unbind it. The blank must not reach through an old pointer afterwards, in HideForm
        // either.
        kv::plugin::Descriptor().Form.reset(); // the module stops; its form goes
        EXPECT_EQ(blank->GetForm(), nullptr);
        EXPECT_FALSE(blank->IsShown());
        blank->HideForm();
    }
    EXPECT_FALSE(blank->ShowForm(0)); // no form at all
}

// The host frees the blank from inside one of the blank's own requests: the
// blank lives on until the operation returns.

TEST_F(RmtBlankTest, BlankFreedByTheHostDuringItsOwnOperationOutlivesIt) {
    Office().Blanks[kHostRef].Connection = kConnection;
    Office().Connections[kConnection];
    Office().Calls[kCallA].Ani = "1";
    // Trigger is the request during which the blank is freed. The operation has to send it, or
    // freed stays false and the case fails.
    struct Case {
        const char* Name;
        RequestCode Trigger;
        std::function<void(tRMTBlank&, const kv::blank::CallRef&)> Operation;
    };
    // Archive and postpone ask the host for the operator and the talk check asks for its margin,
    // so these three share the host parameter request.
    const Case cases[] = {
        {"archive", RequestCode::rqHostParam, [](tRMTBlank& b, auto&) { b.Archive(0); }},
        {"postpone", RequestCode::rqHostParam, [](tRMTBlank& b, auto&) { b.Postpone(); }},
        {"order time", RequestCode::rqBlankOrderTime, [](tRMTBlank& b, auto&) { b.GetOrderTime(); }},
        {"host time", RequestCode::rqBlankHostTime, [](tRMTBlank& b, auto&) { b.GetHostTime(); }},
        {"attach", RequestCode::rqCallInfo, [](tRMTBlank& b, auto& call) { b.AttachCall(call); }},
        {"detach", RequestCode::rqCallAni, [](tRMTBlank& b, auto& call) { b.DetachCall(call); }},
        {"print", RequestCode::rqSessionLock, [](tRMTBlank& b, auto&) { b.Print(); }},
        {"talk check", RequestCode::rqHostParam, [](tRMTBlank& b, auto&) { b.OnTalkCheck(); }},
        {"reload", RequestCode::rqBlankData, [](tRMTBlank& b, auto&) { b.ReloadFromHost(); }},
        // The form asks for the order number while it binds the blank.
        {"show form", RequestCode::rqBlankOrderNo, [](tRMTBlank& b, auto&) { b.ShowForm(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScopedModuleForm module;
        auto blank = Registered();
        const std::uint32_t handle = blank->GetObjectKey();
        const auto call = Sim.Frame.Manager().CallFor(kCallA);
        // Watches the blank without keeping it alive, unlike another shared pointer.
        const std::weak_ptr<tRMTBlank> watch = blank;
        // Usable as long as the registry holds the blank; after the hook has run, it depends on
        // the blank keeping itself alive.
        tRMTBlank* raw = blank.get();
        blank.reset(); // the registry holds the only reference

        bool freed = false;
        Host().SetHook([&](kv::host::HookContext& context) {
            // Frees once: the operation may send the same request again, when the handle is
            // already gone.
            if (!freed && context.Is(c.Trigger)) freed = kv::plugin::ObjectManager()->FreeObject(handle);
        });
        c.Operation(*raw, call);
        // The hook refers to variables of this pass, so it is removed before they go out of scope.
        Host().ResetBehaviour();
        EXPECT_TRUE(freed);
        // The blank held itself for the length of the operation and no longer: a reference left
        // behind would keep it alive here.
        EXPECT_TRUE(watch.expired());
    }
}

} // namespace

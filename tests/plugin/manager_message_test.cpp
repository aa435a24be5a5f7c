#include "message_buffer.h"
#include "module_fixture.h"
#include "plugin/descriptor.h"
#include "plugin/plugin_entry.h"
#include "plugin/rmt_proxies.h"

#include <gtest/gtest.h>
#include <set>

using namespace kv::plugin;
using kv::testing::MessageBuffer;

// Member order matters: Registration points at Blanks and finalizes the module when destroyed,
// which frees leftover blanks. Members go in reverse order, so Blanks outlives them.
class ManagerMessageTest : public ::testing::Test {
protected:
    kv::testing::FakeBlankClass Blanks;
    kv::testing::ScopedModule Registration{&Blanks};
    std::int32_t Result = -1;

    void SetUp() override { ASSERT_TRUE(Initialize(1, nullptr, nullptr, nullptr, &Result)); }

    // `key` stays 0 for the codes sent through here, which take what they need from the buffer.
    // Result is overwritten by later calls, so check it right after the Send it belongs to.
    bool Send(std::uint32_t code, MessageBuffer& msg, std::uint32_t key = 0) {
        return ProcessMessage(key, code, msg.data(), &Result);
    }

    // A valid request without stored data, since the length at 25 and the offset at 29 stay zero.
    // Offset 33 is preset to 0xDEADBEEF so that a test can tell an answer, be it a handle or 0,
    // from a field left alone.
    MessageBuffer CreateMessage(std::int32_t tarLow = 5, std::int32_t tarHigh = 0) {
        MessageBuffer msg(128);
        msg.put<std::uint32_t>(9, 500);
        msg.put<std::uint32_t>(13, 77);
        msg.put<std::int32_t>(17, tarLow);
        msg.put<std::int32_t>(21, tarHigh);
        msg.put<std::uint32_t>(33, 0xDEADBEEF);
        return msg;
    }
};

TEST_F(ManagerMessageTest, CreateBlankNewAndFromStoredData) {
    MessageBuffer fresh = CreateMessage();
    ASSERT_TRUE(Send(2, fresh));
    EXPECT_EQ(Result, 0);
    const auto handle = fresh.get<std::uint32_t>(33);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(Blanks.Log.AfterCreateLoaded, 0);

    MessageBuffer stored = CreateMessage();
    stored.PutArea(25, 29, 64, "1=5\r\n");
    ASSERT_TRUE(Send(2, stored));
    EXPECT_EQ(Blanks.Log.AfterCreateLoaded, 1);
    EXPECT_EQ(Blanks.Log.LoadedText, "1=5\r\n");
    EXPECT_NE(stored.get<std::uint32_t>(33), handle);
    EXPECT_EQ(ObjectManager()->Count(), 2u);
}

TEST_F(ManagerMessageTest, RefusedBlanksAreAnswered201AndNeverRegistered) {
    struct Case {
        const char* What;
        std::int32_t Low, High;
        bool RefuseLoad, FailAfterCreate;
        std::uint32_t HandleAfter; // 0 refused, else left as the host sent it
    };
    const Case cases[] = {
        {"no tariff session", -1, -1, false, false, 0},
        {"data refused", 5, 0, true, false, 0},
        {"fault after registering", 5, 0, false, true, 0xDEADBEEF},
    };
    for (const Case& c : cases) {
        Blanks.RefuseLoad = c.RefuseLoad;
        Blanks.FailAfterCreate = c.FailAfterCreate;
        MessageBuffer msg = CreateMessage(c.Low, c.High);
        EXPECT_FALSE(Send(2, msg)) << c.What;
        EXPECT_EQ(Result, 201) << c.What;
        EXPECT_EQ(msg.get<std::uint32_t>(33), c.HandleAfter) << c.What;
        EXPECT_EQ(ObjectManager()->Count(), 0u) << c.What;
    }
    EXPECT_EQ(Blanks.Log.Created, Blanks.Log.Destroyed);
}

TEST_F(ManagerMessageTest, CreateBlankRefusesDataOutsideTheBuffer) {
    MessageBuffer msg = CreateMessage();
    msg.put<std::int32_t>(25, 100);
    msg.put<std::int32_t>(29, 64);
    EXPECT_FALSE(Send(2, msg));
    EXPECT_EQ(Result, 7);
    EXPECT_EQ(Blanks.Log.Created, 0);
}

TEST_F(ManagerMessageTest, FreeObjectNeedsNoBuffer) {
    MessageBuffer msg = CreateMessage();
    ASSERT_TRUE(Send(2, msg));
    const auto handle = msg.get<std::uint32_t>(33);
    EXPECT_TRUE(ProcessMessage(handle, 1, nullptr, &Result));
    EXPECT_EQ(Result, 0);
    EXPECT_EQ(Blanks.Log.Destroyed, 1);
    EXPECT_FALSE(ProcessMessage(handle, 1, nullptr, &Result));
    EXPECT_EQ(Result, 0);
}

// Offset 9 carries the room in bytes on the way in and the bytes needed on the way out; the ids
// start at 13. One id is set, so the answer at 9 is 4 throughout.
TEST_F(ManagerMessageTest, TemplateIdsReportTheCountEvenWhenThereIsNoRoom) {
    Blanks.TemplateIds = {2000};
    MessageBuffer room(64);
    room.put<std::int32_t>(9, 4);
    EXPECT_TRUE(Send(4, room));
    EXPECT_EQ(room.get<std::int32_t>(13), 2000);
    EXPECT_EQ(room.get<std::int32_t>(9), 4);

    MessageBuffer none(64);
    EXPECT_FALSE(Send(4, none));
    EXPECT_EQ(Result, 2);
    EXPECT_EQ(none.get<std::int32_t>(9), 4);
    EXPECT_EQ(none.get<std::int32_t>(13), 0);

    MessageBuffer claimsMore(14); // claims room for 100 ids but holds none: refused, nothing written past it
    // The claimed 400 bytes cover the 4 needed, but those would end at 13 + 4 = 17 in a buffer of
    // 14. The answer is therefore 7 rather than 2, and the size needed is still reported.
    claimsMore.put<std::int32_t>(9, 400);
    EXPECT_FALSE(Send(4, claimsMore));
    EXPECT_EQ(Result, 7);
    EXPECT_EQ(claimsMore.get<std::int32_t>(9), 4);

    MessageBuffer negative(64);
    // A negative room counts as none. Read as unsigned it would look huge and pass for enough.
    negative.put<std::int32_t>(9, -4);
    EXPECT_FALSE(Send(4, negative));
    EXPECT_EQ(Result, 2);
    EXPECT_EQ(negative.get<std::int32_t>(9), 4);
    EXPECT_EQ(negative.get<std::int32_t>(13), 0);
}

// Offset 13 holds the room on the way in and the length written on the way out; offset 17 says
// where the text goes. The help has 16 characters, so a room of 10 cuts it.
TEST_F(ManagerMessageTest, MacroHelpIsCutToTheCapacity) {
    Blanks.Help = "A long help text";
    MessageBuffer msg(64);
    msg.put<std::int32_t>(13, 10);
    msg.put<std::int32_t>(17, 30);
    ASSERT_TRUE(Send(5, msg));
    EXPECT_EQ(msg.view().getText(30, 20), "A long hel");
    EXPECT_EQ(msg.get<std::int32_t>(13), 10);

    // The claimed room is what gets checked: 30 + 40 = 70 exceeds 64, although the 16 characters
    // themselves would end at 46.
    msg.put<std::int32_t>(13, 40);
    EXPECT_FALSE(Send(5, msg)); // the area would run past the buffer
    EXPECT_EQ(Result, 7);

    msg.put<std::int32_t>(13, 30);
    ASSERT_TRUE(Send(5, msg));
    EXPECT_EQ(msg.get<std::int32_t>(13), 16);
}

TEST_F(ManagerMessageTest, MacroValueNeedsAKnownBlankAndADestination) {
    Blanks.Macros = {{"STATUS", ""}, {"PAYMTYPE", "Test"}};
    MessageBuffer create = CreateMessage();
    ASSERT_TRUE(Send(2, create));
    MessageBuffer msg(96);
    // No blank can have this handle, as it is even and below 0x80000000. The handle is checked
    // before the destination: this gives 4, and a known blank without an area gives 7.
    msg.put<std::uint32_t>(9, 0x777);
    EXPECT_FALSE(Send(3, msg));
    EXPECT_EQ(Result, 4);
    msg.put<std::uint32_t>(9, create.get<std::uint32_t>(33));
    EXPECT_FALSE(Send(3, msg));
    EXPECT_EQ(Result, 7);
    // The area is 20 bytes at 70: one byte that becomes 1, a 16-bit count at 71 and the text from
    // 73, which leaves 20 - 3 = 17 bytes of text. The count is the room going in and the length
    // coming out.
    msg.put<std::int32_t>(54, 20);
    msg.put<std::int32_t>(58, 70);
    msg.put<std::uint16_t>(71, 17);
    msg.view().copyFrom(13, "STATUS", 6); // an empty text
    EXPECT_TRUE(Send(3, msg));
    EXPECT_EQ(msg.get<std::uint8_t>(70), 1);
    EXPECT_EQ(msg.get<std::uint16_t>(71), 0);

    // A room larger than the area: as many bytes as the area holds, nothing past it.
    msg.view().fill(13, 33, 0);
    msg.view().copyFrom(13, "PAYMTYPE", 8);
    // Only 5 - 3 = 2 bytes of text fit, at 73 and 74, whatever room is claimed at 71. Byte 75 is
    // the first one past the area and must keep its marker.
    msg.put<std::int32_t>(54, 5);
    msg.put<std::uint16_t>(71, 100);
    msg.put<std::uint8_t>(75, 0xEE);
    EXPECT_TRUE(Send(3, msg));
    EXPECT_EQ(msg.get<std::uint16_t>(71), 2);
    EXPECT_EQ(msg.view().getText(73, 2), "Te");
    EXPECT_EQ(msg.get<std::uint8_t>(75), 0xEE);

    msg.put<std::int32_t>(54, 2); // no room even for the count
    EXPECT_FALSE(Send(3, msg));
    EXPECT_EQ(Result, 7);
}

// The class is looked at before the buffer: code 4 with a room of 0 would otherwise answer 2.
// Creating a blank reports the same lack as 201.
TEST_F(ManagerMessageTest, ClassMessagesNeedARegisteredClass) {
    Descriptor().BlankClass = nullptr;
    for (std::uint32_t code : {4u, 5u, 6u}) {
        MessageBuffer msg(64);
        EXPECT_FALSE(Send(code, msg)) << code;
        EXPECT_EQ(Result, 4) << code;
    }
    MessageBuffer msg(64);
    EXPECT_FALSE(Send(2, msg));
    EXPECT_EQ(Result, 201);
    Descriptor().BlankClass = &Blanks;
}

TEST(ObjectManager, ProxiesAreFoundOrCreatedOncePerHandle) {
    tObjectManager manager;
    auto call = manager.CallFor(10);
    EXPECT_EQ(manager.CallFor(10), call);
    EXPECT_EQ(manager.Count(), 1u);
    EXPECT_EQ(manager.CallFor(0), nullptr);
    EXPECT_EQ(manager.Count(), 1u);
    EXPECT_FALSE(manager.FreeObject(11));
    EXPECT_EQ(manager.Count(), 1u);
    EXPECT_FALSE(call->IsReleased());
    EXPECT_TRUE(manager.FreeObject(10));
    EXPECT_TRUE(call->IsReleased()) << "one still holding it learns the host freed it";
    // `call` still keeps the old proxy alive, so a new one cannot land on its address and the
    // comparison is reliable.
    EXPECT_NE(manager.CallFor(10), call) << "a fresh proxy after the host freed the old one";
    std::int32_t index;
    EXPECT_EQ(manager.FindItem(0, index), nullptr);
    EXPECT_EQ(index, -1);
}

// Hosts name their calls, connections and sessions by pointers and system
// handles (aligned) or small counters: a blank's handle is none of these.
TEST(ObjectManager, BlankHandlesAreOddUpperHalfValuesNeverHeldTwice) {
    // Declared before the manager so that it outlives it: blanks freed by the manager's destructor
    // still report to this class.
    kv::testing::FakeBlankClass blanks;
    tObjectManager manager;
    const std::uint32_t first = manager.CreateBlank(blanks, 1, 0, 5, 0, nullptr, 0);
    ASSERT_TRUE(tObjectManager::IsBlankHandle(first));
    manager.CallFor(first + 2); // a host handle equal to the next id the registry would choose
    std::set<std::uint32_t> live{first};
    for (std::uint32_t reference = 2; reference < 200; ++reference) {
        const std::uint32_t handle = manager.CreateBlank(blanks, reference, 0, 5, 0, nullptr, 0);
        EXPECT_TRUE(tObjectManager::IsBlankHandle(handle)) << std::hex << handle;
        EXPECT_NE(handle, first + 2);
        EXPECT_TRUE(live.insert(handle).second) << std::hex << handle;
    }
    // A blank's handle has both its top and its lowest bit set. 0x7FFFFFFF lacks the first,
    // 0x80000000 and 0xFFFFFFFE the second.
    for (std::uint32_t value : {0u, 1u, 0x4B560001u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu})
        EXPECT_FALSE(tObjectManager::IsBlankHandle(value)) << std::hex << value;
}

// At the top of the range the handles start again from the bottom, past
// every handle still live.
TEST(ObjectManager, BlankHandlesWrapRoundPastLiveOnes) {
    kv::testing::FakeBlankClass blanks;
    // The argument is the first handle given out. Handles advance by 2 to stay odd, and past
    // 0xFFFFFFFF that would give 1, outside the range, so they restart at 0x80000001.
    tObjectManager manager(0xFFFFFFFDu);
    const std::uint32_t low = manager.CreateBlank(blanks, 1, 0, 5, 0, nullptr, 0);
    EXPECT_EQ(low, 0xFFFFFFFDu);
    EXPECT_EQ(manager.CreateBlank(blanks, 2, 0, 5, 0, nullptr, 0), 0xFFFFFFFFu);
    EXPECT_EQ(manager.CreateBlank(blanks, 3, 0, 5, 0, nullptr, 0), 0x80000001u);

    tObjectManager wrapped(0xFFFFFFFFu);
    const std::uint32_t top = wrapped.CreateBlank(blanks, 4, 0, 5, 0, nullptr, 0);
    // The proxy takes the bottom handle, so the wrap has to step over it to 0x80000003.
    wrapped.CallFor(0x80000001u);
    EXPECT_EQ(top, 0xFFFFFFFFu);
    EXPECT_EQ(wrapped.CreateBlank(blanks, 5, 0, 5, 0, nullptr, 0), 0x80000003u);
}

// Should a host handle still equal a blank's handle, the call gets a proxy
// of its own, the blank stays the first entry of the key, and each is found
// as what it is.
TEST(ObjectManager, ABlankAndAProxyUnderOneKeyStayApart) {
    kv::testing::FakeBlankClass blanks;
    tObjectManager manager;
    const std::uint32_t handle = manager.CreateBlank(blanks, 1, 0, 5, 0, nullptr, 0);
    const tInternalClass* blank = manager.FindBlank(handle).get();
    auto call = manager.CallFor(handle);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(manager.CallFor(handle), call);
    EXPECT_EQ(manager.Count(), 2u);
    std::int32_t index;
    EXPECT_EQ(manager.FindItem(handle, index)->Obj.get(), blank);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(manager.FindObject(handle).get(), blank);
    EXPECT_EQ(manager.BlankKey(blank), handle);
    EXPECT_EQ(manager.BlankKey(call.get()), 0u);

    EXPECT_TRUE(manager.FreeObject(handle)); // the first entry: the blank
    EXPECT_EQ(blanks.Log.Destroyed, 1);
    EXPECT_EQ(manager.FindBlank(handle), nullptr);
    EXPECT_EQ(manager.FindObject(handle), call);
    EXPECT_EQ(manager.FindItem(handle, index)->Kind, okCall);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(manager.FreeObject(handle));
    EXPECT_EQ(manager.Count(), 0u);
    EXPECT_FALSE(manager.FreeObject(handle));
}

TEST(ObjectManager, LockCountNeverGoesBelowZero) {
    tRMTCall call(5);
    // Lowering at zero is ignored. Were it counted, the steps below would end at 0 instead of 1.
    call.LowerLock();
    EXPECT_EQ(call.GetLockCount(), 0);
    call.RaiseLock();
    call.RaiseLock();
    call.LowerLock();
    EXPECT_EQ(call.GetLockCount(), 1);
}

TEST(ObjectManager, DestroyingItFreesInRegistrationOrder) {
    kv::testing::FakeBlankClass blanks;
    {
        tObjectManager manager;
        std::vector<std::uint32_t> handles;
        for (std::uint32_t reference = 1; reference <= 5; ++reference)
            handles.push_back(manager.CreateBlank(blanks, reference, 0, 5, 0, nullptr, 0));
        manager.FreeObject(handles[3]);
        manager.FreeObject(handles[1]);
        EXPECT_EQ(blanks.Log.DestroyedReferences, (std::vector<std::uint32_t>{4, 2}));
        std::int32_t index;
        manager.FindItem(handles[4], index);
        EXPECT_EQ(index, 2) << "the position among the entries left";
    }
    EXPECT_EQ(blanks.Log.DestroyedReferences, (std::vector<std::uint32_t>{4, 2, 1, 3, 5}));
}

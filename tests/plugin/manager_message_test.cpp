#include "message_buffer.h"
#include "plugin/descriptor.h"
#include "plugin/plugin_entry.h"
#include "plugin/rmt_proxies.h"
#include "test_blank_class.h"

#include <gtest/gtest.h>

using namespace kv::plugin;
using kv::testing::MessageBuffer;

class ManagerMessageTest : public ::testing::Test {
protected:
    kv::testing::TestBlankClass Blanks;
    kv::testing::ScopedModule Registration{&Blanks};
    std::int32_t Result = -1;

    void SetUp() override { ASSERT_TRUE(Initialize(1, nullptr, nullptr, nullptr, &Result)); }

    bool Send(std::uint32_t code, MessageBuffer& msg, std::uint32_t key = 0) {
        return ProcessMessage(key, code, msg.data(), &Result);
    }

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
    EXPECT_EQ(Blanks.Log.afterCreateLoaded, 0);

    MessageBuffer stored = CreateMessage();
    stored.putArea(25, 29, 64, "1=5\r\n");
    ASSERT_TRUE(Send(2, stored));
    EXPECT_EQ(Blanks.Log.afterCreateLoaded, 1);
    EXPECT_EQ(Blanks.Log.loadedText, "1=5\r\n");
    EXPECT_NE(stored.get<std::uint32_t>(33), handle);
    EXPECT_EQ(ObjectManager()->Count(), 2u);
}

TEST_F(ManagerMessageTest, RefusedBlanksAreAnswered201AndNeverRegistered) {
    struct Case {
        const char* what;
        std::int32_t low, high;
        bool refuseLoad, failAfterCreate;
        std::uint32_t handleAfter; // 0 refused, else left as the host sent it
    };
    const Case cases[] = {
        {"no tariff session", -1, -1, false, false, 0},
        {"data refused", 5, 0, true, false, 0},
        {"fault after registering", 5, 0, false, true, 0xDEADBEEF},
    };
    for (const Case& c : cases) {
        Blanks.RefuseLoad = c.refuseLoad;
        Blanks.FailAfterCreate = c.failAfterCreate;
        MessageBuffer msg = CreateMessage(c.low, c.high);
        EXPECT_FALSE(Send(2, msg)) << c.what;
        EXPECT_EQ(Result, 201) << c.what;
        EXPECT_EQ(msg.get<std::uint32_t>(33), c.handleAfter) << c.what;
        EXPECT_EQ(ObjectManager()->Count(), 0u) << c.what;
    }
    EXPECT_EQ(Blanks.Log.created, Blanks.Log.destroyed);
}

TEST_F(ManagerMessageTest, CreateBlankRefusesDataOutsideTheBuffer) {
    MessageBuffer msg = CreateMessage();
    msg.put<std::int32_t>(25, 100);
    msg.put<std::int32_t>(29, 64);
    EXPECT_FALSE(Send(2, msg));
    EXPECT_EQ(Result, 7);
    EXPECT_EQ(Blanks.Log.created, 0);
}

TEST_F(ManagerMessageTest, FreeObjectNeedsNoBuffer) {
    MessageBuffer msg = CreateMessage();
    ASSERT_TRUE(Send(2, msg));
    const auto handle = msg.get<std::uint32_t>(33);
    EXPECT_TRUE(ProcessMessage(handle, 1, nullptr, &Result));
    EXPECT_EQ(Result, 0);
    EXPECT_EQ(Blanks.Log.destroyed, 1);
    EXPECT_FALSE(ProcessMessage(handle, 1, nullptr, &Result));
    EXPECT_EQ(Result, 0);
}

TEST_F(ManagerMessageTest, TemplateIdsReportTheCountEvenWhenThereIsNoRoom) {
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
    claimsMore.put<std::int32_t>(9, 400);
    EXPECT_FALSE(Send(4, claimsMore));
    EXPECT_EQ(Result, 7);
    EXPECT_EQ(claimsMore.get<std::int32_t>(9), 4);

    MessageBuffer negative(64);
    negative.put<std::int32_t>(9, -4);
    EXPECT_FALSE(Send(4, negative));
    EXPECT_EQ(Result, 2);
    EXPECT_EQ(negative.get<std::int32_t>(9), 4);
    EXPECT_EQ(negative.get<std::int32_t>(13), 0);
}

TEST_F(ManagerMessageTest, MacroHelpIsCutToTheCapacity) {
    Blanks.Help = "A long help text";
    MessageBuffer msg(64);
    msg.put<std::int32_t>(13, 10);
    msg.put<std::int32_t>(17, 30);
    ASSERT_TRUE(Send(5, msg));
    EXPECT_EQ(msg.view().getText(30, 20), "A long hel");
    EXPECT_EQ(msg.get<std::int32_t>(13), 10);

    msg.put<std::int32_t>(13, 40);
    EXPECT_FALSE(Send(5, msg)); // the area would run past the buffer
    EXPECT_EQ(Result, 7);

    msg.put<std::int32_t>(13, 30);
    ASSERT_TRUE(Send(5, msg));
    EXPECT_EQ(msg.get<std::int32_t>(13), 16);
}

TEST_F(ManagerMessageTest, MacroValueNeedsAKnownBlankAndADestination) {
    MessageBuffer create = CreateMessage();
    ASSERT_TRUE(Send(2, create));
    MessageBuffer msg(96);
    msg.put<std::uint32_t>(9, 0x777);
    EXPECT_FALSE(Send(3, msg));
    EXPECT_EQ(Result, 4);
    msg.put<std::uint32_t>(9, create.get<std::uint32_t>(33));
    EXPECT_FALSE(Send(3, msg));
    EXPECT_EQ(Result, 7);
    msg.put<std::int32_t>(54, 20);
    msg.put<std::int32_t>(58, 70);
    msg.put<std::uint16_t>(71, 17);
    msg.view().copyFrom(13, "STATUS", 6); // a new blank has no status: an empty text
    EXPECT_TRUE(Send(3, msg));
    EXPECT_EQ(msg.get<std::uint8_t>(70), 1);
    EXPECT_EQ(msg.get<std::uint16_t>(71), 0);

    // A room larger than the area: as many bytes as the area holds, nothing past it.
    msg.view().fill(13, 33, 0);
    msg.view().copyFrom(13, "PAYMTYPE", 8);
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
    EXPECT_TRUE(manager.FreeObject(10));
    EXPECT_NE(manager.CallFor(10), call) << "a fresh proxy after the host freed the old one";
    std::int32_t index;
    EXPECT_EQ(manager.FindItem(0, index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST(ObjectManager, BlankHandlesNeverCollideWithRegisteredKeys) {
    kv::testing::TestBlankClass blanks;
    tObjectManager manager;
    const std::uint32_t first = manager.CreateBlank(blanks, 1, 0, 5, 0, nullptr, 0);
    ASSERT_NE(first, 0u);
    manager.CallFor(first + 1); // a host handle equal to the next id the registry would choose
    const std::uint32_t second = manager.CreateBlank(blanks, 2, 0, 5, 0, nullptr, 0);
    EXPECT_NE(second, first + 1);
    EXPECT_NE(second, 0u);
    // A host handle equal to a blank's handle names a call, never the blank.
    auto call = manager.CallFor(first);
    EXPECT_NE(std::dynamic_pointer_cast<tRMTCall>(call), nullptr);
    EXPECT_NE(manager.FindBlank(first), nullptr);
}

TEST(ObjectManager, LockCountNeverGoesBelowZero) {
    tRMTCall call(5);
    call.LowerLock();
    EXPECT_EQ(call.GetLockCount(), 0);
    call.RaiseLock();
    call.RaiseLock();
    call.LowerLock();
    EXPECT_EQ(call.GetLockCount(), 1);
}

TEST(ObjectManager, DestroyingItFreesInRegistrationOrder) {
    kv::testing::TestBlankClass blanks;
    {
        tObjectManager manager;
        manager.CreateBlank(blanks, 1, 0, 5, 0, nullptr, 0);
        manager.CreateBlank(blanks, 2, 0, 5, 0, nullptr, 0);
        manager.CreateBlank(blanks, 3, 0, 5, 0, nullptr, 0);
        EXPECT_TRUE(blanks.Log.destroyedReferences.empty());
    }
    EXPECT_EQ(blanks.Log.destroyedReferences, (std::vector<std::uint32_t>{1, 2, 3}));
}

/*
 * Tests the frame's record helpers on bare buffers, then sends messages through RouteMessage to a
 * module initialised with a fake blank class. Messages begin with a nine-byte header: the size at
 * 0, the result code at 4 and the success byte at 8. The same result code also goes to the
 * caller's result pointer, which may be null. The last test runs the opposite way, from the module
 * to the host, and watches the lock count of a session's proxy.
 */
#include "host_callback.h"
#include "message_buffer.h"
#include "module_fixture.h"
#include "plugin/frame.h"
#include "plugin/host_callout.h"
#include "plugin/rmt_proxies.h"
#include "plugin/route_message.h"

#include <gtest/gtest.h>

using namespace kv::plugin;
using kv::ByteView;
using kv::testing::AsHostCallback;
using kv::testing::MessageBuffer;

TEST(Frame, CheckSizeComparesTheSizeFieldUnsigned) {
    struct Case {
        std::uint32_t SizeField, Minimum;
        bool Ok;
        std::int32_t Result;
    };
    // Equal sizes pass and one byte less gives 7. 0xFFFFFFFF passes as the largest unsigned value;
    // compared as signed it would be -1 and fail.
    const Case cases[] = {
        {9, 9, true, 0}, {8, 9, false, 7}, {0, 9, false, 7}, {0xFFFFFFFF, 1046, true, 0}, {37, 38, false, 7},
    };
    for (const Case& c : cases) {
        MessageBuffer msg(16, c.SizeField);
        std::int32_t result = -1;
        EXPECT_EQ(CheckSize(msg.data(), c.Minimum, &result), c.Ok) << c.SizeField;
        EXPECT_EQ(result, c.Result) << c.SizeField;
    }
    std::int32_t result = -1;
    // A missing buffer has its own code, 2, apart from the 7 for a short one.
    EXPECT_FALSE(CheckSize(nullptr, 9, &result));
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(CheckSize(MessageBuffer(9).data(), 9, nullptr));
}

TEST(Frame, InitRecordZeroFillsAndStoresTheSize) {
    // The 0xAB filling makes any byte the call fails to clear show up.
    std::vector<std::uint8_t> record(20, 0xAB);
    EXPECT_EQ(InitRecord(record.data(), 20), record.data());
    EXPECT_EQ(ByteView(record.data(), 20).get<std::uint32_t>(0), 20u);
    for (std::size_t i = 4; i < 20; ++i)
        EXPECT_EQ(record[i], 0) << i;
    EXPECT_EQ(InitRecord(nullptr, 20), nullptr);
}

TEST(Frame, LocateAreaFindsOnlyAreasInsideTheMessage) {
    MessageBuffer msg(40);
    const ByteView view = msg.view();
    struct Case {
        std::int32_t Length, Offset;
        Area::Where Where;
    };
    // In a message of 40 bytes, length 20 at offset 20 ends exactly at the end and is inside,
    // while 21 is one too many. A length of zero or less, or an offset of 0, means no area. In the
    // cases with 0x7FFFFFFF offset plus length does not fit a signed 32-bit integer, and they must
    // still come out as outside.
    const Case cases[] = {
        {0, 20, Area::Where::Absent},          {5, 0, Area::Where::Absent},
        {-1, 20, Area::Where::Absent},         {5, 20, Area::Where::Inside},
        {20, 20, Area::Where::Inside},         {21, 20, Area::Where::Outside},
        {1, 40, Area::Where::Outside},         {0x7FFFFFFF, 1, Area::Where::Outside},
        {1, 0x7FFFFFFF, Area::Where::Outside},
    };
    for (const Case& c : cases) {
        msg.put<std::int32_t>(9, c.Length);
        msg.put<std::int32_t>(13, c.Offset);
        const Area area = LocateArea(view, 9, 13);
        EXPECT_EQ(area.Place, c.Where) << c.Length << "@" << c.Offset;
        if (area.Present()) {
            EXPECT_EQ(area.Bytes.size(), static_cast<std::size_t>(c.Length));
        }
    }
}

class RouteMessageTest : public ::testing::Test {
protected:
    // Declared before Registration, which takes its address, so the blank class is built first and
    // destroyed last.
    kv::testing::FakeBlankClass Blanks;
    kv::testing::ScopedModule Registration{&Blanks};

    void SetUp() override {
        std::int32_t result;
        ASSERT_TRUE(kv::plugin::Initialize(1, nullptr, nullptr, nullptr, &result));
    }
};

TEST_F(RouteMessageTest, AHeaderThatIsTooSmallIsRefusedUntouched) {
    // The buffer has 16 bytes but its size field says 8, one short of the header. The size field
    // decides, and the 0x55 shows that the result code is not written into such a message.
    MessageBuffer msg(16, 8);
    msg.put<std::int32_t>(4, 0x55);
    std::int32_t result = -1;
    EXPECT_FALSE(RouteMessage(0, 0x50002, msg.data(), &result));
    EXPECT_EQ(result, 7);
    EXPECT_EQ(msg.Result(), 0x55);
    EXPECT_EQ(msg.Success(), 0);
}

TEST_F(RouteMessageTest, UnknownCodesInEveryRangeAreAnsweredWithThree) {
    for (std::uint32_t code : {0u, 7u, 0xFFFFu, 0x10001u, 0x20003u, 0x40002u, 0x50000u, 0x50005u, 0x5FFFFu,
                               0x60000u, 0xFFFFFFFFu}) {
        MessageBuffer msg(64);
        // Success is preset to 1, so the 0 expected below must have been written by the refusal.
        msg.put<std::uint8_t>(8, 1);
        std::int32_t result = -1;
        EXPECT_FALSE(RouteMessage(0, code, msg.data(), &result)) << std::hex << code;
        EXPECT_EQ(result, 3) << std::hex << code;
        EXPECT_EQ(msg.Result(), 3) << std::hex << code;
        EXPECT_EQ(msg.Success(), 0) << std::hex << code;
    }
}

TEST_F(RouteMessageTest, MessagesWithoutABufferAndWithoutAResultPointer) {
    // A value of -1 differs from the fake's default 0, so reading it back at offset 9 shows that
    // message 6 asks the blank class.
    Blanks.TypeFlags = -1;
    std::int32_t result = -1;
    EXPECT_TRUE(RouteMessage(0, 0x50002, nullptr, &result));
    EXPECT_EQ(result, 0);
    // Message 2 needs its buffer and answers 2 without one, whereas 0x50002 succeeds with none.
    EXPECT_FALSE(RouteMessage(0, 2, nullptr, &result));
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(RouteMessage(0, 0x50002, nullptr, nullptr));
    // 13 bytes are the nine of the header and a four-byte answer.
    MessageBuffer msg(13);
    EXPECT_TRUE(RouteMessage(0, 6, msg.data(), nullptr));
    EXPECT_EQ(msg.get<std::int32_t>(9), -1);
}

TEST_F(RouteMessageTest, AnUnknownBlankHandleIsAnsweredWithFour) {
    MessageBuffer msg(64);
    std::int32_t result = -1;
    // No blank has been created, so neither an arbitrary handle nor 0 is found. The 4 tells this
    // apart from the 3 for an unknown code.
    EXPECT_FALSE(RouteMessage(0x12345, 0x30001, msg.data(), &result));
    EXPECT_EQ(result, 4);
    EXPECT_FALSE(RouteMessage(0, 0x30001, msg.data(), &result));
    EXPECT_EQ(result, 4);
}

TEST_F(RouteMessageTest, AHostRequestCountsItselfOnTheProxyItIsAbout) {
    // Static, because a lambda that captures nothing can still write to it, and a capturing one
    // would not convert to a plain function pointer. It is reset below so that a callback that
    // never runs leaves -1.
    static std::int32_t lockDuringRequest;
    lockDuringRequest = -1;
    const auto call = ObjectManager()->CallFor(77);
    Descriptor().HostCallback = AsHostCallback(
        [](std::int32_t, std::uint32_t key, std::uint32_t, void*, std::int32_t*) -> std::int32_t {
            // The count is read while the request is under way. It must be 1 here and back at 0
            // once HostRequest has returned.
            lockDuringRequest = ObjectManager()->FindObject(key)->GetLockCount();
            return 1;
        });
    std::int32_t result = -1;
    EXPECT_TRUE(kv::plugin::HostRequest(77, 0x20003, nullptr, &result));
    EXPECT_EQ(lockDuringRequest, 1);
    EXPECT_EQ(call->GetLockCount(), 0);
    // With no callback set, the request fails with 10.
    Descriptor().HostCallback = nullptr;
    EXPECT_FALSE(kv::plugin::HostRequest(77, 0x20003, nullptr, &result));
    EXPECT_EQ(result, 10);
}

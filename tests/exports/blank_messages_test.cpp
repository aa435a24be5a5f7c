// Blank messages through the built module's exports, with the host simulator
// answering the module's requests as a host would.
#include "host/host_simulator.h"
#include "module_loader.h"
#include "plugin/message_buffer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using kv::host::HostSimulator;
using kv::testing::LoadedModule;

namespace {

constexpr std::uint32_t kHostRef = 0x9001;
constexpr std::uint32_t kCall = 0x9101;

// A message with the exact bytes of an area as a test compares them.
class Buffer : public kv::testing::MessageBuffer {
public:
    using MessageBuffer::MessageBuffer;
    std::string Text(std::size_t offset, std::size_t length) const {
        return {reinterpret_cast<const char*>(bytes().data()) + offset, length};
    }
};

class BlankMessagesExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Module.Complete()) << "the built module could not be loaded";
        Host.GetOffice().Blanks[kHostRef].Calls['A'] = kCall;
        Host.GetOffice().Calls[kCall];
        ASSERT_EQ(Module.Initialize(0x10, nullptr, nullptr, &HostSimulator::Callback, nullptr) & 0xFF, 1);
        Initialized = true;
    }
    void TearDown() override {
        if (Initialized) {
            EXPECT_EQ(Module.Finalize(nullptr) & 0xFF, 1);
        }
    }

    // Manager message 2, as the host creates a new order.
    std::uint32_t CreateBlank() {
        Buffer create(37);
        create.put<std::uint32_t>(9, kHostRef);
        create.put<std::int32_t>(17, 3);
        EXPECT_EQ(Process(0, 2, create), 1);
        return create.get<std::uint32_t>(33);
    }

    // The exported flag; the header must agree with the result pointer.
    std::int32_t Process(std::uint32_t key, std::uint32_t code, Buffer& buffer) {
        Result = -1;
        const std::int32_t flag = Module.ProcessMessage(key, code, buffer.data(), &Result) & 0xFF;
        EXPECT_EQ(buffer.Result(), Result);
        EXPECT_EQ(buffer.Success(), flag);
        return flag;
    }

    HostSimulator Host;
    LoadedModule Module = LoadedModule::Load();
    bool Initialized = false;
    std::int32_t Result = -1;
};

TEST_F(BlankMessagesExportTest, MessagesReachTheBlankTheHandleNames) {
    const std::uint32_t handle = CreateBlank();
    ASSERT_NE(handle, 0u);

    Buffer tag3(13);
    EXPECT_EQ(Process(handle, 0x30041, tag3), 1);
    EXPECT_EQ(tag3.get<std::int32_t>(9), -2);

    // A property written is not a success, but it is read back.
    Buffer write(30);
    write.put<std::int32_t>(9, 8);
    write.put<std::int32_t>(17, 21);
    write.put<std::int32_t>(21, 1234);
    EXPECT_EQ(Process(handle, 0x30003, write), 0);
    EXPECT_EQ(Result, 6);
    Buffer read(30);
    read.put<std::int32_t>(9, 8);
    read.put<std::int32_t>(13, 4);
    read.put<std::int32_t>(17, 25);
    EXPECT_EQ(Process(handle, 0x30002, read), 1);
    EXPECT_EQ(read.get<std::int32_t>(25), 1234);

    Buffer unknown(13);
    EXPECT_EQ(Process(handle, 0x30004, unknown), 0);
    EXPECT_EQ(Result, 3);
    Buffer small(13);
    small.put<std::uint32_t>(0, 12);
    EXPECT_EQ(Process(handle, 0x30041, small), 0);
    EXPECT_EQ(Result, 7);
    Buffer stranger(13);
    EXPECT_EQ(Process(handle + 1, 0x30041, stranger), 0);
    EXPECT_EQ(Result, 4);
    Buffer noBlank(13);
    EXPECT_EQ(Process(0, 0x30029, noBlank), 0);
    EXPECT_EQ(Result, 4);
}

// A host that numbers its calls from the very value the module once gave its
// first blank attaches such a call and later frees it: only the call goes.
TEST_F(BlankMessagesExportTest, FreeingTheHostsCallNeverFreesABlank) {
    constexpr std::uint32_t kCountedCall = 0x4B560001;
    Host.GetOffice().Calls[kCountedCall];
    const std::uint32_t handle = CreateBlank();
    ASSERT_NE(handle, 0u);
    EXPECT_NE(handle, kCountedCall);
    EXPECT_EQ(handle & 0x80000001u, 0x80000001u) << "no aligned pointer and no low value";

    Buffer attach(13);
    attach.put<std::uint32_t>(9, kCountedCall);
    EXPECT_EQ(Process(handle, 0x30018, attach), 1);
    std::int32_t result = -1;
    EXPECT_EQ(Module.ProcessMessage(kCountedCall, 1, nullptr, &result) & 0xFF, 1);
    EXPECT_EQ(Module.ProcessMessage(kCountedCall, 1, nullptr, &result) & 0xFF, 0) << "the call went";

    Buffer status(25);
    status.put<std::int32_t>(9, 14);
    status.put<std::int32_t>(13, 4);
    status.put<std::int32_t>(17, 21);
    EXPECT_EQ(Process(handle, 0x30002, status), 1) << "the blank is still there";
    EXPECT_EQ(status.get<std::int32_t>(21), 2) << "a new order, in service";
    EXPECT_EQ(Module.ProcessMessage(handle, 1, nullptr, &result) & 0xFF, 1);
}

// The host learns the length of the stored text first, then asks with room
// for it.
TEST_F(BlankMessagesExportTest, SavedTextIsAskedForWithTheRoomItNeeds) {
    const std::uint32_t handle = CreateBlank();
    Buffer probe(14);
    const std::int32_t fitted = Process(handle, 0x30001, probe);
    EXPECT_EQ(Result, 0);
    const auto length = probe.get<std::int32_t>(9);
    ASSERT_GT(length, 0); // a new order has keys with defaults
    EXPECT_EQ(fitted, 0);

    Buffer save(13 + static_cast<std::uint32_t>(length) + 1);
    save.put<std::int32_t>(9, length);
    save.put<std::uint8_t>(13 + static_cast<std::size_t>(length), 0xEE);
    EXPECT_EQ(Process(handle, 0x30001, save), 1);
    EXPECT_EQ(save.get<std::int32_t>(9), length);
    EXPECT_NE(save.Text(13, static_cast<std::size_t>(length)).find("\r\n14=-1\r\n"), std::string::npos);
    EXPECT_EQ(save.get<std::uint8_t>(13 + static_cast<std::size_t>(length)), 0xEE); // no terminator

    // Room the buffer does not have is refused.
    Buffer lying(20);
    lying.put<std::int32_t>(9, 100);
    EXPECT_EQ(Process(handle, 0x30001, lying), 0);
    EXPECT_EQ(Result, 7);
}

// The host frees the blank while answering a request the blank made during
// one of the host's own messages to it.
TEST_F(BlankMessagesExportTest, HostFreesTheBlankFromInsideItsOwnRequest) {
    const std::uint32_t handle = CreateBlank();
    ASSERT_NE(handle, 0u);
    std::int32_t freeFlag = -1;
    Host.SetHook([&](kv::host::HookContext&) {
        if (freeFlag >= 0) return;
        std::int32_t result = -1;
        freeFlag = Module.ProcessMessage(handle, 1, nullptr, &result) & 0xFF;
    });
    Buffer hasCall(13);
    hasCall.put<std::uint8_t>(9, 'A');
    Process(handle, 0x30011, hasCall);
    Host.ResetBehaviour();
    EXPECT_EQ(freeFlag, 1);
    EXPECT_EQ(Result, 0);

    Buffer after(13);
    EXPECT_EQ(Process(handle, 0x30041, after), 0);
    EXPECT_EQ(Result, 4);
}

} // namespace

#include "message_buffer.h"
#include "module_fixture.h"
#include "plugin/descriptor.h"
#include "plugin/headless_form.h"
#include "plugin/plugin_entry.h"

#include <gtest/gtest.h>

using namespace kv::plugin;
using kv::testing::MessageBuffer;

class WindowMessageTest : public ::testing::Test {
protected:
    // Declared before Registration, which takes its address, so it is constructed first and
    // destroyed last.
    kv::testing::FakeBlankClass Blanks;
    kv::testing::ScopedModule Registration{&Blanks};
    std::int32_t Result = -1;

    void SetUp() override { ASSERT_TRUE(Initialize(1, nullptr, nullptr, nullptr, &Result)); }

    // The cast is unchecked: the form must exist and be headless, so this cannot be called once
    // Form has been reset.
    tHeadlessForm& Form() { return static_cast<tHeadlessForm&>(*Descriptor().Form); }
    bool Send(std::uint32_t code, MessageBuffer& msg) { return ProcessMessage(0, code, msg.data(), &Result); }
};

TEST_F(WindowMessageTest, ShowFormWithAndWithoutAStoredText) {
    MessageBuffer empty(21);
    ASSERT_TRUE(Send(0x50001, empty));
    EXPECT_EQ(Result, 0);
    EXPECT_TRUE(Form().Visible());
    EXPECT_EQ(Form().ShownText(), "");
    EXPECT_EQ(empty.get<std::uint32_t>(9), tHeadlessForm::kWindowHandle);

    MessageBuffer stored(64);
    stored.PutArea(13, 17, 30, std::string("2=20261214\0junk", 15));
    ASSERT_TRUE(Send(0x50001, stored));
    EXPECT_EQ(Form().ShownText(), "2=20261214");

    EXPECT_TRUE(ProcessMessage(0, 0x50002, nullptr, &Result));
    EXPECT_FALSE(Form().Visible());
}

TEST_F(WindowMessageTest, ShowFormRefusesSmallBuffersAndAreasOutside) {
    // A size of 20 is one short of the 21 that the show message accepts.
    MessageBuffer small(32, 20);
    EXPECT_FALSE(Send(0x50001, small));
    EXPECT_EQ(Result, 7);
    MessageBuffer outside(32);
    // The area's two numbers, 10 and 30, add up to 40 and so lead out of the 32-byte message.
    outside.put<std::int32_t>(13, 10);
    outside.put<std::int32_t>(17, 30);
    EXPECT_FALSE(Send(0x50001, outside));
    EXPECT_EQ(Result, 7);
    EXPECT_FALSE(Form().Visible());
}

TEST_F(WindowMessageTest, FormOriginIsThePointInsideTheMainPanel) {
    MessageBuffer msg(17);
    ASSERT_TRUE(Send(0x50003, msg));
    EXPECT_EQ(msg.get<std::int32_t>(9), 3);
    EXPECT_EQ(msg.get<std::int32_t>(13), 3);
}

TEST_F(WindowMessageTest, DescribeBlankStoresAtMost1024Characters) {
    Blanks.Description = std::string(2000, 'x');
    MessageBuffer msg(1046);
    msg.put<std::uint8_t>(1033, 0xEE);
    ASSERT_TRUE(Send(0x50004, msg));
    EXPECT_EQ(msg.view().getText(9, 1025), std::string(1024, 'x'));
    EXPECT_EQ(msg.get<std::uint8_t>(1033), 0);

    Blanks.Description.clear();
    MessageBuffer data(1100);
    data.PutArea(1038, 1042, 1050, "1=7");
    ASSERT_TRUE(Send(0x50004, data));
    EXPECT_EQ(data.view().getText(9, 1025), "1=7");

    Blanks.FailDescribe = true;
    EXPECT_FALSE(Send(0x50004, data));
    EXPECT_EQ(Result, 1);
}

TEST_F(WindowMessageTest, WithoutAFormShowingFailsWith101AndHidingWith102) {
    Descriptor().Form.reset();
    MessageBuffer msg(21);
    EXPECT_FALSE(Send(0x50001, msg));
    EXPECT_EQ(Result, 101);
    EXPECT_FALSE(ProcessMessage(0, 0x50002, nullptr, &Result));
    EXPECT_EQ(Result, 102);
}

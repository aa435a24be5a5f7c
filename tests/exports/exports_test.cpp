// The built module driven through its exports, as a host loads it.
#include "module_loader.h"
#include "plugin/message_buffer.h"
#include "rtl/cp1251.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using kv::testing::LoadedModule;
using namespace kv::literals;

using kv::testing::MessageBuffer;

namespace {

class ExportsTest : public ::testing::Test {
protected:
    LoadedModule Module = LoadedModule::Load();

    // A fatal failure here makes gtest skip the test body, so the tests call the three pointers
    // without checking them for null.
    void SetUp() override { ASSERT_TRUE(Module.Complete()) << "the built module could not be loaded"; }
};

} // namespace

TEST_F(ExportsTest, ModuleLoadsAndExportsItsThreeEntryPoints) {
    // Complete() in SetUp has already proved the three exports; what is left to show is that a
    // name the module lacks resolves to null.
    EXPECT_EQ(Module.Library->symbol("PT_Missing"), nullptr);
}

TEST_F(ExportsTest, InitializeAnswersPaymentTypeTenAndItsName) {
    // The result starts at -1, so the 0 expected below shows that the call wrote it.
    std::int32_t type = 0, result = -1;
    const char* name = nullptr;
    ASSERT_EQ(Module.Initialize(0x10, &type, &name, nullptr, &result) & 0xFF, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(type, 10);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string_view(name), "Спр.Кредит"_w);
    EXPECT_EQ(Module.Finalize(&result) & 0xFF, 1);
    EXPECT_EQ(result, 0);
}

TEST_F(ExportsTest, MessagesRoundTripThroughTheExports) {
    std::int32_t result = -1;
    ASSERT_EQ(Module.Initialize(0x10, nullptr, nullptr, nullptr, nullptr) & 0xFF, 1);

    MessageBuffer ids(32);
    // The field at 9 is both read and written: 8 goes in and 4 comes back, so an untouched record
    // would fail.
    ids.put<std::int32_t>(9, 8);
    EXPECT_EQ(Module.ProcessMessage(0, 4, ids.data(), &result) & 0xFF, 1);
    EXPECT_EQ(ids.get<std::int32_t>(13), 2000);
    EXPECT_EQ(ids.get<std::int32_t>(9), 4);
    EXPECT_EQ(ids.get<std::uint8_t>(8), 1);

    MessageBuffer create(37);
    create.put<std::uint32_t>(9, 1000);
    create.put<std::int32_t>(17, 3);
    ASSERT_EQ(Module.ProcessMessage(0, 2, create.data(), &result) & 0xFF, 1);
    const auto handle = create.get<std::uint32_t>(33);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(Module.ProcessMessage(handle, 1, nullptr, &result) & 0xFF, 1);
    // The first message 1 used up the handle; repeating it must answer 0.
    EXPECT_EQ(Module.ProcessMessage(handle, 1, nullptr, &result) & 0xFF, 0);

    // Eight bytes end before the field at 9 that message 4 uses, so the answer is 0 with result 7.
    MessageBuffer tooSmall(8);
    EXPECT_EQ(Module.ProcessMessage(0, 4, tooSmall.data(), &result) & 0xFF, 0);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(Module.ProcessMessage(0, 0x20003, nullptr, nullptr) & 0xFF, 0);

    EXPECT_EQ(Module.Finalize(nullptr) & 0xFF, 1);
}

// A host may unload its modules and load them again at will. The module
// draws in each session (the form shown with a stored text draws its pages),
// and what it drew with must still be there in the next one.
TEST(ExportsReload, TheModuleDrawsInEverySessionOfRepeatedLoads) {
    for (int session = 0; session < 4; ++session) {
        SCOPED_TRACE(session);
        // Local to the loop body, so its Library is destroyed before the next pass loads the
        // module again.
        LoadedModule module = LoadedModule::Load();
        ASSERT_TRUE(module.Complete());
        std::int32_t result = -1;
        ASSERT_EQ(module.Initialize(0, nullptr, nullptr, nullptr, &result) & 0xFF, 1);
        const std::string text = "0=0\r\n1=12345\r\n";
        MessageBuffer show(21 + text.size());
        // The text is 14 bytes (5 for the first line, 9 for the second) and starts at 21, so the
        // record is 35 bytes long.
        show.PutArea(13, 17, 21, text);
        EXPECT_EQ(module.ProcessMessage(0, 0x50001, show.data(), &result) & 0xFF, 1);
        EXPECT_NE(show.get<std::uint32_t>(9), 0U) << "the form's window";
        EXPECT_EQ(module.ProcessMessage(0, 0x50002, nullptr, &result) & 0xFF, 1);
        ASSERT_EQ(module.Finalize(&result) & 0xFF, 1);
    }
}

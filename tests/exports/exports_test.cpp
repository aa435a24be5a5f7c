// The built module driven through its exports, as a host loads it.
#include "module_loader.h"
#include "rtl/cp1251.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using kv::testing::LoadedModule;
using namespace kv::literals;

namespace {

std::vector<std::uint8_t> Message(std::uint32_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    std::memcpy(bytes.data(), &size, 4);
    return bytes;
}

template <typename T>
T Get(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <typename T>
void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

class ExportsTest : public ::testing::Test {
protected:
    LoadedModule Module = LoadedModule::load();

    void SetUp() override { ASSERT_TRUE(Module.complete()) << "the built module could not be loaded"; }
};

} // namespace

TEST_F(ExportsTest, ModuleLoadsAndExportsItsThreeEntryPoints) {
    EXPECT_EQ(Module.library->symbol("PT_Missing"), nullptr);
}

TEST_F(ExportsTest, InitializeAnswersPaymentTypeTenAndItsName) {
    std::int32_t type = 0, result = -1;
    const char* name = nullptr;
    ASSERT_EQ(Module.initialize(0x10, &type, &name, nullptr, &result) & 0xFF, 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(type, 10);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string_view(name), "Спр.Кредит"_w);
    EXPECT_EQ(Module.finalize(&result) & 0xFF, 1);
    EXPECT_EQ(result, 0);
}

TEST_F(ExportsTest, MessagesRoundTripThroughTheExports) {
    std::int32_t result = -1;
    ASSERT_EQ(Module.initialize(0x10, nullptr, nullptr, nullptr, nullptr) & 0xFF, 1);

    auto ids = Message(32);
    Put<std::int32_t>(ids, 9, 8);
    EXPECT_EQ(Module.processMessage(0, 4, ids.data(), &result) & 0xFF, 1);
    EXPECT_EQ(Get<std::int32_t>(ids, 13), 2000);
    EXPECT_EQ(Get<std::int32_t>(ids, 9), 4);
    EXPECT_EQ(Get<std::uint8_t>(ids, 8), 1);

    auto create = Message(37);
    Put<std::uint32_t>(create, 9, 1000);
    Put<std::int32_t>(create, 17, 3);
    ASSERT_EQ(Module.processMessage(0, 2, create.data(), &result) & 0xFF, 1);
    const auto handle = Get<std::uint32_t>(create, 33);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(Module.processMessage(handle, 1, nullptr, &result) & 0xFF, 1);
    EXPECT_EQ(Module.processMessage(handle, 1, nullptr, &result) & 0xFF, 0);

    auto tooSmall = Message(8);
    EXPECT_EQ(Module.processMessage(0, 4, tooSmall.data(), &result) & 0xFF, 0);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(Module.processMessage(0, 0x20003, nullptr, nullptr) & 0xFF, 0);

    EXPECT_EQ(Module.finalize(nullptr) & 0xFF, 1);
}

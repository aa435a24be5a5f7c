// The module's registered class through the entry functions, as the host
// meets it.
#include "credit/credit_enquiry_blank.h"
#include "plugin/create_blank_message.h"
#include "plugin/descriptor.h"
#include "plugin/host_callback.h"
#include "plugin/module_fixture.h"
#include "plugin/plugin_entry.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>

using namespace kv::plugin;
using kv::testing::AsHostCallback;
using kv::testing::CreateBlankThroughEntry;
using kv::testing::ScopedModule;

TEST(CreditEntry, InitializeAnswersTheCreditEnquiryType) {
    ScopedModule registration(&kv::credit::tCreditSpravkaMTFClass::Class());
    std::int32_t type = 0, result = -1;
    const char* name = nullptr;
    ASSERT_TRUE(Initialize(0x1234, &type, &name, nullptr, &result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(type, 10);
    using namespace kv::literals;
    EXPECT_EQ(std::string_view(name), "Спр.Кредит"_w);
    EXPECT_EQ(ApplicationOwnerHandle(), 0x1234u);
    ASSERT_NE(Descriptor().Form, nullptr);
    EXPECT_FALSE(Descriptor().Form->Visible());
    EXPECT_TRUE(Finalize(&result));
    EXPECT_EQ(ApplicationOwnerHandle(), 0u);
    EXPECT_EQ(Descriptor().Form, nullptr);
}

TEST(CreditEntry, AHostThatStopsTheModuleWhileABlankIsMadeCausesNoHarm) {
    ScopedModule registration(&kv::credit::tCreditSpravkaMTFClass::Class());
    static bool stopped;
    stopped = false;
    const tHostCallback stopping =
        AsHostCallback([](int32_t, uint32_t, uint32_t, void*, int32_t*) -> int32_t {
            if (!stopped) {
                stopped = true;
                std::int32_t ignored;
                Finalize(&ignored);
            }
            return 0;
        });
    std::int32_t result = -1;
    ASSERT_TRUE(Initialize(1, nullptr, nullptr, stopping, &result));
    CreateBlankThroughEntry(5); // the new blank asks the host for its operator
    EXPECT_TRUE(stopped);
    EXPECT_EQ(ObjectManager(), nullptr);
    EXPECT_EQ(Descriptor().HostCallback, nullptr);
}

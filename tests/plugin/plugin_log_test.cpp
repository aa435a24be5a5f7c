// What the frame writes to the module log: a failed start and the objects the
// host left behind.
#include "log/log_test_support.h"
#include "log/module_log.h"
#include "module_fixture.h"
#include "platform/clock.h"
#include "plugin/descriptor.h"
#include "plugin/plugin_entry.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>

using namespace kv::literals;
using kv::log::testing::At;
using kv::log::testing::ContentOf;
using kv::log::testing::TempFolder;
using namespace kv::plugin;

namespace {

// The exception leaves Create during Initialize, and its text must turn up in the log line.
class FailingForms : public tFormClass {
public:
    std::unique_ptr<tPluginForm> Create() const override { throw std::runtime_error("no window"); }
};

// Starts a log in a temporary folder under a fixed clock, so paths and line times are known in
// full: 9:30 on 15 December 2026 gives the folder 2026_12_15, a file name beginning with 09 and
// lines beginning with 09:30:00.000. The clock is a member, so it is already fixed when SetUp
// starts the log.
class PluginLogTest : public ::testing::Test {
protected:
    TempFolder Host;
    kv::platform::ScopedClockOverride Clock{At(2026, 12, 15, 9, 30, 0, 0)};
    kv::testing::FakeBlankClass Blanks;

    void SetUp() override { kv::log::StartLog(Host.Path("host.exe"), "/opt/module/pt_Kolvane.so"); }
    void TearDown() override { kv::log::StopLog(); }

    std::string Log() const { return ContentOf(Host.Path("Logs/2026_12_15/09_pt_Kolvane.so.log")); }
};

} // namespace

TEST_F(PluginLogTest, AFailedStartIsAnsweredOneAndLogged) {
    const FailingForms forms;
    kv::testing::ScopedModule registration(&Blanks, &forms);
    std::int32_t result = -1;
    EXPECT_FALSE(Initialize(1, nullptr, nullptr, nullptr, &result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Log(), "09:30:00.000 PT_Initialize -> FAIL Message:no window\r\n");
}

TEST_F(PluginLogTest, FinalizeCountsTheObjectsTheHostLeftBehind) {
    {
        // The block ends the registration before the log is read, so a line written by its
        // destructor would show up too.
        kv::testing::ScopedModule registration(&Blanks);
        std::int32_t result = -1;
        ASSERT_TRUE(Initialize(1, nullptr, nullptr, nullptr, &result));
        for (std::uint32_t reference : {1u, 2u, 3u})
            ObjectManager()->CreateBlank(Blanks, reference, 0, 5, 0, nullptr, 0);
        EXPECT_TRUE(Finalize(&result));
    }
    EXPECT_EQ(Blanks.Log.Destroyed, 3);
    // The whole file is compared: one line with the count, not a line for each blank.
    EXPECT_EQ(Log(), std::string("09:30:00.000 ") + std::string("Зависших объектов: 3"_w) + "\r\n");
}

TEST_F(PluginLogTest, AFinalizeWithNothingLeftWritesNothing) {
    {
        kv::testing::ScopedModule registration(&Blanks);
        std::int32_t result = -1;
        ASSERT_TRUE(Initialize(1, nullptr, nullptr, nullptr, &result));
        EXPECT_TRUE(Finalize(&result));
    }
    // ContentOf gives this text when there is no file, so the log was not even created.
    EXPECT_EQ(Log(), "<missing>");
}

#include "log/module_log.h"
#include "log_test_support.h"
#include "platform/clock.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kv::log {
namespace {

using testing::At;
using testing::ContentOf;
using testing::kSeparator;
using testing::TempFolder;

// Only the part after the last backslash shows up in the log's name, on POSIX too, where a
// backslash is no separator.
constexpr const char* kModulePath = "C:\\Modules\\pt_Kolvane.dll";

// The host program lives in a temporary folder; the module log is stopped
// before and after, whatever another test left running.
class ModuleLog : public ::testing::Test {
protected:
    void SetUp() override { StopLog(); }
    // Runs before the members are destroyed, so the log is stopped while its folder and the set
    // clock still exist.
    void TearDown() override { StopLog(); }

    std::string HostPath() const { return FHost.Path("host.exe"); }
    std::string LogFile(std::string_view day, std::string_view hour) const {
        return FHost.Path("Logs") + kSeparator + std::string(day) + kSeparator + std::string(hour) +
               "_pt_Kolvane.dll.log";
    }

    TempFolder FHost;
    platform::ScopedClockOverride FClock{At(2024, 3, 5, 16, 5, 0, 0)};
};

TEST_F(ModuleLog, LinesGoToAFolderPerDayAndAFilePerHourBesideTheHost) {
    StartLog(HostPath(), kModulePath);
    EXPECT_TRUE(LogWrite("PT_Initialize -> FAIL Message:boom"));
    EXPECT_EQ(ContentOf(LogFile("2024_03_05", "16")), "16:05:00.000 PT_Initialize -> FAIL Message:boom\r\n");
}

TEST_F(ModuleLog, TheLastMillisecondOfADayAndTheFirstOfTheNextGoToDifferentDays) {
    StartLog(HostPath(), kModulePath);
    FClock.set(At(2024, 3, 5, 23, 59, 59, 999));
    EXPECT_TRUE(LogWrite("before"));
    FClock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(LogWrite("after"));
    EXPECT_EQ(ContentOf(LogFile("2024_03_05", "23")), "23:59:59.999 before\r\n");
    EXPECT_EQ(ContentOf(LogFile("2024_03_06", "00")), "00:00:00.000 after\r\n");
}

TEST_F(ModuleLog, WithoutALogLinesAnswerFalse) {
    EXPECT_FALSE(LogWrite("never started"));
    // A module path without a file name starts no log.
    StartLog(HostPath(), "C:\\Modules\\");
    EXPECT_FALSE(LogWrite("no module name"));
    StartLog(HostPath(), kModulePath);
    EXPECT_TRUE(LogWrite("running"));
    StopLog();
    EXPECT_FALSE(LogWrite("stopped"));
    EXPECT_EQ(ContentOf(LogFile("2024_03_05", "16")), "16:05:00.000 running\r\n");
}

TEST_F(ModuleLog, ASecondStartWhileRunningChangesNothing) {
    // The other host gets its own place inside the temporary folder.
    const std::string otherHostPath = FHost.Path("other") + kSeparator + "host.exe";
    std::filesystem::create_directory(FHost.Path("other"));
    StartLog(HostPath(), kModulePath);
    StartLog(otherHostPath, "D:\\elsewhere.dll");
    EXPECT_TRUE(LogWrite("first host"));
    EXPECT_EQ(ContentOf(LogFile("2024_03_05", "16")), "16:05:00.000 first host\r\n");
    EXPECT_FALSE(std::filesystem::exists(FHost.Path("other") + kSeparator + "Logs"));
}

#ifndef _WIN32
// Only POSIX allows quotes in a folder name; letters and percent signs of the
// folder must not act as date-time fields or format specifiers either.
TEST_F(ModuleLog, TheHostFolderIsTakenLiterallyWhateverItHolds) {
    const std::string folder = FHost.Path("a\"HH\"'MM'%s yyyy") + kSeparator;
    std::filesystem::create_directory(folder);
    StartLog(folder + "host", "/lib/pt_Kolvane.so");
    EXPECT_TRUE(LogWrite("quoted"));
    EXPECT_EQ(ContentOf(folder + "Logs/2024_03_05/16_pt_Kolvane.so.log"), "16:05:00.000 quoted\r\n");
}
#endif

// Lengths vary so that a torn or mixed line shows as a wrong tail.
std::string LineText(int thread, int index) {
    const auto size = static_cast<std::size_t>(1 + (thread * 131 + index * 17) % 900);
    return std::to_string(thread) + " " + std::to_string(index) + " " +
           std::string(size, static_cast<char>('a' + thread));
}

TEST_F(ModuleLog, LinesFromSeveralThreadsNeverInterleave) {
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 300;
    StartLog(HostPath(), kModulePath);
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t, &failures] {
            for (int i = 0; i < kLinesEach; ++i) {
                if (!LogWrite(LineText(t, i))) ++failures;
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(failures, 0);

    const std::string content = ContentOf(LogFile("2024_03_05", "16"));
    std::set<std::pair<int, int>> seen;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "a line without its break";
        const std::string line = content.substr(start, end - start);
        start = end + 2;
        std::istringstream fields(line);
        std::string time;
        int t = -1, i = -1;
        fields >> time >> t >> i;
        ASSERT_TRUE(t >= 0 && t < kThreads && i >= 0 && i < kLinesEach) << line;
        ASSERT_EQ(line, "16:05:00.000 " + LineText(t, i));
        ASSERT_TRUE(seen.insert({t, i}).second) << "twice: " << line;
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLinesEach));
}

} // namespace
} // namespace kv::log

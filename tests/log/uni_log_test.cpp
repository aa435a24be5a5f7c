// The log-server client: a stand-in library (tests/log/client) is copied into
// a temporary host folder under the client's real file name, where the log
// looks for it after the system's search rules, and records what it is asked.
#include "log/module_log.h"
#include "log/uni_log.h"
#include "log_test_support.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "rtl/cp1251.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kv::log {
namespace {

using namespace kv::literals;
using testing::At;
using testing::ContentOf;
using testing::kSeparator;
using testing::TempFolder;

#if defined(KV_TEST_LOG_CLIENT) && defined(KV_TEST_LOG_CLIENT_INCOMPLETE)
// Both definitions are needed: if either is absent, both paths become null, the tests still
// compile and SetUp skips them.
constexpr const char* kClient = KV_TEST_LOG_CLIENT;
constexpr const char* kIncompleteClient = KV_TEST_LOG_CLIENT_INCOMPLETE;
#else
constexpr const char* kClient = nullptr;
constexpr const char* kIncompleteClient = nullptr;
#endif

// Only the last part matters here: "pt_Kolvane.dll" is the key looked up in the settings, the
// module name sent to the client and a part of the log file's name.
constexpr const char* kModulePath = "C:\\Modules\\pt_Kolvane.dll";

class LogClient : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once and the test body does not run, so the tests may use
        // kClient without a null check.
        if (!kClient) GTEST_SKIP() << "built without the stand-in log-server client";
        StopLog();
    }
    // Runs before the members are destroyed, so the log is stopped while the host folder and the
    // fixed clock still exist.
    void TearDown() override { StopLog(); }

    void InstallClient(const char* built) const {
        std::filesystem::copy_file(built, FHost.Path(kLogClientLibrary));
    }
    void WriteSettings(std::string_view ini) const { FHost.Write("host.ini", ini); }
    void Start() const { StartLog(FHost.Path("host.exe"), kModulePath); }

    // What the stand-in recorded, one call per line; empty when it was never loaded.
    std::vector<std::string> Record() const {
        const std::optional<std::string> text = platform::readFile(FHost.Path("log_client_record.txt"));
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (text && start < text->size()) {
            const std::size_t end = text->find('\n', start);
            lines.push_back(text->substr(start, end - start));
            start = end == std::string::npos ? text->size() : end + 1;
        }
        return lines;
    }

    std::string LogFile() const {
        return FHost.Path("Logs") + kSeparator + "2024_03_05" + kSeparator + "16_pt_Kolvane.dll.log";
    }
    bool LogsExist() const { return std::filesystem::exists(FHost.Path("Logs")); }

    // The date-time as the stand-in prints it ("%.17g" gives it back exactly).
    static std::string Printed(double dateTime) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", dateTime);
        return text;
    }

    TempFolder FHost;
    const double FNow = At(2024, 3, 5, 16, 5, 0, 0);
    platform::ScopedClockOverride FClock{FNow};
};

TEST_F(LogClient, WithoutALogServerInTheSettingsTheClientIsNeverLoaded) {
    InstallClient(kClient);
    for (const char* ini : {"", "[Other]\r\npt_Kolvane.dll=send=1\r\n", "[Debug]\r\nother.dll=send=1\r\n",
                            "[Debug]\r\npt_Kolvane.dll=\r\n"}) {
        SCOPED_TRACE(ini);
        if (*ini) WriteSettings(ini);
        Start();
        EXPECT_TRUE(LogWrite("files only"));
        StopLog();
        EXPECT_TRUE(Record().empty());
    }
    std::string fourLines;
    for (int i = 0; i < 4; ++i)
        fourLines += "16:05:00.000 files only\r\n";
    EXPECT_EQ(ContentOf(LogFile()), fourLines);
}

TEST_F(LogClient, AClientThatTakesTheLinesLeavesNoFileAtAll) {
    InstallClient(kClient);
    WriteSettings("[debug]\r\nPT_KOLVANE.DLL = server=log1;send=1\r\n");
    Start();
    const std::string line = std::string("Зависших объектов: 3"_w);
    EXPECT_TRUE(LogWrite(line));
    EXPECT_FALSE(LogsExist());
    StopLog();
    const std::vector<std::string> expected{"load", "init|server=log1;send=1|500",
                                            "send|" + Printed(FNow) + "|host.exe|pt_Kolvane.dll||" + line,
                                            "done", "unload"};
    EXPECT_EQ(Record(), expected);
}

// A client that calls the module back while it takes a line, writing a line
// of its own and stopping the log, finds no lock held: the line it was given
// returns, and the log goes (the client finalized) once that line is done.
void WriteAndStopFromTheClient(const char* /*text*/) {
    LogWrite("from the client");
    StopLog();
}

TEST_F(LogClient, AClientMayCallTheLogBackWhileItTakesALine) {
    InstallClient(kClient);
    WriteSettings("[debug]\r\nPT_KOLVANE.DLL = send=1\r\n");
    Start();
    const auto client = platform::DynamicLibrary::open(FHost.Path(kLogClientLibrary));
    ASSERT_NE(client, nullptr);
    using tOnSend = void (*)(void (*)(const char*));
    const auto onSend = client->entryPoint<tOnSend>("KvTestOnSend");
    ASSERT_NE(onSend, nullptr);
    onSend(&WriteAndStopFromTheClient);

    EXPECT_TRUE(LogWrite("outer"));
    EXPECT_FALSE(LogWrite("after the stop"));
    const std::string sent = "send|" + Printed(FNow) + "|host.exe|pt_Kolvane.dll||";
    const std::vector<std::string> expected{"load", "init|send=1|500", sent + "outer",
                                            sent + "from the client", "done"};
    EXPECT_EQ(Record(), expected);
}

TEST_F(LogClient, AClientThatDeclinesALineLetsTheFileBeWritten) {
    InstallClient(kClient);
    WriteSettings("[Debug]\r\npt_Kolvane.dll=send=0\r\n");
    Start();
    EXPECT_TRUE(LogWrite("declined"));
    EXPECT_EQ(ContentOf(LogFile()), "16:05:00.000 declined\r\n");
    const std::vector<std::string> record = this->Record();
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(record[2], "send|" + Printed(FNow) + "|host.exe|pt_Kolvane.dll||declined");
}

TEST_F(LogClient, AClientLackingAnEntryPointIsUnloadedAndTheLogWritesFiles) {
    InstallClient(kIncompleteClient);
    WriteSettings("[Debug]\r\npt_Kolvane.dll=send=1\r\n");
    Start();
    const std::vector<std::string> loadedAndDropped{"load", "unload"};
    EXPECT_EQ(Record(), loadedAndDropped);
    EXPECT_TRUE(LogWrite("files only"));
    StopLog();
    EXPECT_EQ(Record(), loadedAndDropped);
    EXPECT_EQ(ContentOf(LogFile()), "16:05:00.000 files only\r\n");
}

TEST_F(LogClient, EveryKindOfLineReachesTheClientWithItsDateTimeAndPrefix) {
    InstallClient(kClient);
    const std::string pattern = "\"" + FHost.Folder() + "\"HH\".log\"";
    {
        tUniLog log(pattern, "send=0", {FHost.Folder(), "host.exe", "pt_Kolvane.dll"});
        EXPECT_TRUE(log.Write("write"));
        EXPECT_TRUE(log.WriteTo("write to", "p"));
        EXPECT_TRUE(log.WriteRaw("raw"));
        EXPECT_TRUE(log.WriteRawTo("raw to", "p"));
        EXPECT_TRUE(log.WriteTo("write to nothing", ""));
    }
    const std::string sender = "|host.exe|pt_Kolvane.dll|";
    const std::vector<std::string> expected{"load",
                                            "init|send=0|500",
                                            "send|" + Printed(FNow) + sender + "|write",
                                            "send|" + Printed(FNow) + sender + "p|write to",
                                            "send|0" + sender + "|raw",
                                            "send|0" + sender + "p|raw to",
                                            "send|" + Printed(FNow) + sender + "|write to nothing",
                                            "done",
                                            "unload"};
    EXPECT_EQ(Record(), expected);
    // Each line was written once, to the file its prefix names.
    EXPECT_EQ(ContentOf(FHost.Path("16.log")),
              "16:05:00.000 write\r\nraw\r\n16:05:00.000 write to nothing\r\n");
    EXPECT_EQ(ContentOf(FHost.Path("p_16.log")), "16:05:00.000 write to\r\nraw to\r\n");
}

} // namespace
} // namespace kv::log

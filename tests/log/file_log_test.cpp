#include "log/file_log.h"
#include "log/time_separated_file_log.h"
#include "log_test_support.h"
#include "platform/clock.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace kv::log {
namespace {

using testing::At;
using testing::ContentOf;
using testing::TempFolder;

class FileLog : public ::testing::Test {
protected:
    TempFolder FTemp;
    platform::ScopedClockOverride FClock{At(2024, 3, 5, 9, 8, 7, 6)};
};

TEST_F(FileLog, LinesAreAppendedWithTheTimeOfDayOrRaw) {
    tFileLog log(FTemp.Path("plain.log"));
    EXPECT_TRUE(log.Write("first"));
    EXPECT_TRUE(log.WriteRaw("raw"));
    FClock.set(At(2024, 3, 5, 23, 59, 59, 999));
    EXPECT_TRUE(log.Write(""));
    EXPECT_EQ(ContentOf(FTemp.Path("plain.log")), "09:08:07.006 first\r\nraw\r\n23:59:59.999 \r\n");
}

TEST_F(FileLog, ALineLongerThanTheBufferLosesItsEndLineBreakIncluded) {
    struct Case {
        bool Raw;
        std::size_t TextSize;
        std::string_view Tail; // what follows the text in the file
    };
    constexpr std::size_t kStamp = 13; // "HH:NN:SS.ZZZ "
    for (const Case& c : {Case{false, 10'000, ""}, Case{true, 10'000, ""},
                          Case{true, kMaxLineBytes - 2, "\r\n"}, Case{true, kMaxLineBytes - 1, "\r"},
                          Case{true, kMaxLineBytes, ""}, Case{false, kMaxLineBytes - kStamp - 2, "\r\n"}}) {
        SCOPED_TRACE(::testing::Message() << "raw " << c.Raw << ", " << c.TextSize << " bytes");
        const std::string name = FTemp.Path("long.log");
        std::filesystem::remove(name);
        // Distinct bytes along the text show which part was kept.
        std::string text(c.TextSize, ' ');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + i % 26);
        tFileLog log(name);
        ASSERT_TRUE(c.Raw ? log.WriteRaw(text) : log.Write(text));
        const std::string written = ContentOf(name);
        const std::string stamp = c.Raw ? "" : "09:08:07.006 ";
        const std::string expected =
            (stamp + text).substr(0, kMaxLineBytes - c.Tail.size()) + std::string(c.Tail);
        EXPECT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected);
    }
}

TEST_F(FileLog, APrefixNamesAFileBesideTheLogsOwn) {
    tFileLog log(FTemp.Path("own.log"));
    EXPECT_TRUE(log.WriteTo("to", "ab"));
    EXPECT_TRUE(log.WriteRawTo("raw to", "ab"));
    EXPECT_TRUE(log.WriteTo("no prefix", ""));
    EXPECT_TRUE(log.WriteRawTo("raw no prefix", ""));
    EXPECT_EQ(ContentOf(FTemp.Path("ab_own.log")), "09:08:07.006 to\r\nraw to\r\n");
    EXPECT_EQ(ContentOf(FTemp.Path("own.log")), "09:08:07.006 no prefix\r\nraw no prefix\r\n");
}

TEST_F(FileLog, ALineWithNowhereToGoAnswersFalse) {
    EXPECT_FALSE(tFileLog().Write("no name"));
    EXPECT_FALSE(tFileLog().WriteRawTo("no name", "p"));
    // A plain file log creates no folders.
    EXPECT_FALSE(tFileLog(FTemp.Path("missing") + testing::kSeparator + "x.log").Write("no folder"));
    EXPECT_FALSE(std::filesystem::exists(FTemp.Path("missing")));
}

// The pattern quotes the folder; "\" between the parts is a folder separator
// on every OS.
std::string HourPattern(const TempFolder& temp) { return "\"" + temp.Folder() + "Logs\\\"HH\".log\""; }

TEST_F(FileLog, TheTimeSeparatedNameFollowsTheClockAndMakesItsFolders) {
    tTimeSeparatedFileLog log(HourPattern(FTemp));
    EXPECT_TRUE(log.Write("nine"));
    FClock.set(At(2024, 3, 5, 10, 0, 0, 0));
    EXPECT_TRUE(log.WriteRaw("ten"));
    EXPECT_TRUE(log.WriteTo("ten again", "p"));
    const std::string logs = FTemp.Path("Logs") + testing::kSeparator;
    EXPECT_EQ(ContentOf(logs + "09.log"), "09:08:07.006 nine\r\n");
    EXPECT_EQ(ContentOf(logs + "10.log"), "ten\r\n");
    EXPECT_EQ(ContentOf(logs + "p_10.log"), "10:00:00.000 ten again\r\n");
}

TEST_F(FileLog, AFolderThatCannotBeMadeFailsThatLineOnly) {
    FTemp.Write("Logs", "a file where the folder should be");
    tTimeSeparatedFileLog log(HourPattern(FTemp));
    EXPECT_FALSE(log.Write("lost"));
    std::filesystem::remove(FTemp.Path("Logs"));
    EXPECT_TRUE(log.Write("kept"));
    EXPECT_EQ(ContentOf(FTemp.Path("Logs") + testing::kSeparator + "09.log"), "09:08:07.006 kept\r\n");
}

} // namespace
} // namespace kv::log

/*
 * Writes lines through the plain and the time-separated file log under a clock the test sets, then
 * compares the files byte for byte. The clock supplies both the stamp in a line and the
 * time-dependent file name, so moving it between two writes changes either. Files are read while
 * the log object still exists, so a line has to be in its file by the time the call returns.
 */
#include "log/file_log.h"
#include "log/time_separated_file_log.h"
#include "log_test_support.h"
#include "platform/clock.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace kv::log {
namespace {

using testing::at;
using testing::contentOf;
using testing::TempFolder;

// Members are destroyed in reverse order, so the real clock returns before the folder is removed.
// Each test starts at 09:08:07.006 in an empty folder.
class FileLog : public ::testing::Test {
protected:
    TempFolder temp_;
    platform::ScopedClockOverride clock_{at(2024, 3, 5, 9, 8, 7, 6)};
};

TEST_F(FileLog, LinesAreAppendedWithTheTimeOfDayOrRaw) {
    tFileLog log(temp_.path("plain.log"));
    EXPECT_TRUE(log.Write("first"));
    EXPECT_TRUE(log.WriteRaw("raw"));
    clock_.set(at(2024, 3, 5, 23, 59, 59, 999));
    EXPECT_TRUE(log.Write(""));
    // An empty text still gets its stamp, the blank after it and the line break. The raw line has
    // no stamp.
    EXPECT_EQ(contentOf(temp_.path("plain.log")), "09:08:07.006 first\r\nraw\r\n23:59:59.999 \r\n");
}

TEST_F(FileLog, ALineLongerThanTheBufferLosesItsEndLineBreakIncluded) {
    struct Case {
        bool raw;
        std::size_t textSize;
        std::string_view tail; // what follows the text in the file
    };
    constexpr std::size_t kStamp = 13; // "HH:NN:SS.ZZZ "
    // The limit covers stamp, text and line break together. A raw text of the limit less 2 just
    // fits with its break, one byte more loses the "\n", and another loses both. With a stamp, 13
    // + (limit - 15) + 2 is again exactly the limit.
    for (const Case& c : {Case{false, 10'000, ""}, Case{true, 10'000, ""},
                          Case{true, kMaxLineBytes - 2, "\r\n"}, Case{true, kMaxLineBytes - 1, "\r"},
                          Case{true, kMaxLineBytes, ""}, Case{false, kMaxLineBytes - kStamp - 2, "\r\n"}}) {
        SCOPED_TRACE(::testing::Message() << "raw " << c.raw << ", " << c.textSize << " bytes");
        const std::string name = temp_.path("long.log");
        // The log appends and the cases share one name, so the previous case's line has to go
        // first.
        std::filesystem::remove(name);
        // Distinct bytes along the text show which part was kept.
        std::string text(c.textSize, ' ');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + i % 26);
        tFileLog log(name);
        // A shortened line still counts as written.
        ASSERT_TRUE(c.raw ? log.WriteRaw(text) : log.Write(text));
        const std::string written = contentOf(name);
        const std::string stamp = c.raw ? "" : "09:08:07.006 ";
        const std::string expected =
            (stamp + text).substr(0, kMaxLineBytes - c.tail.size()) + std::string(c.tail);
        EXPECT_EQ(written.size(), expected.size());
        // Compared as a bool, so a mismatch does not print thousands of bytes; the sizes above
        // give the first hint.
        EXPECT_TRUE(written == expected);
    }
}

TEST_F(FileLog, APrefixNamesAFileBesideTheLogsOwn) {
    tFileLog log(temp_.path("own.log"));
    EXPECT_TRUE(log.WriteTo("to", "ab"));
    EXPECT_TRUE(log.WriteRawTo("raw to", "ab"));
    EXPECT_TRUE(log.WriteTo("no prefix", ""));
    EXPECT_TRUE(log.WriteRawTo("raw no prefix", ""));
    // The prefix and an underscore go before the file's name, not before its folder. An empty
    // prefix adds no underscore and means the log's own file.
    EXPECT_EQ(contentOf(temp_.path("ab_own.log")), "09:08:07.006 to\r\nraw to\r\n");
    EXPECT_EQ(contentOf(temp_.path("own.log")), "09:08:07.006 no prefix\r\nraw no prefix\r\n");
}

TEST_F(FileLog, ALineWithNowhereToGoAnswersFalse) {
    // A log made without a name has no file to write to, and a prefix alone does not give it one.
    EXPECT_FALSE(tFileLog().Write("no name"));
    EXPECT_FALSE(tFileLog().WriteRawTo("no name", "p"));
    // A plain file log creates no folders.
    EXPECT_FALSE(tFileLog(temp_.path("missing") + testing::kSeparator + "x.log").Write("no folder"));
    EXPECT_FALSE(std::filesystem::exists(temp_.path("missing")));
}

// The pattern quotes the folder; "\" between the parts is a folder separator
// on every OS.
std::string hourPattern(const TempFolder& temp) { return "\"" + temp.folder() + "Logs\\\"HH\".log\""; }

// The name is worked out anew for each line: the same object writes to 09.log, and to 10.log once
// the clock has moved. A prefix applies to the last part, giving p_10.log inside Logs.
TEST_F(FileLog, TheTimeSeparatedNameFollowsTheClockAndMakesItsFolders) {
    tTimeSeparatedFileLog log(hourPattern(temp_));
    EXPECT_TRUE(log.Write("nine"));
    clock_.set(at(2024, 3, 5, 10, 0, 0, 0));
    EXPECT_TRUE(log.WriteRaw("ten"));
    EXPECT_TRUE(log.WriteTo("ten again", "p"));
    const std::string logs = temp_.path("Logs") + testing::kSeparator;
    EXPECT_EQ(contentOf(logs + "09.log"), "09:08:07.006 nine\r\n");
    EXPECT_EQ(contentOf(logs + "10.log"), "ten\r\n");
    EXPECT_EQ(contentOf(logs + "p_10.log"), "10:00:00.000 ten again\r\n");
}

TEST_F(FileLog, AFolderThatCannotBeMadeFailsThatLineOnly) {
    // A plain file of that name keeps the folder from being created. Once it is removed, the same
    // log object must try again and succeed, and the failed line must not turn up later.
    temp_.write("Logs", "a file where the folder should be");
    tTimeSeparatedFileLog log(hourPattern(temp_));
    EXPECT_FALSE(log.Write("lost"));
    std::filesystem::remove(temp_.path("Logs"));
    EXPECT_TRUE(log.Write("kept"));
    EXPECT_EQ(contentOf(temp_.path("Logs") + testing::kSeparator + "09.log"), "09:08:07.006 kept\r\n");
}

} // namespace
} // namespace kv::log

#include "blank/blank_history.h"
#include "rtl/date_time.h"
#include "time_points.h"

#include <gtest/gtest.h>

using kv::StringList;
using kv::blank::HistoryLoadError;
using kv::blank::tBlankHistory;

namespace {

using kv::testing::At;

// Copied to a vector so that one EXPECT_EQ compares the whole list and prints it when it differs.
std::vector<std::string> Lines(const StringList& list) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.count(); ++i)
        out.push_back(list[i]);
    return out;
}

StringList Compact(std::initializer_list<const char*> lines) {
    StringList list;
    for (const char* line : lines)
        list.add(line);
    return list;
}

} // namespace

TEST(BlankHistory, EntriesAreOrderedByTimeThenText) {
    tBlankHistory history;
    const double t = At(2026, 12, 14, 12, 30, 0);
    history.Add("b", t);
    history.Add("a", t);
    // Add answers the index the entry got: one second before the two others puts it at 0, though
    // it came third.
    EXPECT_EQ(history.Add("earlier", t - 1.0 / 86400), 0);
    history.Add("a", t); // duplicates are kept
    ASSERT_EQ(history.Count(), 4);
    std::vector<std::string> texts;
    for (int i = 0; i < history.Count(); ++i) {
        double time;
        std::string text;
        ASSERT_TRUE(history.Get(i, time, text));
        texts.push_back(text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"earlier", "a", "a", "b"}));
}

TEST(BlankHistory, RemoveTakesBackOnlyTheExactEntry) {
    tBlankHistory history;
    const double t = At(2026, 12, 14, 12, 30, 0);
    const double later = t + 1.0 / 86400;
    history.Add("a", t);
    history.Add("b", t);
    history.Add("a", later);
    EXPECT_FALSE(history.Remove("A", later)); // letter case counts
    EXPECT_FALSE(history.Remove("a", t + 2.0 / 86400));
    EXPECT_TRUE(history.Remove("a", later));
    EXPECT_TRUE(history.Remove("a", t));
    // Only one "a" was stored at this time and the line above took it, so a second removal finds
    // nothing.
    EXPECT_FALSE(history.Remove("a", t));
    history.Add("c", later); // in the bytes the removed entries left
    StringList compact;
    history.ToCompact(compact);
    // Second 01 now holds only "c": the "a" that shared it is gone and left no empty line.
    EXPECT_EQ(Lines(compact), (std::vector<std::string>{"H2026121412", "I3000b", "I3001c"}));
}

// A new order's line fits inside the history; the entries after it move
// the bytes and the index to the heap at lengths around that room.
TEST(BlankHistory, EntriesKeepTheirBytesAsTheHistoryOutgrowsItsInlineRoom) {
    const double t = At(2026, 12, 14, 12, 30, 0);
    const double second = 1.0 / 86400;
    for (const std::size_t length : {32u, 33u, 34u}) {
        tBlankHistory history;
        const std::string first(length, 'a');
        history.Add(first, t);
        history.Add("b", t + second);
        history.Add("c", t + 2 * second);
        // Removing the last entry and adding another reuses its place; "d" is at second 03, so a
        // leftover of "c" would show as I3002.
        EXPECT_TRUE(history.Remove("c", t + 2 * second)) << length;
        history.Add("d", t + 3 * second);
        StringList compact;
        history.ToCompact(compact);
        EXPECT_EQ(Lines(compact),
                  (std::vector<std::string>{"H2026121412", "I3000" + first, "I3001b", "I3003d"}))
            << length;
    }
}

TEST(BlankHistory, GetOutsideTheListAnswersNothing) {
    tBlankHistory history;
    history.Add("x", At(2026, 1, 1, 0, 0, 0));
    // With one entry the valid index is 0, so these are the nearest wrong ones on either side. The
    // outputs start with other values to prove that a failed Get clears them.
    for (int index : {-1, 1}) {
        double time = 5;
        std::string text = "stale";
        EXPECT_FALSE(history.Get(index, time, text));
        EXPECT_EQ(time, 0);
        EXPECT_EQ(text, "");
    }
}

TEST(BlankHistory, CompactFormStartsANewHourLineForEachHour) {
    tBlankHistory history;
    history.Add("first", At(2026, 12, 14, 10, 59, 30));
    history.Add("second", At(2026, 12, 14, 11, 0, 10));
    // Added last but ten seconds before "second", so it is written first; both share the one line
    // of hour 11.
    history.Add("third", At(2026, 12, 14, 11, 0, 0));
    StringList compact;
    history.ToCompact(compact);
    EXPECT_EQ(Lines(compact), (std::vector<std::string>{"H2026121410", "I5930first", "H2026121411",
                                                        "I0000third", "I0010second"}));
}

TEST(BlankHistory, FromCompactReadsItemsRelativeToTheLastHour) {
    tBlankHistory history;
    // Without an hour line the item counts from time 0. The empty line, "I59" (too short for four
    // digits) and "Zjunk" are skipped. "Hbad" is skipped too and leaves hour 10 in force, so "y"
    // lands at 10:00:01, ahead of the two entries at 10:59:30.
    history.FromCompact(Compact(
        {"I0102before any hour", "", "H2026121410", "I5930x", "I59", "I5930", "Zjunk", "Hbad", "I0001y"}));
    ASSERT_EQ(history.Count(), 4);
    double time;
    std::string text;
    ASSERT_TRUE(history.Get(0, time, text));
    EXPECT_EQ(text, "before any hour");
    EXPECT_DOUBLE_EQ(time, (60.0 + 2) / 86400); // 1899-12-30 00:01:02
    ASSERT_TRUE(history.Get(1, time, text));
    EXPECT_EQ(text, "y");
    EXPECT_EQ(kv::dateTimeToStamp(time), "20261214100001");
    ASSERT_TRUE(history.Get(2, time, text));
    EXPECT_EQ(text, ""); // the letter and four digits: an entry with no text
    EXPECT_EQ(kv::dateTimeToStamp(time), "20261214105930");
}

TEST(BlankHistory, AnHourThatDoesNotExistFailsTheLoad) {
    // Month 13, hour 24, 31 February and year 0: ten digits each, so unlike "Hbad" they read as an
    // hour and then fail.
    for (const char* hour : {"H2026131410", "H2026121424", "H2026023110", "H0000010110"}) {
        tBlankHistory history;
        EXPECT_THROW(history.FromCompact(Compact({hour, "I0000x"})), HistoryLoadError) << hour;
    }
}

TEST(BlankHistory, CompactRoundTripKeepsEveryEntryToTheSecond) {
    tBlankHistory history;
    double t = At(2026, 12, 31, 22, 58, 59);
    // Steps of 73.5 seconds put half seconds into the times and carry the entries from hour 22
    // into 23. The compact form has whole seconds only, so stamps are compared below, not the
    // doubles.
    for (int i = 0; i < 50; ++i, t += 73.5 / 86400)
        history.Add("entry " + std::to_string(i % 7), t);
    StringList compact;
    history.ToCompact(compact);
    tBlankHistory loaded;
    loaded.FromCompact(compact);
    ASSERT_EQ(loaded.Count(), history.Count());
    for (int i = 0; i < history.Count(); ++i) {
        double a, b;
        std::string ta, tb;
        history.Get(i, a, ta);
        loaded.Get(i, b, tb);
        EXPECT_EQ(kv::dateTimeToStamp(a), kv::dateTimeToStamp(b));
        EXPECT_EQ(ta, tb);
    }
}

TEST(BlankHistory, HoursBeforeTheEpochDayKeepTheirTime) {
    tBlankHistory history;
    // This date lies before 1899-12-30, where the day count is 0; the hour and minutes must still
    // come out as 03 and 27.
    history.Add("old", At(1858, 3, 12, 3, 27, 15));
    StringList compact;
    history.ToCompact(compact);
    EXPECT_EQ(Lines(compact), (std::vector<std::string>{"H1858031203", "I2715old"}));
    tBlankHistory loaded;
    loaded.FromCompact(compact);
    double time;
    std::string text;
    ASSERT_TRUE(loaded.Get(0, time, text));
    EXPECT_EQ(kv::dateTimeToStamp(time), "18580312032715");
}

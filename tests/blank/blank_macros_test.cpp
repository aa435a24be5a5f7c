/*
 * Checks how a blank's macros expand, both as text and as a typed value in a record the host
 * supplies. A record is a kind byte, a 16-bit number and the value's bytes: the number is the room
 * on the way in and the count of bytes stored on the way out. Most tests create a blank through
 * the plugin's messages, set its fields and the simulated host's data, then call ExpandMacro
 * directly; one sends the macro message itself to see values cut to the room. The last tests call
 * SetMacroValue alone. The clock is overridden, so expected times are exact.
 */
#include "blank/rmt_blank.h"
#include "host/host_simulator.h"
#include "platform/clock.h"
#include "plugin/descriptor.h"
#include "plugin/message_buffer.h"
#include "plugin/plugin_entry.h"
#include "rtl/byte_view.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "test_blank_class.h"
#include "time_points.h"

#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace kv::literals;
using kv::ByteView;
using kv::blank::tRMTBlank;
using kv::testing::MessageBuffer;

namespace {

using kv::testing::At;

// What a value record holds after a macro: its kind and the bytes its count
// names.
struct Value {
    // The kinds expected here are 1 for text, 2 for a 32-bit integer and 5 for a date-time held as
    // a double.
    std::uint8_t Kind = 0;
    std::string Bytes;
    friend bool operator==(const Value&, const Value&) = default;
    friend void PrintTo(const Value& v, std::ostream* os) {
        *os << "kind " << int(v.Kind) << ", " << v.Bytes.size() << " bytes:";
        for (char c : v.Bytes)
            *os << ' ' << std::hex << int(static_cast<unsigned char>(c)) << std::dec;
    }
};

// Takes the bytes just as they lie in memory, so Int(0x01020304) is expected as 04 03 02 01,
// lowest byte first.
template <class T>
Value Typed(std::uint8_t kind, T value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return {kind, bytes};
}
Value Int(std::int32_t v) { return Typed(2, v); }
Value Time(double v) { return Typed(5, v); }
Value Text(std::string_view v) { return {1, std::string(v)}; }
// A macro without a value still writes its record: kind 1 and count 0, the same as an empty text.
// That differs from kUntouched, where nothing was written.
const Value kEmpty{1, ""};

// The record as the host presets it: a kind the blank never writes, and the
// room filled with a marker.
constexpr std::uint8_t kPresetKind = 0xEE;
constexpr std::uint16_t kRoom = 64;
// The count equals the whole room because the preset number was never replaced, so all 64 marker
// bytes are read back.
const Value kUntouched{kPresetKind, std::string(kRoom, '\xCC')};

struct Expanded {
    std::string Text;
    Value Record;
};

// Presets a record, expands the macro into it and reads back what it holds. Without a format the
// macro uses its default.
Expanded Expand(tRMTBlank& blank, std::string_view name, std::optional<std::string_view> format = {}) {
    std::vector<std::uint8_t> record(3 + kRoom, 0xCC);
    const ByteView view(record.data(), record.size());
    view.put<std::uint8_t>(0, kPresetKind);
    // The room goes in where the count comes out; a macro that stores "Test" turns this 64 into 4.
    view.put<std::uint16_t>(1, kRoom);
    Expanded out;
    out.Text = blank.ExpandMacro(2000, name, &view, format);
    // Limited to the room, so that a wrong count fails the comparison instead of reading past the
    // buffer.
    const std::size_t count = std::min<std::size_t>(view.get<std::uint16_t>(1), kRoom);
    out.Record = {view.get<std::uint8_t>(0),
                  std::string(reinterpret_cast<const char*>(record.data()) + 3, count)};
    return out;
}

// Each test gets a fresh simulated host, blank class and registered module, with operator 7 at the
// workstation. The members are built in the order they are declared: Registration takes the
// address of Blanks, so it must come after it, and is then destroyed before it.
class BlankMacrosTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kHostRef = 0x501;
    static constexpr std::int32_t kOperatorParam = 1;

    void SetUp() override {
        Office().NumberParams[kOperatorParam] = 7;
        ASSERT_TRUE(kv::plugin::Initialize(1, nullptr, nullptr, &kv::host::HostSimulator::Callback, &Result));
    }

    kv::host::Office& Office() { return Host.GetOffice(); }

    // Result is a single field shared by all messages and by Initialize; read it before the next
    // Send, which may overwrite it.
    bool Send(std::uint32_t code, MessageBuffer& msg) {
        return kv::plugin::ProcessMessage(0, code, msg.data(), &Result);
    }

    // A blank as the host's "create" makes it; its handle.
    std::uint32_t Create(std::uint32_t hostRef) {
        // The host's reference goes in at offset 9 and the new blank's handle comes back at 33. A
        // reference of 0 makes a blank that belongs to no host blank.
        MessageBuffer msg(64);
        msg.put<std::uint32_t>(9, hostRef);
        msg.put<std::int32_t>(17, 5);
        EXPECT_TRUE(Send(2, msg));
        return msg.get<std::uint32_t>(33);
    }
    // The lookup result is dereferenced unchecked and cast statically, so pass only the handle of
    // a live blank made by Create.
    static tRMTBlank& BlankOf(std::uint32_t handle) {
        return static_cast<tRMTBlank&>(*kv::plugin::ObjectManager()->FindBlank(handle));
    }

    kv::platform::ScopedClockOverride Clock{At(2026, 3, 14, 10, 23, 45)};
    kv::host::HostSimulator Host;
    kv::testing::TestBlankClass Blanks;
    kv::testing::ScopedModule Registration{&Blanks};
    std::int32_t Result = -1;
};

// An order taken by operator 7, archived by operator 8, printed while
// operator 9 is at the workstation.
TEST_F(BlankMacrosTest, EveryMacroWithItsDefaultAndWithAGivenFormat) {
    const double orderTime = At(2017, 6, 2, 16, 15, 0);
    const double procTime = At(2026, 3, 15, 9, 30, 0);
    // Read before the clock moves on: archiving happens at 10:23:45 and the macros are expanded at
    // 10:25:10, so CLOSETIME and NOW cannot be mistaken for each other.
    const double closeTime = Clock.time();
    const double now = At(2026, 3, 14, 10, 25, 10);
    Office().Blanks[kHostRef].OrderNo = 12343;
    Office().Blanks[kHostRef].OrderTime = orderTime;
    tRMTBlank& blank = BlankOf(Create(kHostRef));
    blank.SetProcTime(procTime);
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5. A format can pick the hours, minutes and seconds as
    // arguments 1, 2 and 3, which gives 1:02:05 below.
    blank.SetOrderDuration(3725);
    blank.SetStatus(kv::blank::stInService);
    // The operator changes between creating, archiving and expanding, so FIRSTOPER, LASTOPER and
    // CUROPER must give 7, 8 and 9. Setting these in another order would change what the blank
    // records.
    Office().NumberParams[kOperatorParam] = 8;
    ASSERT_TRUE(blank.Archive(0));
    Office().NumberParams[kOperatorParam] = 9;
    Clock.set(now);

    struct Case {
        std::string_view Name;
        std::optional<std::string_view> Format;
        std::string_view Text;
        Value Record;
    };
    // Names match in any letter case. A format changes only the text: "%.7d" pads 12343 with zeros
    // to seven digits, while the record keeps the plain integer. A name that is not a macro, even
    // one letter too long, gives no text and leaves the record as it was preset.
    const Case cases[] = {
        {"NORDER", {}, "12343", Int(12343)},
        {"norder", "%.7d", "0012343", Int(12343)},
        {"NOrder", "", "12343", Int(12343)}, // an empty format is the default
        {"PAYMTYPE", {}, "Test", Text("Test")},
        {"PaymType", "<%s>", "<Test>", Text("Test")}, // the value is the name itself
        {"NOW", {}, "14.03.2026 10:25", Time(now)},
        {"now", "HH:NN:SS", "10:25:10", Time(now)},
        {"ORDERTIME", {}, "02.06.2017 16:15", Time(orderTime)},
        {"ORDERTIME", "YYYY-MM-DD", "2017-06-02", Time(orderTime)},
        {"PROCTIME", {}, "15.03.2026 09:30", Time(procTime)},
        {"PROCTIME", "'в' HH:NN"_w, "в 09:30"_w, Time(procTime)},
        {"CLOSETIME", {}, "14.03.2026 10:23", Time(closeTime)},
        {"CLOSETIME", "DD.MM.YYYY HH:NN:SS", "14.03.2026 10:23:45", Time(closeTime)},
        {"ZAKDUR", {}, "3725", Int(3725)},
        {"ZakDur", "%1:d:%2:.2d:%3:.2d", "1:02:05", Int(3725)},
        {"STATUS", {}, "На обслуживании"_w, Text("На обслуживании"_w)},
        {"status", "%d", "На обслуживании"_w, Text("На обслуживании"_w)}, // a status has no format
        {"CUROPER", {}, "9", Int(9)},
        {"FIRSTOPER", {}, "7", Int(7)},
        {"LASTOPER", {}, "8", Int(8)},
        {"LastOper", "ID %d", "ID 8", Int(8)},
        {"", {}, "", kUntouched},
        {"NORDERS", {}, "", kUntouched},
        {"ORDER TIME", "%d", "", kUntouched},
        {"ПЛАТЕЖ"_w, {}, "", kUntouched},
    };
    for (const Case& c : cases) {
        // The names are Windows-1251 bytes; converted to UTF-8 they stay readable in a failure
        // message.
        SCOPED_TRACE(kv::cp1251::toUtf8(c.Name));
        const Expanded out = Expand(blank, c.Name, c.Format);
        EXPECT_EQ(out.Text, c.Text);
        EXPECT_EQ(out.Record, c.Record);
    }
}

TEST_F(BlankMacrosTest, UnsetValuesGiveTheEmptyValue) {
    // Must come before the blanks are created, or they would record operator 7 as their creator
    // and FIRSTOPER would not be empty.
    Office().NumberParams.erase(kOperatorParam);
    Office().Blanks[kHostRef].OrderTime = 0;
    tRMTBlank& fresh = BlankOf(Create(0));                       // new, not attached to a host blank
    tRMTBlank& hostBlankWithoutTime = BlankOf(Create(kHostRef)); // the host's order time is 0
    struct Case {
        const char* What;
        tRMTBlank& Blank;
        std::string_view Name;
        std::string_view Text;
        Value Record;
    };
    // Two rows differ from the rest: a new blank's order number is -1 and is shown as such, and
    // HISTORY leaves the record untouched, as it does when there are entries.
    const Case cases[] = {
        {"new order number", fresh, "NORDER", "-1", Int(-1)},
        {"never closed", fresh, "CLOSETIME", "", kEmpty},
        {"new status", fresh, "STATUS", "", kEmpty},
        {"no duration", fresh, "ZAKDUR", "", kEmpty},
        {"no operator now", fresh, "CUROPER", "", kEmpty},
        {"no creating operator", fresh, "FIRSTOPER", "", kEmpty},
        {"never closed by anyone", fresh, "LASTOPER", "", kEmpty},
        {"no history", fresh, "HISTORY", "", kUntouched},
        {"host's time 0", hostBlankWithoutTime, "ORDERTIME", "", kEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Expanded out = Expand(c.Blank, c.Name);
        EXPECT_EQ(out.Text, c.Text);
        EXPECT_EQ(out.Record, c.Record);
    }

    // A duration of 0 is a value like any other; only one that was never set gives the empty
    // value.
    fresh.SetOrderDuration(0);
    EXPECT_EQ(Expand(fresh, "ZAKDUR").Text, "0");
    EXPECT_EQ(Expand(fresh, "ZAKDUR").Record, Int(0));
    // Not greater than 0, or no date-time at all: nothing to show.
    for (double time : {0.0, -2.5, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(time);
        fresh.SetProcTime(time);
        Expanded out;
        // A huge number and a NaN have no calendar date, so the macro has to turn them away before
        // formatting; an exception here would fail the test.
        EXPECT_NO_THROW(out = Expand(fresh, "PROCTIME"));
        EXPECT_EQ(out.Text, "");
        EXPECT_EQ(out.Record, kEmpty);
    }
}

TEST_F(BlankMacrosTest, StatusWords) {
    tRMTBlank& blank = BlankOf(Create(0));
    struct Case {
        std::int32_t Status;
        std::string_view Word;
    };
    // Numbers without a word, 3 among them, give an empty text rather than the number. They come
    // last and on the same blank, so a word left over from status 6 would show.
    const Case cases[] = {{1, "Отложен"_w},
                          {2, "На обслуживании"_w},
                          {5, "Архивирован"_w},
                          {6, "Аннулирован"_w},
                          {-1, ""},
                          {0, ""},
                          {3, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Status);
        blank.SetStatus(c.Status);
        const Expanded out = Expand(blank, "STATUS");
        EXPECT_EQ(out.Text, c.Word);
        EXPECT_EQ(out.Record, Text(c.Word));
    }
}

TEST_F(BlankMacrosTest, AFormatThatDoesNotFitTheValueGivesTheEmptyValue) {
    tRMTBlank& blank = BlankOf(Create(0));
    blank.SetOrderDuration(3725);
    for (std::string_view name : {"NORDER", "PAYMTYPE", "ZAKDUR", "FIRSTOPER"}) {
        // These ask for more arguments than the value has, for a type it is not, for a width of
        // 99999, for an argument number that does not exist, or stop before the conversion letter.
        // ZAKDUR has four arguments, numbered 0 to 3, so five times %d is one too many even there.
        for (std::string_view format : {"%s%s%s%d", "%99999s", "%99999d", "%", "%-", "%d%d%d%d%d", "%5:d"}) {
            SCOPED_TRACE(std::string(name) + " " + std::string(format));
            Expanded out;
            EXPECT_NO_THROW(out = Expand(blank, name, format));
            EXPECT_EQ(out.Text, "");
            EXPECT_EQ(out.Record, kEmpty);
        }
    }
    // A date-time format has no wrong form: what it does not know it copies.
    Expanded now;
    EXPECT_NO_THROW(now = Expand(blank, "NOW", "%99999s 'open"));
    // The "s" is read as the seconds of 10:23:45 and becomes 45, while "%99999" is copied. The
    // quote that is never closed is dropped and the text after it is kept to the end.
    EXPECT_EQ(now.Text, "%9999945 open");
    EXPECT_EQ(now.Record, Time(Clock.time()));
}

TEST_F(BlankMacrosTest, HistoryIsOneLinePerEntryUnderTheLineOfItsDay) {
    struct Entry {
        std::string_view Text;
        double Time;
    };
    struct Case {
        const char* What;
        std::vector<Entry> Entries;
        std::string_view Text;
    };
    // A day line is written only when the day differs from that of the entry before, so "b" and
    // "c" share one. Entries are listed by time, whatever order they were added in, and each line
    // ends with CR LF, the last one too.
    const Case cases[] = {
        {"one day",
         {{"Создан оператором 7"_w, At(2026, 3, 14, 9, 5, 0)}, {"Отложен"_w, At(2026, 3, 14, 10, 0, 7)}},
         "14 Март 2026\r\n"
         "  09:05:00 Создан оператором 7\r\n"
         "  10:00:07 Отложен\r\n"_w},
        {"two days, added out of order",
         {{"Взят оператором 8"_w, At(2026, 3, 15, 0, 0, 5)}, {"Создан"_w, At(2026, 3, 14, 23, 59, 58)}},
         "14 Март 2026\r\n"
         "  23:59:58 Создан\r\n"
         "15 Март 2026\r\n"
         "  00:00:05 Взят оператором 8\r\n"_w},
        {"days apart, back to a day seen before",
         {{"a", At(2025, 12, 31, 8, 0, 0)}, {"b", At(2026, 1, 1, 8, 0, 0)}, {"c", At(2026, 1, 1, 9, 0, 0)}},
         "31 Декабрь 2025\r\n"
         "  08:00:00 a\r\n"
         "01 Январь 2026\r\n"
         "  08:00:00 b\r\n"
         "  09:00:00 c\r\n"_w},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A new blank for each case, since entries would add up on a shared one. Creating a blank
        // puts nothing into its history, or the expected texts would start with that entry.
        tRMTBlank& blank = BlankOf(Create(0));
        for (const Entry& e : c.Entries)
            blank.GetHistory().Add(e.Text, e.Time);
        // Expanded with no format and with "%d", which would not fit a text: the history ignores
        // the format.
        for (std::optional<std::string_view> format :
             std::array<std::optional<std::string_view>, 2>{{{}, "%d"}}) {
            const Expanded out = Expand(blank, "History", format);
            EXPECT_EQ(out.Text, c.Text);
            EXPECT_EQ(out.Record, kUntouched);
        }
    }
}

TEST_F(BlankMacrosTest, MacroHelpIsTheSameBaseListForEveryTemplate) {
    // Lines are parted by CR LF, but none follows the last, so the length the host gets ends with
    // the last word.
    const std::string_view help = "%NORDER      Номер заказа\r\n"
                                  "%PAYMTYPE    Тип бланка\r\n"
                                  "%NOW         Текущие дата и время\r\n"
                                  "%ORDERTIME   Время создания бланка\r\n"
                                  "%PROCTIME    Заказанное время разговора\r\n"
                                  "%CLOSETIME   Время закрытия бланка\r\n"
                                  "%STATUS      Статус заказа\r\n"
                                  "%CUROPER     ID оператора, работающего с бланком\r\n"
                                  "%FIRSTOPER   ID оператора, создавшего бланк\r\n"
                                  "%LASTOPER    ID последнего оператора, работавшего с бланком\r\n"
                                  "%HISTORY     История исполнения заказа"_w;
    for (std::int32_t templateId : {2000, 1000, 0, -1})
        EXPECT_EQ(Blanks.GetMacroHelp(templateId), help) << templateId;

    // The host sees it whole when it gives room for it.
    MessageBuffer msg(1024);
    // Offset 9 holds the template, 13 the room for the text and 17 where the text goes: 21, right
    // behind these fields. The room at 13 is replaced by the text's length in bytes.
    msg.put<std::int32_t>(9, 2000);
    msg.put<std::int32_t>(13, 1000);
    msg.put<std::int32_t>(17, 21);
    ASSERT_TRUE(Send(5, msg));
    EXPECT_EQ(msg.get<std::int32_t>(13), static_cast<std::int32_t>(help.size()));
    EXPECT_EQ(msg.view().getText(21, 1000), help);
}

TEST_F(BlankMacrosTest, DefaultPrintTemplate) {
    const std::string_view expected = "  Заказ № {\\Norder   }  от {\\OrderTime,\"DD.MM.YYYY HH:NN\"}\r\n"
                                      "\r\n"
                                      "  История: \r\n"
                                      "          {\\History                                      }"_w;
    const std::string text = BlankOf(Create(0)).GetPrintTemplate();
    EXPECT_EQ(text, expected);
    // Counts from the opening brace to the closing one, both included: "{\Norder   }" is 1 + 7 + 3
    // + 1 = 12. The padding inside the braces is therefore part of what is checked. A missing
    // field gives 0.
    const auto fieldWidth = [&](std::string_view field) {
        const std::size_t start = text.find(field);
        return start == std::string::npos ? 0 : text.find('}', start) + 1 - start;
    };
    EXPECT_EQ(fieldWidth("{\\Norder"), 12u);
    EXPECT_EQ(fieldWidth("{\\History"), 48u);
}

TEST_F(BlankMacrosTest, TemplateIdsNameThePrintTemplateOfThePaymentType) {
    // Filled with -7 so that a write beyond the single id would show in the second element.
    std::array<std::int32_t, 2> ids{-7, -7};
    EXPECT_EQ(Blanks.GetTemplateIds(ids), 1);
    EXPECT_EQ(ids[0], 2000);
    EXPECT_EQ(ids[1], -7);
    EXPECT_EQ(Blanks.GetTemplateIds({}), 1); // no room: nothing written, the count all the same
}

TEST_F(BlankMacrosTest, TheBaseClassAnswersAllTypeFlags) {
    // Thirteen bytes are just enough for the 32-bit answer at offset 9. An answer of -1 has all
    // its bits set.
    MessageBuffer msg(13);
    ASSERT_TRUE(Send(6, msg));
    EXPECT_EQ(msg.get<std::int32_t>(9), -1);
}

// Through manager message 3: the host's record, with room for fewer bytes
// than the value has.
TEST_F(BlankMacrosTest, MacroValueMessageCutsTheValueToTheRoom) {
    // Four different bytes show which end is cut: with room for two, the record holds 04 03, the
    // low bytes.
    Office().Blanks[kHostRef].OrderNo = 0x01020304;
    Office().Blanks[kHostRef].OrderTime = At(2017, 6, 2, 16, 15, 0);
    const std::uint32_t handle = Create(kHostRef);
    BlankOf(handle).SetStatus(kv::blank::stInService);
    // The record lies behind the last header field, which takes offsets 62 to 65. Its 40 bytes
    // hold the 3 leading ones, the largest room of 30 and at least one marker byte after it.
    constexpr std::size_t kArea = 70;
    constexpr std::size_t kAreaLength = 40;
    struct Case {
        std::string_view Name;
        std::uint16_t Room;
        Value Record;
    };
    const double orderTime = Office().Blanks[kHostRef].OrderTime;
    // The kind is written in full even when no byte of the value fits. Text is cut by bytes, which
    // are whole characters in Windows-1251, so five bytes give five letters. An unknown name keeps
    // the preset kind and room.
    const Case cases[] = {
        {"PAYMTYPE", 2, Text("Te")},
        {"PAYMTYPE", 4, Text("Test")},
        {"PAYMTYPE", 30, Text("Test")},
        {"status", 5, Text("На об"_w)},
        {"NORDER", 2, {2, "\x04\x03"}},
        {"NORDER", 0, {2, ""}},
        {"NORDER", 4, Int(0x01020304)},
        {"ORDERTIME", 8, Time(orderTime)},
        {"ORDERTIME", 3, {5, Time(orderTime).Bytes.substr(0, 3)}},
        {"UNKNOWN", 6, {kPresetKind, std::string(6, '\xCC')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " room " + std::to_string(c.Room));
        MessageBuffer msg(128);
        msg.put<std::uint32_t>(9, handle);
        msg.view().copyFrom(13, c.Name.data(), c.Name.size());
        msg.put<std::int32_t>(54, kAreaLength);
        msg.put<std::int32_t>(58, kArea);
        msg.put<std::int32_t>(62, 2000);
        // The marker goes in first; filling later would wipe out the kind and the room set below.
        msg.view().fill(kArea, kAreaLength, 0xCC);
        msg.put<std::uint8_t>(kArea, kPresetKind);
        msg.put<std::uint16_t>(kArea + 1, c.Room);
        ASSERT_TRUE(Send(3, msg));
        EXPECT_EQ(Result, 0);
        const std::uint16_t count = msg.get<std::uint16_t>(kArea + 1);
        // Stops the test before the copy below could take more bytes than the room has.
        ASSERT_LE(count, c.Room);
        std::string bytes(count, '\0');
        msg.view().copyTo(kArea + 3, bytes.data(), count);
        EXPECT_EQ((Value{msg.get<std::uint8_t>(kArea), bytes}), c.Record);
        EXPECT_EQ(msg.get<std::uint8_t>(kArea + 3 + c.Room), 0xCC); // nothing beyond the room
    }
}

TEST(SetMacroValue, StoresAtMostTheRoom) {
    std::array<std::uint8_t, 8> bytes{};
    const ByteView record(bytes.data(), bytes.size());
    record.put<std::uint16_t>(1, 3);
    kv::blank::SetMacroValue(&record, kv::blank::mvText, "abcdef", 6);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(record.get<std::uint16_t>(1), 3);
    // The fourth byte is compared as well: it must still be 0, since only three of the six bytes
    // fit. The explicit length keeps that 0 in the expected string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 3, 4), std::string("abc\0", 4));

    record.put<std::uint16_t>(1, 5);
    // The kind is still written, and the count drops from the room of 5 to 0 although a size of 4
    // was given.
    kv::blank::SetMacroValue(&record, kv::blank::mvInteger, nullptr, 4); // no data: no bytes
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(record.get<std::uint16_t>(1), 0);

    kv::blank::SetMacroValue(nullptr, kv::blank::mvText, "abc", 3); // no record: nothing to do
}

TEST(SetMacroValue, ARoomLargerThanTheRecordIsCutToTheRecord) {
    std::array<std::uint8_t, 7> bytes{};
    // The view is one byte shorter than the array, which leaves bytes[6] as a guard. Of its 6
    // bytes 3 go to the kind and the count, so 3 are left for the value whatever room is claimed.
    const ByteView record(bytes.data(), 6);
    record.put<std::uint16_t>(1, 100); // more room than the record has
    kv::blank::SetMacroValue(&record, kv::blank::mvText, "abcdef", 6);
    EXPECT_EQ(record.get<std::uint16_t>(1), 3);
    EXPECT_EQ(std::string(bytes.begin() + 3, bytes.begin() + 6), "abc");
    EXPECT_EQ(bytes[6], 0) << "nothing past the record";
}

} // namespace

// What a replay is made of: the raw step's form and its check of the reply,
// the office of a recording (its file, and how it matches a request to a
// recorded answer), and the recorder's copies of the records.
#include "host/host_simulator.h"
#include "host/office_json.h"
#include "host/raw_message.h"
#include "host/recorded_office.h"
#include "host/scenario.h"
#include "plugin/host_request_records.h"
#include "plugin/host_requests.h"
#include "recorder/traffic_log.h"
#include "rtl/byte_view.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using kv::host::RecordedAnswer;
using kv::host::RecordedOffice;
namespace HostParamRecord = kv::plugin::HostParamRecord;

// Parses the text as a whole scenario and hands its first step to ParseRawMessage. `at(0)` throws
// if the text yields no step, so each caller passes exactly one raw line.
std::optional<kv::host::RawMessage> Raw(const std::string& text, std::string& whyNot) {
    return kv::host::ParseRawMessage(kv::host::ParseScenario(text).at(0), whyNot);
}

TEST(PtHostRawStepTest, FormsAndTheirMistakes) {
    // Problem is a fragment that must occur in the explanation, not the full message, so the
    // wording around it may change without breaking a case.
    struct Case {
        const char* Line;
        const char* Problem; // empty: the line is good
    };
    const Case cases[] = {
        {"raw 0x0 0x1 -", ""},
        {"raw 3 0x30001 0E000000 -> false 0 0E0000000000000000870200", ""},
        {"raw 0x0 0x1 - -> true - -", ""},
        {"raw 0x0 0x1 0E00000", "usage"},  // an odd number of digits
        {"raw 0x0 0x1 0E0000ZZ", "usage"}, // no hex
        {"raw key 0x1 -", "usage"},        // no number
        {"raw 0x0 0x1 0E00", "at least its 4-byte size field"},
        {"raw 0x0 0x1 FFFFFFFF", "more than 16 MiB"},
        {"raw 0x0 0x1 - -> maybe 0 -", "usage"},
        {"raw 0x0 0x1 - => true 0 -", "usage"},
        {"raw 0x0 0x1 - -> true x -", "usage"},
    };
    for (const Case& c : cases) {
        std::string whyNot;
        const auto raw = Raw(c.Line, whyNot);
        // A good line needs only a parsed value. A bad one must both give no value and name its
        // own problem, so a line refused for another reason still fails the test.
        if (std::string(c.Problem).empty()) {
            EXPECT_TRUE(raw) << c.Line << ": " << whyNot;
        } else {
            EXPECT_FALSE(raw) << c.Line;
            EXPECT_NE(whyNot.find(c.Problem), std::string::npos) << c.Line << ": " << whyNot;
        }
    }
}

// The size field 0E000000 is little-endian 14. The message writes only those 4 bytes and the reply
// writes 12, and both come back as 14 bytes with zeros at the end.
TEST(PtHostRawStepTest, LeftOutBytesAreZerosUpToTheSizeField) {
    std::string whyNot;
    const auto raw = Raw("raw 0x4B560001 0x30001 0E000000 -> false 0 0E0000000000000000870200", whyNot);
    ASSERT_TRUE(raw) << whyNot;
    EXPECT_EQ(raw->Key, 0x4B560001u);
    EXPECT_EQ(raw->Code, 0x30001u);
    ASSERT_EQ(raw->Bytes->size(), 14u);
    // Writing the bytes out again drops the zeros at the end but keeps the size field whole,
    // although three of its four bytes are zero as well.
    EXPECT_EQ(kv::host::HexBytes(raw->Bytes), "0E000000");
    ASSERT_EQ(raw->Recorded->Bytes->size(), 14u);
    EXPECT_EQ((*raw->Recorded->Bytes)[9], 0x87);
    EXPECT_EQ(raw->Recorded->Result, 0);
}

// Each comparison changes one part of the reply and leaves the others equal, so the message can
// only come from that part. Byte positions count from 0 and values are shown as two hex digits: 2
// against 9 at index 1 reads "+1 is 09, the recording 02".
TEST(PtHostRawStepTest, TheReplyIsComparedBySuccessResultAndByte) {
    const kv::host::RawReply recorded{true, 0, std::vector<std::uint8_t>{1, 2, 3}};
    EXPECT_EQ(kv::host::CompareReply(recorded, recorded), std::nullopt);
    EXPECT_EQ(kv::host::CompareReply(recorded, {false, 0, recorded.Bytes}),
              "the module answered false, the recording true");
    EXPECT_EQ(kv::host::CompareReply(recorded, {true, 4, recorded.Bytes}), "result 4, the recording 0");
    EXPECT_EQ(kv::host::CompareReply(recorded, {true, 0, std::vector<std::uint8_t>{1, 9, 3}}),
              "reply byte +1 is 09, the recording 02");
    // A recording without a result (the host passed none) checks none.
    EXPECT_EQ(kv::host::CompareReply({true, std::nullopt, recorded.Bytes}, {true, 7, recorded.Bytes}),
              std::nullopt);
}

TEST(PtHostRecordedOfficeTest, TheFileIsKnownByItsHeadAndACutLastLineIsLeftOut) {
    const std::string head = "{\"pt_Recorder\":1}\n";
    const std::string answer =
        R"({"code":"0x5","key":"0x0","size":21,"sent":"15000000","answered":"150000000000000000010000000400000007","answer":true,"result":0})";
    EXPECT_TRUE(kv::host::IsRecordedOffice(head));
    // The marker's name does occur in this text, but on the second line, after another object: it
    // does not make the file a recording there.
    EXPECT_FALSE(kv::host::IsRecordedOffice("{\"numberParams\": {}}\n\"pt_Recorder\""));

    // The second answer stops after 40 characters and has no line end, as when a recording breaks
    // off while writing. It is dropped without an error and the whole answer before it is kept.
    const auto answers = kv::host::ReadRecordedOffice(head + answer + "\n" + answer.substr(0, 40), "r.jsonl");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Code, 5u);
    ASSERT_TRUE(answers[0].Sent && answers[0].Answered);
    // Four bytes are written, and their size field 0x15 gives 21.
    EXPECT_EQ(answers[0].Sent->size(), 21u); // its zeros given back
    EXPECT_EQ((*answers[0].Answered)[17], 7);
    EXPECT_EQ(answers[0].Result, 0);

    try {
        (void)kv::host::ReadRecordedOffice(head + "{\"code\":\"0x5\"}\n" + answer + "\n", "r.jsonl");
        ADD_FAILURE() << "a bad answer passed";
    } catch (const kv::host::OfficeFileError& error) {
        EXPECT_NE(std::string(error.what()).find("r.jsonl:2: not an answer"), std::string::npos)
            << error.what();
    }
}

// A host parameter request as the module makes it, answered from the recording.
struct Asked {
    bool Answer;
    std::int32_t Value;
    std::int32_t Result;
};

// The callback is given no host object, so the test must have created its HostSimulator and
// installed the recorded office before asking. The answer is read back from the same record that
// was sent.
Asked AskParam(std::int32_t number) {
    kv::ByteRecord record(HostParamRecord::kNumberSize);
    record.put<std::int32_t>(HostParamRecord::kNumber, number);
    record.put<std::int32_t>(HostParamRecord::kCapacity, HostParamRecord::kNumberCapacity);
    // Starts at a value that no recorded answer here uses, so a result that was never written
    // shows up in the comparison.
    std::int32_t result = -1;
    const bool answer =
        kv::host::HostSimulator::Callback(10, 0, kv::plugin::ToCode(kv::plugin::RequestCode::rqHostParam),
                                          record.data(), &result) != 0;
    return {answer, record.get<std::int32_t>(HostParamRecord::kAnswer), result};
}

// Builds the record as sent and as answered. The inputs are filled in before the copy, so the two
// share number and capacity, and `value` goes into the answered one alone.
RecordedAnswer ParamAnswer(std::int32_t number, std::int32_t value, std::int32_t result) {
    kv::ByteRecord sent(HostParamRecord::kNumberSize);
    sent.put<std::int32_t>(HostParamRecord::kNumber, number);
    sent.put<std::int32_t>(HostParamRecord::kCapacity, HostParamRecord::kNumberCapacity);
    kv::ByteRecord answered = sent;
    answered.put<std::int32_t>(HostParamRecord::kAnswer, value);
    return {kv::plugin::ToCode(kv::plugin::RequestCode::rqHostParam),
            0,
            std::vector<std::uint8_t>(sent.bytes().begin(), sent.bytes().end()),
            std::vector<std::uint8_t>(answered.bytes().begin(), answered.bytes().end()),
            true,
            result};
}

TEST(PtHostRecordedOfficeTest, ARequestTakesTheAnswerOfItsInputsElseTheLikestAndEachOnce) {
    kv::host::HostSimulator host;
    // Parameter 1 is recorded twice, with 7 and then 8: equal inputs are served in recorded order,
    // so the first request for it gets 7.
    const auto office = std::make_shared<RecordedOffice>(
        std::vector<RecordedAnswer>{ParamAnswer(1, 7, 0), ParamAnswer(4, 40, 3), ParamAnswer(1, 8, 0)});
    RecordedOffice::Install(office, host);

    // In another order than recorded: each takes its own parameter's answer.
    const Asked fourth = AskParam(4);
    EXPECT_TRUE(fourth.Answer);
    EXPECT_EQ(fourth.Value, 40);
    EXPECT_EQ(fourth.Result, 3); // the host's result, as recorded
    EXPECT_EQ(AskParam(1).Value, 7);
    // No answer of parameter 2 left: the likest of the rest (parameter 1's second).
    EXPECT_EQ(AskParam(2).Value, 8);
    // An answer taken for its likeness is not counted as a miss.
    EXPECT_TRUE(office->Misses().empty());

    // The three recorded answers are used up by now, so even a parameter that was recorded goes
    // unanswered. The miss is noted by request name and key.
    const Asked none = AskParam(1);
    EXPECT_FALSE(none.Answer);
    ASSERT_EQ(office->Misses().size(), 1u);
    EXPECT_EQ(office->Misses()[0], "rqHostParam [0x0]");
}

TEST(PtHostRecordedOfficeTest, InputsAreTheCatalogueFieldsTheModuleFills) {
    // The two differ only in the value answered, 7 against 9.
    const RecordedAnswer a = ParamAnswer(1, 7, 0);
    const RecordedAnswer b = ParamAnswer(1, 9, 0);
    // The answer field is the host's: it is no input.
    EXPECT_EQ(kv::host::RequestInputs(a.Code, *a.Answered), kv::host::RequestInputs(b.Code, *b.Answered));
    EXPECT_NE(kv::host::RequestInputs(a.Code, *a.Sent),
              kv::host::RequestInputs(a.Code, *ParamAnswer(2, 7, 0).Sent));
    // A code the catalogue does not know compares its whole record.
    EXPECT_EQ(kv::host::RequestInputs(0x7777, *a.Answered), *a.Answered);
}

TEST(PtHostRecorderCopyTest, ARecordIsCopiedByItsHeaderWithinBounds) {
    std::vector<std::uint8_t> record(64, 0);
    // Writes a 4-byte size at any offset: 0 is the record's own header, 9 the second size of the
    // call-information record.
    const auto sizeField = [&](std::uint32_t size, std::size_t at = 0) {
        std::memcpy(record.data() + at, &size, 4);
    };
    EXPECT_EQ(kv::recorder::RecordExtent(nullptr, false), 0u);
    sizeField(2);
    EXPECT_EQ(kv::recorder::RecordExtent(record.data(), false), 4u); // the size field itself at least
    sizeField(40);
    EXPECT_EQ(kv::recorder::RecordExtent(record.data(), false), 40u);
    // The call-information record declares 14 and carries its real size at +9.
    sizeField(14);
    sizeField(64, 9);
    EXPECT_EQ(kv::recorder::RecordExtent(record.data(), true), 64u);
    EXPECT_EQ(kv::recorder::RecordExtent(record.data(), false), 14u);
    // An impossible size at +9 is ignored and the declared 14 holds, whereas the same value in the
    // header itself is cut to kMaxRecordSize.
    sizeField(0xFFFFFFFF, 9);
    EXPECT_EQ(kv::recorder::RecordExtent(record.data(), true), 14u);
    sizeField(0xFFFFFFFF);
    EXPECT_EQ(kv::recorder::RecordExtent(record.data(), false), kv::recorder::kMaxRecordSize);

    // Clears the sizes written above; the bytes left at +9 would otherwise appear in the hex text.
    record.assign(64, 0);
    sizeField(14);
    record[10] = 0xAB;
    // Of the 14 bytes, 11 are written: the last one that is not zero is at index 10, and the three
    // zeros after it are left out.
    EXPECT_EQ(kv::recorder::HexBytes(record.data(), 14), "0E0000000000000000"
                                                         "00AB");
    // No record is written as a dash, the same form a raw step takes for a message without bytes.
    EXPECT_EQ(kv::recorder::HexBytes(nullptr, 0), "-");
}

} // namespace

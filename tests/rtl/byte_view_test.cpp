#include "rtl/byte_view.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

using kv::BufferRangeError;
using kv::ByteRecord;
using kv::ByteView;

TEST(ByteView, RefusesEveryAccessOutsideItsBytes) {
    std::uint8_t bytes[8] = {};
    // const covers the view and not the bytes, so writing through it is still possible.
    const ByteView view(bytes, sizeof bytes);
    EXPECT_NO_THROW(view.put<std::int32_t>(4, 1));
    // Four bytes at 5 would end at 9, past the 8 available.
    EXPECT_THROW(view.put<std::int32_t>(5, 1), BufferRangeError);
    EXPECT_THROW(view.get<double>(1), BufferRangeError);
    EXPECT_THROW(view.getText(4, 5), BufferRangeError);
    // Offset plus length wraps round to 1 here, so a check that simply added them would let this
    // through.
    EXPECT_THROW(view.sub(std::numeric_limits<std::size_t>::max(), 2), BufferRangeError);
    EXPECT_THROW(ByteView(nullptr, 100).get<std::uint8_t>(0), BufferRangeError);
}

TEST(ByteView, TextsStopAtTheirZeroOrTheirArray) {
    std::uint8_t bytes[8] = {'a', 'b', 0, 'c', 'x', 'y', 'z', 'w'};
    const ByteView view(bytes, sizeof bytes);
    EXPECT_EQ(view.getText(0, 8), "ab");
    EXPECT_EQ(view.getText(3, 5), "cxyzw"); // no zero inside the array
    // Three bytes hold two characters and the closing zero, hence "lo".
    view.putText(4, 3, "long text");
    EXPECT_EQ(view.getText(4, 4), "lo");
    EXPECT_EQ(bytes[6], 0);
    view.putText(0, 0, "nothing"); // no room at all: nothing written
    EXPECT_EQ(bytes[0], 'a');
}

TEST(ByteView, CountedTextsKeepToTheirField) {
    std::uint8_t bytes[8];
    std::fill(std::begin(bytes), std::end(bytes), 0xEE);
    const ByteView view(bytes, sizeof bytes);
    // The length byte sits at 1 and the characters at 2 to 5.
    view.putCountedText(1, 4, "abcdef"); // cut to the field, the rest of it zero
    EXPECT_EQ(bytes[1], 4);
    EXPECT_EQ(view.getCountedText(1, 4), "abcd");
    EXPECT_EQ(bytes[0], 0xEE);
    EXPECT_EQ(bytes[6], 0xEE) << "the byte after the field is untouched";
    view.putCountedText(1, 4, "x");
    EXPECT_EQ(view.getCountedText(1, 4), "x");
    EXPECT_EQ(bytes[3], 0) << "the old text is gone";
    bytes[1] = 200; // a length byte from outside that overstates the field
    // The count of 200 is cut to the field's 4, and the zeros within it are kept as text.
    EXPECT_EQ(view.getCountedText(1, 4), std::string("x\0\0\0", 4));
    // With its length byte the field needs 5 bytes and would end at 9; the write is refused even
    // for an empty text.
    EXPECT_THROW(view.getCountedText(4, 4), BufferRangeError);
    EXPECT_THROW(view.putCountedText(4, 4, ""), BufferRangeError);
}

TEST(ByteRecord, StartsZeroWithItsSizeField) {
    ByteRecord record(13);
    EXPECT_EQ(record.size(), 13u);
    EXPECT_EQ(record.get<std::uint32_t>(0), 13u);
    for (std::size_t i = 4; i < 13; ++i)
        EXPECT_EQ(record.bytes()[i], 0) << i;
    ByteRecord declared(32, 14); // a record that declares less than it holds
    EXPECT_EQ(declared.get<std::uint32_t>(0), 14u);
    EXPECT_EQ(declared.size(), 32u);
    EXPECT_NO_THROW(ByteRecord(2)); // too short for a size field: all zero
    EXPECT_THROW(ByteRecord(2).get<std::uint32_t>(0), BufferRangeError);
}

// Small records keep their bytes inside, larger ones on the heap: both start
// zero, end where their size says, and a copy holds bytes of its own.
TEST(ByteRecord, EverySizeStartsZeroEndsAtItsSizeAndCopiesItsOwnBytes) {
    for (const std::size_t size : {std::size_t{5}, std::size_t{64}, std::size_t{65}, std::size_t{4096}}) {
        ByteRecord record(size);
        record.put<std::uint8_t>(size - 1, 7);
        EXPECT_THROW(record.put<std::uint8_t>(size, 1), BufferRangeError) << size;
        ByteRecord copy = record;
        copy.put<std::uint8_t>(size - 1, 9);
        EXPECT_EQ(record.get<std::uint8_t>(size - 1), 7) << size;
        EXPECT_EQ(copy.bytes()[size - 1], 9) << size;
        EXPECT_EQ(copy.get<std::uint32_t>(0), size) << size;
        for (std::size_t i = 4; i + 1 < size; ++i)
            ASSERT_EQ(record.bytes()[i], 0) << size << " at " << i;
    }
}

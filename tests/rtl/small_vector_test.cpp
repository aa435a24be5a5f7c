/*
 * Checks a vector that keeps its first elements inside the object and moves to a heap block when
 * they no longer fit. All tests but the last use Small, with room for three ints inside, so a
 * fourth element forces the move. Of fills a vector by pushing, and Elements copies it out for
 * comparison as a whole. The tests watch isInline, capacity and data to see which storage is in
 * use, next to the contents themselves.
 */
#include "rtl/small_vector.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

using kv::SmallVector;

namespace {

using Small = SmallVector<int, 3>;

std::vector<int> Elements(const Small& v) { return {v.begin(), v.end()}; }

Small Of(std::initializer_list<int> values) {
    Small v;
    for (const int value : values)
        v.pushBack(value);
    return v;
}

} // namespace

TEST(SmallVector, StaysInsideUntilItsInlineRoomIsFullThenTakesOneDoubledBlock) {
    Small v;
    for (int i = 0; i < 3; ++i)
        v.pushBack(i);
    EXPECT_TRUE(v.isInline());
    EXPECT_EQ(v.capacity(), 3u);
    v.pushBack(3);
    EXPECT_FALSE(v.isInline());
    EXPECT_EQ(v.capacity(), 6u);
    // The block of six is full after the value 5, so pushing 6 doubles it to twelve.
    for (int i = 4; i < 7; ++i)
        v.pushBack(i);
    EXPECT_EQ(v.capacity(), 12u);
    EXPECT_EQ(Elements(v), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(SmallVector, ReserveTakesExactlyWhatItIsAskedAndNeverShrinks) {
    Small v = Of({1, 2});
    v.reserve(2);
    EXPECT_TRUE(v.isInline());
    v.reserve(1000);
    EXPECT_EQ(v.capacity(), 1000u);
    // Asking for less than the present capacity changes nothing, and clear drops the elements but
    // keeps the block. The thousand elements appended next therefore fit without another growth.
    v.reserve(10);
    v.clear();
    EXPECT_EQ(v.capacity(), 1000u);
    v.append(std::vector<int>(1000, 7));
    EXPECT_EQ(v.capacity(), 1000u);
    EXPECT_EQ(v.size(), 1000u);
    // The 32-bit size is refused before anything is allocated.
    if constexpr (sizeof(std::size_t) > sizeof(std::uint32_t)) {
        // UINT32_MAX + 1 needs a 64-bit size_t. In a 32-bit one the sum would wrap to 0, a request
        // that is no error, hence the condition around it.
        EXPECT_THROW(v.reserve(std::size_t{UINT32_MAX} + 1), std::length_error);
    }
    EXPECT_EQ(v.capacity(), 1000u);
}

TEST(SmallVector, InsertEraseAndTruncateKeepTheOtherElementsInOrder) {
    Small v = Of({1, 3});
    v.insert(0, 0);
    v.insert(2, 2); // across the inline room's end
    v.insert(4, 4);
    EXPECT_EQ(Elements(v), (std::vector<int>{0, 1, 2, 3, 4}));
    v.erase(0);
    // Positions refer to the list as it stands after the erase before: 1, 2, 3, 4 loses the 4
    // here, then 1, 2, 3 loses the 2.
    v.erase(3);
    v.erase(1);
    EXPECT_EQ(Elements(v), (std::vector<int>{1, 3}));
    v.truncate(1);
    EXPECT_EQ(Elements(v), (std::vector<int>{1}));
    // Truncating to the present size is allowed and changes nothing.
    v.truncate(1);
    v.erase(0);
    EXPECT_TRUE(v.empty());
}

TEST(SmallVector, RefusesEveryPositionOutsideItsElements) {
    for (const bool onHeap : {false, true}) {
        Small v = onHeap ? Of({1, 2, 3, 4}) : Of({1, 2});
        // Bounds follow the size, not the capacity: with two elements inside, position 2 still
        // lies within the inline room of three and must be refused all the same.
        const std::size_t n = v.size();
        EXPECT_THROW(v[n], std::out_of_range) << onHeap;
        EXPECT_THROW(std::as_const(v)[n], std::out_of_range) << onHeap;
        EXPECT_THROW(v.insert(n + 1, 0), std::out_of_range) << onHeap;
        EXPECT_THROW(v.erase(n), std::out_of_range) << onHeap;
        EXPECT_THROW(v.truncate(n + 1), std::out_of_range) << onHeap;
        EXPECT_EQ(v.size(), n) << onHeap; // a refusal changes nothing
    }
    Small empty;
    EXPECT_THROW(empty.erase(0), std::out_of_range);
    EXPECT_THROW(empty[0], std::out_of_range);
}

// Growing frees the old storage: the elements copied in must be read first.
TEST(SmallVector, TakesItsOwnElementsAcrossAGrowth) {
    Small inside = Of({1, 2});
    inside.append(inside.view()); // from the inline room into a new block
    EXPECT_EQ(Elements(inside), (std::vector<int>{1, 2, 1, 2}));
    inside.append(inside.view()); // from one block into the next
    EXPECT_EQ(Elements(inside), (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));
    Small full = Of({5, 6, 7});
    full.pushBack(full[0]);
    // There is room now, so nothing is reallocated, but the insert shifts the very element it is
    // given: 5, 6, 7, 5 must become 5, 5, 6, 7, 5.
    full.insert(0, full[3]);
    EXPECT_EQ(Elements(full), (std::vector<int>{5, 5, 6, 7, 5}));
}

TEST(SmallVector, CopiesAreIndependentAndAMoveLeavesItsSourceEmptyAndInside) {
    for (const Small& original : {Of({1, 2}), Of({1, 2, 3, 4, 5})}) {
        Small copy = original;
        copy[0] = 9;
        EXPECT_EQ(original[0], 1);
        EXPECT_EQ(copy.isInline(), original.isInline());
        // Starts with four elements on the heap, so the assignment replaces its contents once with
        // fewer and once with more.
        Small assigned = Of({7, 7, 7, 7});
        assigned = original;
        EXPECT_EQ(Elements(assigned), Elements(original));

        Small source = original;
        // Taken before the move, because afterwards the source no longer points at these elements.
        // Inline elements live in the object itself and must end up at a new address.
        const int* elements = source.data();
        Small moved = std::move(source);
        EXPECT_EQ(Elements(moved), Elements(original));
        EXPECT_EQ(moved.data() == elements, !original.isInline()); // a block changes hands
        EXPECT_TRUE(source.empty());
        EXPECT_TRUE(source.isInline());
        source.pushBack(4); // and is usable again
        Small target = Of({8, 8, 8, 8, 8});
        target = std::move(moved);
        EXPECT_EQ(Elements(target), Elements(original));
    }
}

TEST(SmallVector, HoldsTextAsBytes) {
    SmallVector<char, 8> text;
    text.append(std::string_view("stamp"));
    text.pushBack('|');
    // Six bytes are in use and thirteen more come, so the text outgrows its inline eight here.
    text.append(std::string_view("a longer line"));
    EXPECT_EQ(std::string_view(text.data(), text.size()), "stamp|a longer line");
    EXPECT_EQ(sizeof text, 16u); // the eight bytes and nothing else beside them
}

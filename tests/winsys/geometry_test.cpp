#include "winsys/geometry.h"

#include <gtest/gtest.h>
#include <limits>

namespace kv::winsys {
namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

// Any four numbers make a rectangle whose extent is defined: the difference,
// saturated where it leaves the range of int.
TEST(Rect, WidthAndHeightAreDefinedForAnyRectangle) {
    struct Case {
        int From, To, Extent;
    };
    const Case cases[] = {
        {0, 10, 10},     {10, 0, -10},     {-5, 5, 10},     {kMin, kMax, kMax}, {kMax, kMin, kMin},
        {kMin, 0, kMax}, {-1, kMax, kMax}, {0, kMin, kMin}, {kMin, kMin, 0},    {kMax - 1, kMax, 1},
    };
    for (const Case& c : cases) {
        const Rect r{c.From, c.From, c.To, c.To};
        EXPECT_EQ(r.width(), c.Extent) << c.From << ".." << c.To;
        EXPECT_EQ(r.height(), c.Extent) << c.From << ".." << c.To;
    }
    static_assert(Rect{kMin, 0, kMax, 1}.width() == kMax);
}

} // namespace
} // namespace kv::winsys

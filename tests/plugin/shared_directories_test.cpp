// What the orders of a tariff session share: one answer per directory and
// session while an order holds it, and no memory kept for sessions gone.
#include "plugin/shared_directories.h"

#include <gtest/gtest.h>
#include <vector>

namespace kv::plugin {
namespace {

constexpr tSharedDirectory kCurrencies = tSharedDirectory::Currencies;
constexpr tSharedDirectory kZones = tSharedDirectory::InputZones;

struct CountedRead {
    int* Reads;
    std::string Line;
    bool Answered = true;
    bool operator()(StringList& list) const {
        ++*Reads;
        list.add(Line);
        return Answered;
    }
};

TEST(SharedDirectories, AnAnswerIsSharedWhileHeldAndAskedAgainOnceNobodyHoldsIt) {
    tSharedDirectories shared;
    int reads = 0;
    SharedList first = shared.Get(kCurrencies, 7, CountedRead{&reads, "RUB"});
    const SharedList second = shared.Get(kCurrencies, 7, CountedRead{&reads, "USD"});
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(first, second);

    const SharedList zones = shared.Get(kZones, 7, CountedRead{&reads, "NORTH"});
    const SharedList otherSession = shared.Get(kCurrencies, 8, CountedRead{&reads, "EUR"});
    EXPECT_EQ(reads, 3) << "a directory and a session of its own each ask";
    EXPECT_EQ((*zones)[0], "NORTH");
    EXPECT_EQ((*otherSession)[0], "EUR");

    first.reset();
    EXPECT_EQ((*shared.Get(kCurrencies, 7, CountedRead{&reads, "USD"}))[0], "RUB") << "still held by one";
    EXPECT_EQ(reads, 3);
}

TEST(SharedDirectories, AFailedReadGivesTheEmptyListAndIsNotKept) {
    tSharedDirectories shared;
    int reads = 0;
    EXPECT_EQ(shared.Get(kZones, 4, CountedRead{&reads, "PART", false}), EmptySharedList());
    const SharedList answered = shared.Get(kZones, 4, CountedRead{&reads, "NORTH"});
    EXPECT_EQ(reads, 2);
    EXPECT_EQ((*answered)[0], "NORTH");
    EXPECT_EQ(shared.Get(kZones, 4, CountedRead{&reads, "SOUTH"}), answered);
    EXPECT_EQ(reads, 2);
}

TEST(SharedDirectories, SessionsThatComeAndGoLeaveNothingBehind) {
    tSharedDirectories shared;
    int reads = 0;
    SharedList alive = shared.Get(kCurrencies, 1, CountedRead{&reads, "RUB"});
    for (std::uint64_t session = 2; session < 10'000; ++session)
        shared.Get(kCurrencies, session, CountedRead{&reads, "RUB"});
    EXPECT_EQ(reads, 9'999);
    EXPECT_LE(shared.KeptCount(), 32u);
    EXPECT_EQ(shared.Get(kCurrencies, 1, CountedRead{&reads, "USD"}), alive)
        << "a held answer survives the sweeps";
}

// The read asks the host, which may make another order of the same session
// before the first answer is in: both get a whole list.
TEST(SharedDirectories, AReadThatMakesAnotherOrderOfTheSessionGetsAWholeList) {
    tSharedDirectories shared;
    int reads = 0;
    SharedList inner;
    const SharedList outer = shared.Get(kZones, 5, [&](StringList& list) {
        inner = shared.Get(kZones, 5, CountedRead{&reads, "INNER"});
        list.add("OUTER");
        return true;
    });
    EXPECT_EQ(reads, 1);
    EXPECT_EQ((*inner)[0], "INNER");
    EXPECT_EQ((*outer)[0], "OUTER");
    EXPECT_EQ(shared.Get(kZones, 5, CountedRead{&reads, "LATER"}), outer) << "the last answer in is kept";
}

TEST(SharedDirectories, ClearForgetsButHoldersKeepTheirLists) {
    tSharedDirectories shared;
    int reads = 0;
    const SharedList held = shared.Get(kCurrencies, 3, CountedRead{&reads, "RUB"});
    shared.Clear();
    EXPECT_EQ(shared.KeptCount(), 0u);
    EXPECT_NE(shared.Get(kCurrencies, 3, CountedRead{&reads, "USD"}), held);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ((*held)[0], "RUB");
    EXPECT_TRUE(EmptySharedList()->empty());
}

} // namespace
} // namespace kv::plugin

#include "plugin/key_index.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace kv::plugin;

namespace {

// Keys whose probe starts from slot `home` of a table of 4096 slots, and so
// from the same slot of every smaller table.
std::vector<std::uint32_t> KeysAt(std::size_t home, std::size_t count) {
    std::vector<std::uint32_t> keys;
    for (std::uint32_t key = 1; keys.size() < count; ++key)
        if (tKeyIndex::HomeOf(key, 4096) == home) keys.push_back(key);
    return keys;
}

struct Positions {
    std::uint32_t Blank = tKeyIndex::kNoPosition;
    std::uint32_t Proxy = tKeyIndex::kNoPosition;
};

void ExpectHolds(const tKeyIndex& index, const std::map<std::uint32_t, Positions>& model,
                 const std::vector<std::uint32_t>& every, const std::string& step) {
    EXPECT_EQ(index.Count(), model.size()) << step;
    for (const std::uint32_t key : every) {
        const tKeyIndex::Slot* slot = index.Find(key);
        const auto expected = model.find(key);
        if (expected == model.end()) {
            EXPECT_EQ(slot, nullptr) << step << ": key " << key << " was removed";
            continue;
        }
        ASSERT_NE(slot, nullptr) << step << ": key " << key << " is lost";
        EXPECT_EQ(slot->At(ksBlank), expected->second.Blank) << step << ": key " << key;
        EXPECT_EQ(slot->At(ksProxy), expected->second.Proxy) << step << ": key " << key;
    }
}

} // namespace

// Three groups of keys that share their first slot, into a table of 64:
// six at slot 8, then twenty from the last slot wrapping round past slot 0
// up to the six at slot 8 and on beyond them, then six from slot 0 at the
// end of it all. Removing from the chain's start, middle and end, on either
// side of the wrap, must leave every other key findable however the chain
// shifts back, and a key sitting at its own first slot stays there.
TEST(KeyIndex, KeysSharingOneProbeChainStayFoundAsOthersGo) {
    std::vector<std::uint32_t> every = KeysAt(512, 6);
    for (const std::size_t home : {4095u, 0u}) {
        const std::vector<std::uint32_t> group = KeysAt(home, home == 0 ? 6 : 20);
        every.insert(every.end(), group.begin(), group.end());
    }

    tKeyIndex index;
    std::map<std::uint32_t, Positions> model;
    for (std::uint32_t i = 0; i < every.size(); ++i) {
        index.Set(every[i], ksBlank, i);
        model[every[i]].Blank = i;
    }
    constexpr std::size_t kShared = 10;
    index.Set(every[kShared], ksProxy, 100);
    model[every[kShared]].Proxy = 100;
    ExpectHolds(index, model, every, "filled");

    // Just before the keys at slot 8, the chain's start, one at slot 8, the
    // end, one in the middle past the wrap, the first from slot 0.
    const std::size_t removals[] = {13, 6, 2, 31, 20, 26, 0, kShared};
    for (const std::size_t gone : removals) {
        const std::uint32_t key = every[gone];
        index.Move(key, ksBlank, static_cast<std::uint32_t>(gone), tKeyIndex::kNoPosition);
        model[key].Blank = tKeyIndex::kNoPosition;
        if (model[key].Proxy == tKeyIndex::kNoPosition) model.erase(key);
        ExpectHolds(index, model, every, "removed " + std::to_string(gone));
    }
    // The key whose blank went keeps its proxy until that goes too; then
    // the rest go in the order they came.
    index.Move(every[kShared], ksProxy, 100, tKeyIndex::kNoPosition);
    model.erase(every[kShared]);
    ExpectHolds(index, model, every, "the proxy of the shared key");
    for (std::uint32_t i = 0; i < every.size(); ++i) {
        index.Move(every[i], ksBlank, i, tKeyIndex::kNoPosition);
        model.erase(every[i]);
        ExpectHolds(index, model, every, "emptying, removed " + std::to_string(i));
    }
}

TEST(KeyIndex, MovesOnlyThePositionItHolds) {
    tKeyIndex index;
    index.Set(7, ksBlank, 3);
    index.Set(7, ksProxy, 4);

    index.Move(7, ksBlank, 9, 1); // a position the index no longer names
    index.Move(8, ksBlank, 3, 1); // a key it never held
    index.Move(7, ksProxy, 4, 2);
    ASSERT_NE(index.Find(7), nullptr);
    EXPECT_EQ(index.Find(7)->At(ksBlank), 3u);
    EXPECT_EQ(index.Find(7)->At(ksProxy), 2u);
    EXPECT_EQ(index.Count(), 1u);

    index.Clear();
    EXPECT_EQ(index.Find(7), nullptr);
    index.Move(7, ksBlank, 3, tKeyIndex::kNoPosition);
    EXPECT_EQ(index.Count(), 0u);
    EXPECT_EQ(index.Find(0), nullptr) << "key 0 marks a free slot";
}

// Growing rehashes every key into the larger table; consecutive blank
// handles are what the registry adds most.
TEST(KeyIndex, GrowingKeepsEveryKey) {
    tKeyIndex index;
    std::map<std::uint32_t, Positions> model;
    std::vector<std::uint32_t> every;
    for (std::uint32_t i = 0; i < 5000; ++i) {
        const std::uint32_t key = 0xCB560001u + 2 * i;
        index.Set(key, ksBlank, i);
        model[key].Blank = i;
        every.push_back(key);
    }
    every.push_back(0xCB560000u);
    ExpectHolds(index, model, every, "5000 keys");
}

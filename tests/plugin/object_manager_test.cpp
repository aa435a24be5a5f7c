#include "fake_blank_class.h"
#include "plugin/object_manager.h"
#include "plugin/rmt_proxies.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kv::plugin;

namespace {

struct ModelEntry {
    std::uint32_t Key;
    tObjectKind Kind;
    std::uint32_t Reference; // a blank's host reference
};

// Every entry where the model has it, by walking, by position and by key,
// whatever was freed around it and however the entries were closed up.
void ExpectEntries(tObjectManager& manager, const std::vector<ModelEntry>& model, const std::string& step) {
    ASSERT_EQ(manager.Count(), model.size()) << step;
    const tObjectManagerEntries entries = manager.Entries();
    ASSERT_EQ(entries.Count(), model.size()) << step;
    std::size_t position = 0;
    for (const tObjectManagerItem& item : entries) {
        ASSERT_LT(position, model.size()) << step;
        EXPECT_EQ(item.Key, model[position].Key) << step << ", position " << position;
        EXPECT_EQ(item.Kind, model[position].Kind) << step << ", position " << position;
        EXPECT_EQ(&entries.At(position), &item) << step << ", position " << position;
        ++position;
    }
    EXPECT_EQ(position, model.size()) << step;
    for (std::size_t i = 0; i < model.size(); ++i) {
        const std::uint32_t key = model[i].Key;
        const auto first =
            std::find_if(model.begin(), model.end(), [&](const ModelEntry& e) { return e.Key == key; });
        std::int32_t index = -1;
        ASSERT_NE(manager.FindItem(key, index), nullptr) << step << ", key " << key;
        EXPECT_EQ(index, first - model.begin()) << step << ", key " << key;
        const ObjectRef object = entries.At(i).Obj;
        const ObjectRef byKind = model[i].Kind == okBlank ? manager.FindBlank(key) : manager.CallFor(key);
        EXPECT_EQ(byKind, object) << step << ", key " << key;
    }
    ASSERT_EQ(manager.Count(), model.size()) << step << ": every proxy was found, none created";
}

} // namespace

// Seven blanks and a call sharing the fourth blank's key; each case frees the
// key of the entry at each position in turn (negative: from the newest), so
// the freed ones pile up in the middle, at either end, and outnumber the live
// ones (the entries close up) while some remain. A blank made afterwards is
// the newest, and the registry frees what is left in registration order.
TEST(ObjectManager, EntriesKeepTheirOrderAndPositionsWhereverOthersAreFreed) {
    struct Case {
        const char* What;
        std::vector<int> Frees;
    };
    const Case cases[] = {
        {"oldest first", {0, 0, 0, 0, 0, 0}},
        {"newest first", {-1, -1, -1, -1, -1, -1}},
        {"the middle out", {3, 3, 2, 2, 1, 1}},
        {"both ends in turn", {0, -1, 0, -1, 0, -1}},
        {"the shared key's blank, then its call", {3, 6, 0, 1}},
    };
    for (const Case& c : cases) {
        kv::testing::FakeBlankClass blanks;
        std::vector<ModelEntry> model;
        {
            tObjectManager manager;
            const auto createBlank = [&](std::uint32_t reference) {
                model.push_back(
                    {manager.CreateBlank(blanks, reference, 0, 5, 0, nullptr, 0), okBlank, reference});
            };
            for (std::uint32_t reference = 1; reference <= 7; ++reference)
                createBlank(reference);
            manager.CallFor(model[3].Key);
            model.push_back({model[3].Key, okCall, 0});
            ExpectEntries(manager, model, std::string(c.What) + ", made");

            for (const int at : c.Frees) {
                const auto position =
                    static_cast<std::size_t>(at < 0 ? static_cast<int>(model.size()) + at : at);
                const std::uint32_t key = model[position].Key;
                ASSERT_TRUE(manager.FreeObject(key)) << c.What;
                model.erase(std::find_if(model.begin(), model.end(),
                                         [&](const ModelEntry& e) { return e.Key == key; }));
                ExpectEntries(manager, model, std::string(c.What) + ", freed " + std::to_string(at));
            }
            createBlank(8);
            ExpectEntries(manager, model, std::string(c.What) + ", made one more");
            blanks.Log.DestroyedReferences.clear();
        }
        std::vector<std::uint32_t> left;
        for (const ModelEntry& e : model)
            if (e.Kind == okBlank) left.push_back(e.Reference);
        EXPECT_EQ(blanks.Log.DestroyedReferences, left) << c.What;
        EXPECT_EQ(blanks.Log.Created, blanks.Log.Destroyed) << c.What;
    }
}

namespace {

// A blank that runs the test's hook as it goes, as one whose destructor asks
// the host does when the host calls back into the module.
class HookedBlank : public kv::testing::FakeBlank {
public:
    HookedBlank(kv::testing::BlankLog& log, std::uint32_t reference,
                const std::function<void(std::uint32_t)>& hook)
        : FakeBlank(log, reference), Hook(hook) {}
    ~HookedBlank() override {
        if (Hook) Hook(GetHostHandle());
    }
    HookedBlank(const HookedBlank&) = delete;
    HookedBlank& operator=(const HookedBlank&) = delete;

private:
    const std::function<void(std::uint32_t)>& Hook;
};

class HookedBlankClass : public kv::testing::FakeBlankClass {
public:
    ObjectRef Create(std::uint32_t hostReference, std::uint32_t, std::int32_t, std::int32_t) const override {
        return std::make_shared<HookedBlank>(Log, hostReference, Hook);
    }

    // Called with the host reference of each blank as it goes.
    std::function<void(std::uint32_t)> Hook;
};

} // namespace

// The blank going has left the registry when its destructor runs; what the
// destructor frees and creates meanwhile is where it belongs afterwards, also
// when the free closed the entries up under it.
TEST(ObjectManager, AnObjectGoingMayFreeAndCreateOthers) {
    struct Case {
        const char* What;
        std::vector<std::uint32_t> FreedBefore; // host references
        std::uint32_t Going, FreedByIt;
        std::vector<std::uint32_t> Left; // in registration order, 9 made by the one going
    };
    const Case cases[] = {
        {"in the middle", {}, 2, 4, {1, 3, 5, 9}},
        {"after it closed the entries up", {1, 3}, 2, 4, {5, 9}},
    };
    for (const Case& c : cases) {
        HookedBlankClass blanks;
        tObjectManager manager;
        std::vector<std::uint32_t> keys{0};
        for (std::uint32_t reference = 1; reference <= 5; ++reference)
            keys.push_back(manager.CreateBlank(blanks, reference, 0, 5, 0, nullptr, 0));
        for (const std::uint32_t reference : c.FreedBefore)
            manager.FreeObject(keys[reference]);

        bool sawItGone = false;
        blanks.Hook = [&](std::uint32_t reference) {
            if (reference != c.Going) return;
            sawItGone = !manager.FindBlank(keys[reference]) && manager.Count() == 4 - c.FreedBefore.size();
            EXPECT_TRUE(manager.FreeObject(keys[c.FreedByIt])) << c.What;
            keys.push_back(manager.CreateBlank(blanks, 9, 0, 5, 0, nullptr, 0));
        };
        ASSERT_TRUE(manager.FreeObject(keys[c.Going])) << c.What;
        EXPECT_TRUE(sawItGone) << c.What;
        blanks.Hook = nullptr;

        std::vector<ModelEntry> model;
        for (const std::uint32_t reference : c.Left)
            model.push_back({keys[reference == 9 ? 6 : reference], okBlank, reference});
        ExpectEntries(manager, model, c.What);
    }
}

// Destroying the registry frees what destructors create on the way too, and
// an object created so may be freed by a later one's destructor: nothing is
// left behind and nothing goes twice.
TEST(ObjectManager, DestroyingItFreesWhatDestructorsCreateOnTheWay) {
    HookedBlankClass blanks;
    {
        std::uint32_t made = 0;
        tObjectManager manager;
        for (std::uint32_t reference = 1; reference <= 3; ++reference)
            manager.CreateBlank(blanks, reference, 0, 5, 0, nullptr, 0);
        blanks.Hook = [&](std::uint32_t reference) {
            if (reference == 1) made = manager.CreateBlank(blanks, 9, 0, 5, 0, nullptr, 0);
            if (reference == 2) {
                EXPECT_TRUE(manager.FreeObject(made));
            }
        };
    }
    EXPECT_EQ(blanks.Log.DestroyedReferences, (std::vector<std::uint32_t>{1, 9, 2, 3}));
    EXPECT_EQ(blanks.Log.Created, blanks.Log.Destroyed);
}

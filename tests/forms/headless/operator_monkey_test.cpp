// The operator as a monkey at the credit enquiry's window (host/operator_monkey.h):
// random keys, characters and clicks, with the office answering and the host
// doing its own now and then, and every promise of the module checked after
// each action. The test command plays a bounded number of actions from a fixed
// seed; KV_MONKEY_ACTIONS and KV_MONKEY_SEED play others (scripts/monkey.sh
// plays 100,000). The seed and the count are printed, so a finding replays.
#include "host/operator_monkey.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace kv::testing {
namespace {

// Twenty to thirty seconds under the sanitizers on a busy machine (100,000
// take about two minutes and a half).
constexpr std::size_t kActionsInTheTestCommand = 15000;
constexpr std::uint32_t kSeed = 20261214;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

TEST(OperatorMonkey, RandomActionsAtTheWindowKeepTheModulesPromises) {
    const std::size_t actions = FromEnvironment("KV_MONKEY_ACTIONS", kActionsInTheTestCommand);
    const auto seed = static_cast<std::uint32_t>(FromEnvironment("KV_MONKEY_SEED", kSeed));
    std::cout << "operator monkey: " << actions << " actions, seed " << seed << '\n';
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> bytes(actions * host::OperatorMonkey::kActionSize);
    for (std::uint8_t& value : bytes)
        value = static_cast<std::uint8_t>(byte(generator));

    host::OperatorMonkey monkey(::testing::TempDir() + "operator_monkey");
    monkey.Play(bytes);
    ASSERT_TRUE(monkey.Faults().empty()) << monkey.Faults().front() << " (seed " << seed << ")";
    EXPECT_EQ(monkey.Played(), actions);
}

} // namespace
} // namespace kv::testing

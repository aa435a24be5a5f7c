// The host's most frequent round trip: create an order from its stored text
// (manager message 2), save it back (blank message 0x30001), free it. The
// baseline in the same run only copies the same text and splits it into a
// plain vector of lines, the least any reader of the text must do.
#include "bench_host.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace kv::bench;

// About 2 KB as the module writes it: the base keys, the keys the module's
// blank classes add, and a history.
const std::string& RoundTripText() {
    static const std::string kText = [] {
        Module module;
        return SavedText(StoredText(60));
    }();
    return kText;
}

void BM_CreateSaveFree(benchmark::State& state) {
    const std::string& text = RoundTripText();
    Module module;
    Message save(16 * 1024);
    for (auto _ : state) {
        const std::uint32_t handle = CreateBlank(1000, text);
        save.Put32(kv::blank::BlankTextRecord::kRoom, 16 * 1024 - kv::blank::BlankTextRecord::kText);
        Send(handle, 0x30001, save.Data());
        benchmark::DoNotOptimize(save.Data());
        FreeObject(handle);
    }
    state.counters["text bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_CreateSaveFree);

void BM_BaselineCopyAndSplit(benchmark::State& state) {
    const std::string& text = RoundTripText();
    for (auto _ : state) {
        const std::string copy(text);
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < copy.size();) {
            std::size_t end = copy.find("\r\n", start);
            if (end == std::string::npos) end = copy.size();
            lines.emplace_back(copy, start, end - start);
            start = end + 2;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["text bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_BaselineCopyAndSplit);

} // namespace

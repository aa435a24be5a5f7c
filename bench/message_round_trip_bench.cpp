// The host's most frequent round trip: create an order from its stored text
// (manager message 2), save it back (blank message 0x30001), free it; and its
// halves, create and free, and save alone. The baselines in the same run do
// only the work no reader or writer of the text can skip: copy the text and
// split it into a plain vector of lines, and join such lines back with CR LF.
#include "bench_host.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace kv::bench;

constexpr std::size_t kRoom = 16 * 1024;

// A whole credit enquiry as the module writes it, so that every key the
// module's blank classes read and write is in it.
const std::string& RoundTripText() {
    static const std::string kText = [] {
        Module module;
        return SavedText(CreditOrderText());
    }();
    return kText;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.emplace_back(text, start, end - start);
        start = end + 2;
    }
    return lines;
}

void Save(std::uint32_t handle, Message& save) {
    save.Put32(kv::blank::BlankTextRecord::kRoom, kRoom - kv::blank::BlankTextRecord::kText);
    Send(handle, 0x30001, save.Data());
    benchmark::DoNotOptimize(save.Data());
}

void CountText(benchmark::State& state) {
    state.counters["text bytes"] = static_cast<double>(RoundTripText().size());
}

void BM_CreateSaveFree(benchmark::State& state) {
    const std::string& text = RoundTripText();
    Module module;
    Message save(kRoom);
    for (auto _ : state) {
        const std::uint32_t handle = CreateBlank(1000, text);
        Save(handle, save);
        FreeObject(handle);
    }
    CountText(state);
}
BENCHMARK(BM_CreateSaveFree);

void BM_CreateFree(benchmark::State& state) {
    const std::string& text = RoundTripText();
    Module module;
    for (auto _ : state)
        FreeObject(CreateBlank(1000, text));
    CountText(state);
}
BENCHMARK(BM_CreateFree);

void BM_Save(benchmark::State& state) {
    Module module;
    const std::uint32_t handle = CreateBlank(1000, RoundTripText());
    Message save(kRoom);
    for (auto _ : state)
        Save(handle, save);
    FreeObject(handle);
    CountText(state);
}
BENCHMARK(BM_Save);

void BM_BaselineCopyAndSplit(benchmark::State& state) {
    const std::string& text = RoundTripText();
    for (auto _ : state) {
        const std::string copy(text);
        std::vector<std::string> lines = SplitLines(copy);
        benchmark::DoNotOptimize(lines.data());
    }
    CountText(state);
}
BENCHMARK(BM_BaselineCopyAndSplit);

void BM_BaselineJoinLines(benchmark::State& state) {
    const std::vector<std::string> lines = SplitLines(RoundTripText());
    for (auto _ : state) {
        std::string text;
        for (const std::string& line : lines)
            text.append(line).append("\r\n");
        benchmark::DoNotOptimize(text.data());
    }
    CountText(state);
}
BENCHMARK(BM_BaselineJoinLines);

} // namespace

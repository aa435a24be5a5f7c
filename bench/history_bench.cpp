// Orders with long histories: creating one from its stored text, saving it
// and asking the print macro HISTORY's value, with 6,000 and 60,000 history
// entries.
#include "bench_host.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kv::bench;

// Times the creation alone: the order is freed with the clock paused, so the registry holds one
// order at a time.
void BM_HistoryLoad(benchmark::State& state) {
    Module module;
    const std::string stored = StoredText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const std::uint32_t handle = CreateBlank(1000, stored);
        state.PauseTiming();
        FreeObject(handle);
        state.ResumeTiming();
    }
    state.counters["text bytes"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_HistoryLoad)->ArgName("entries")->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_HistorySave(benchmark::State& state) {
    Module module;
    const std::string stored = StoredText(static_cast<std::size_t>(state.range(0)));
    const std::uint32_t handle = CreateBlank(1000, stored);
    // The module may write keys the stored text lacks, so the saved text can be longer than the
    // stored one; the buffer allows for twice its size.
    const std::size_t room = stored.size() * 2;
    Message save(kv::blank::BlankTextRecord::kText + room);
    for (auto _ : state) {
        // The module returns the text's length in this same field, so the room must be set again
        // before each save.
        save.Put32(kv::blank::BlankTextRecord::kRoom, static_cast<std::uint32_t>(room));
        benchmark::DoNotOptimize(Send(handle, 0x30001, save.Data()));
    }
    FreeObject(handle);
    state.counters["text bytes"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_HistorySave)->ArgName("entries")->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

// Manager message 3 for HISTORY, which has no typed value: what it costs
// must not grow with the history.
void BM_HistoryMacroValue(benchmark::State& state) {
    Module module;
    const std::uint32_t handle = CreateBlank(1000, StoredText(static_cast<std::size_t>(state.range(0))));
    Message macro(kv::plugin::MacroValueRecord::kSize + kMacroRoom);
    for (auto _ : state)
        benchmark::DoNotOptimize(MacroValue(handle, "HISTORY", macro));
    FreeObject(handle);
}
BENCHMARK(BM_HistoryMacroValue)->ArgName("entries")->Arg(6000)->Arg(60000)->Unit(benchmark::kMicrosecond);

} // namespace

// The registry with as many live orders as a workstation keeps for a shift:
// messages to the newest and the oldest order, freeing, creating and the
// module's stop with orders left over.
#include "bench_host.h"
#include "live_bytes.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace kv::bench;

constexpr std::uint32_t kFirstReference = 0x00A00000;

std::vector<std::uint32_t> CreateBlanks(std::int64_t count, std::string_view stored = {}) {
    std::vector<std::uint32_t> handles;
    handles.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        handles.push_back(CreateBlank(kFirstReference + static_cast<std::uint32_t>(i), stored));
    return handles;
}

void FreeAll(const std::vector<std::uint32_t>& handles) {
    for (const std::uint32_t handle : handles)
        FreeObject(handle);
}

// Argument 0: live orders; argument 1: 1 for the newest, 0 for the oldest.
std::uint32_t Target(const std::vector<std::uint32_t>& handles, const benchmark::State& state) {
    return state.range(1) ? handles.back() : handles.front();
}

void LiveAndWhich(benchmark::internal::Benchmark* b) {
    b->ArgNames({"live", "newest"});
    for (std::int64_t live : {10, 1000, 10000})
        for (std::int64_t newest : {1, 0})
            b->Args({live, newest});
}

// Blank message 0x30002: property 14, the order's status.
void BM_BlankMessage(benchmark::State& state) {
    Module module;
    const auto handles = CreateBlanks(state.range(0));
    const std::uint32_t target = Target(handles, state);
    using namespace kv::blank::PropertyRecord;
    Message status(kSize + 4);
    for (auto _ : state) {
        status.Put32(kCode, 14);
        status.Put32(kLength, 4);
        status.Put32(kOffset, kSize);
        benchmark::DoNotOptimize(Send(target, 0x30002, status.Data()));
    }
    FreeAll(handles);
}
BENCHMARK(BM_BlankMessage)->Apply(LiveAndWhich);

// Manager message 3: the value of the print macro STATUS.
void BM_MacroValue(benchmark::State& state) {
    Module module;
    const auto handles = CreateBlanks(state.range(0));
    const std::uint32_t target = Target(handles, state);
    Message macro(kv::plugin::MacroValueRecord::kSize + kMacroRoom);
    for (auto _ : state)
        benchmark::DoNotOptimize(MacroValue(target, "STATUS", macro));
    FreeAll(handles);
}
BENCHMARK(BM_MacroValue)->Apply(LiveAndWhich);

// Manager message 1 with a key nothing is registered under.
void BM_FreeUnknownKey(benchmark::State& state) {
    Module module;
    const auto handles = CreateBlanks(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(FreeObject(0x00001234));
    FreeAll(handles);
}
BENCHMARK(BM_FreeUnknownKey)->ArgName("live")->Arg(10)->Arg(1000)->Arg(10000);

// Creating N new orders (total); they are freed untimed.
void BM_CreateBlanks(benchmark::State& state) {
    Module module;
    for (auto _ : state) {
        const auto handles = CreateBlanks(state.range(0));
        state.PauseTiming();
        FreeAll(handles);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateBlanks)->ArgName("blanks")->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating N new orders of one tariff session with a host that answers the
// directories they are made with (total): the first asks, the others share.
void BM_CreateBlanksOfOneSession(benchmark::State& state) {
    Module module(tBenchHost::Directories);
    for (auto _ : state) {
        const auto handles = CreateBlanks(state.range(0));
        state.PauseTiming();
        FreeAll(handles);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateBlanksOfOneSession)->ArgName("blanks")->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Freeing N orders oldest first, as a shift's orders go (total).
void BM_FreeBlanksOldestFirst(benchmark::State& state) {
    Module module;
    for (auto _ : state) {
        state.PauseTiming();
        const auto handles = CreateBlanks(state.range(0));
        state.ResumeTiming();
        FreeAll(handles);
    }
}
BENCHMARK(BM_FreeBlanksOldestFirst)
    ->ArgName("blanks")
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMicrosecond);

// The module's stop with N orders left over.
void BM_FinalizeWithBlanksLeft(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Module::Start();
        CreateBlanks(state.range(0));
        state.ResumeTiming();
        Module::Stop();
    }
}
BENCHMARK(BM_FinalizeWithBlanksLeft)
    ->ArgName("blanks")
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// The heap a live order holds, registry entry included: a new order, and one
// from a whole stored credit enquiry (its text's size beside it).
void BM_MemoryPerLiveBlank(benchmark::State& state) {
    constexpr std::int64_t kBlanks = 1000;
    Module module;
    const std::string stored = state.range(0) ? SavedText(CreditOrderText()) : std::string();
    double perBlank = 0;
    double blocksPerBlank = 0;
    for (auto _ : state) {
        const std::size_t before = LiveBytes();
        const std::size_t blocksBefore = LiveBlocks();
        const auto handles = CreateBlanks(kBlanks, stored);
        perBlank = static_cast<double>(LiveBytes() - before) / kBlanks;
        blocksPerBlank = static_cast<double>(LiveBlocks() - blocksBefore) / kBlanks;
        state.PauseTiming();
        FreeAll(handles);
        state.ResumeTiming();
    }
    state.counters["bytes per blank"] = perBlank;
    state.counters["blocks per blank"] = blocksPerBlank;
    state.counters["text bytes"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_MemoryPerLiveBlank)
    ->ArgName("stored")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);

} // namespace

// What making the game's sounds costs: the whole bank (every clip made
// afresh, as on a first run) and each clip alone.
#include <benchmark/benchmark.h>

#include "engine/audio/SoundBank.h"

using namespace engine;

static void BM_SoundBankWhole(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& name : SoundBank::names()) benchmark::DoNotOptimize(SoundBank::synthesize(name));
}
BENCHMARK(BM_SoundBankWhole)->Unit(benchmark::kMillisecond);

static void BM_SoundBankClip(benchmark::State& state) {
    const std::string& name = SoundBank::names()[state.range(0)];
    state.SetLabel(name);
    for (auto _ : state) benchmark::DoNotOptimize(SoundBank::synthesize(name));
}
BENCHMARK(BM_SoundBankClip)
    ->DenseRange(0, static_cast<int>(SoundBank::names().size()) - 1)
    ->Unit(benchmark::kMillisecond);

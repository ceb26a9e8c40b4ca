// The engine's frame with many behaviours whose frame and step hooks do
// nothing: the fixed cost the engine adds per behaviour, and the heap
// allocations per frame in that steady state (target: none).
#include <benchmark/benchmark.h>

#include "common/AllocationCounter.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace {

struct Idle : engine::Behaviour {
    void Update() override {}
    void FixedUpdate() override {}
};

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    engine::Engine e;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) e.CreateGameObject("Idle")->AddComponent<Idle>();
    // Warm up: starts run, lists settle.
    for (int i = 0; i < 120; ++i) e.Tick(1.0 / 60);
    long long allocsBefore = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        e.Tick(1.0 / 60);
        ++frames;
    }
    long long allocs = bench::Allocations() - allocsBefore;
    state.counters["behaviours"] = count;
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        double(count) * double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

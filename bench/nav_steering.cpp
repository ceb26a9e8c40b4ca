// The steering step with a crowd chasing one moving target, as a level full
// of zombies chasing the player does: every arrival is answered with a new
// order to where the target is now (planned at the next step), crowds press
// together at the target and report stuck.
//
// One iteration is one steering step (NavWorld::Step, 0.02 s). Counters:
// per_unit_step (seconds per unit per step), allocs (heap allocations per
// step, counted after a warm-up), events (events per step).
#include <benchmark/benchmark.h>

#include <cmath>

#include "common/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavEventBus.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavUnit.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"

namespace {

using engine::Vector3;

// One handler for the crowd (the game's zombies each filter every event; that
// cost belongs to the game, not to steering).
class Reorder : public engine::NavEventHandler {
  public:
    Vector3 target{0.0f};
    long long events = 0;
    void OnNavEvent(engine::NavEvent& e) override {
        ++events;
        if (e.kind != engine::NavEventKind::WaypointReached &&
            e.kind != engine::NavEventKind::DestinationReached &&
            e.kind != engine::NavEventKind::NoRoute)
            return;
        engine::GetUnit(*e.gameObject).MoveTo(target, false);
    }
};

Vector3 TargetAt(int step) {
    const float t = static_cast<float>(step) * 0.02f;
    return Vector3(32 + 4 * std::cos(t * 0.5f), 0, 32 + 4 * std::sin(t * 0.5f));
}

void BM_SteeringChase(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    engine::Engine engine;
    // Pillars every 8 cells, away from the target's circle.
    for (int z = 4; z < 64; z += 8) {
        for (int x = 4; x < 64; x += 8) {
            if (std::abs(x - 32) < 8 && std::abs(z - 32) < 8) continue;
            engine::GameObject* o = engine.CreateGameObject("Pillar");
            o->transform().SetPosition({x + 0.5f, 1, z + 0.5f});
            o->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
        }
    }
    engine::GameObject* g = engine.CreateGameObject("Grid");
    auto* grid = g->AddComponent<engine::NavGrid>();
    grid->cellsX = grid->cellsZ = 64;
    grid->Initialize();

    engine::NavWorld& world = engine::NavWorld::Get();
    Reorder reorder;
    reorder.target = TargetAt(0);
    world.events().Subscribe(reorder);
    for (int i = 0; i < units; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(units);
        const float r = 24.0f + static_cast<float>(i % 5);
        engine::GameObject* o = engine.CreateGameObject("Zombie");
        o->transform().SetPosition({32 + r * std::cos(a), 0, 32 + r * std::sin(a)});
        engine::GetUnit(*o).MoveTo(reorder.target, false);
    }

    int step = 0;
    for (; step < 1000; ++step) {  // warm-up: buffers grow, the crowd gets going
        reorder.target = TargetAt(step);
        world.Step(0.02f);
    }
    const long long events0 = reorder.events;
    // Counted around the step alone: the benchmark loop itself may allocate.
    long long allocs = 0;
    for (auto _ : state) {
        reorder.target = TargetAt(step++);
        const long long before = bench::Allocations();
        world.Step(0.02f);
        allocs += bench::Allocations() - before;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["per_unit_step"] = benchmark::Counter(
        static_cast<double>(units),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs) / steps);
    state.counters["events"] =
        benchmark::Counter(static_cast<double>(reorder.events - events0) / steps);
    world.events().Unsubscribe(reorder);
}

BENCHMARK(BM_SteeringChase)
    ->Arg(500)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

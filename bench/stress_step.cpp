// The stress scene (a flat town, its navigation grid, the soldier and a
// horde chasing him) at 50 to 800 zombies: the wall time of one physics step
// (FixedUpdate, tweens, steering, the physics world, contact dispatch) and of
// one whole frame, as medians after the horde has settled, with steering and the
// physics world apart. Then a steady fight at 200: the soldier turns on the
// spot firing, zombies die (shot by him, and one shot dead every quarter
// second), go back to the pool and come again, coins drop and health bars
// come and go; the heap allocations per frame there are
// counted (ours and Bullet's), and where there are any, the call sites that made them are
// printed (to stderr) with how often each was seen.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <execinfo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "app/InputBridge.h"
#include "app/StressHorde.h"
#include "common/AllocationCounter.h"
#include "common/GameRig.h"
#include "enemies/EnemyHealth.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// The scaling runs settle for 5 s (every zombie has climbed out and is
// chasing) and measure 2 s; the steady fight warms up for 10 s and counts
// over 5 s.
constexpr int kSettleFrames = 300;
constexpr int kMeasuredFrames = 120;
constexpr int kFightWarmUpFrames = 600;
constexpr int kFightFrames = 300;
constexpr int kKillEvery = 15;

app::StressHorde* Horde() {
    engine::GameObject* o = engine::GameObject::Find("StressHorde");
    return o ? o->GetComponent<app::StressHorde>() : nullptr;
}

int Kills() {
    game::GameController* c = game::GameController::Instance.get();
    return c ? c->sceneEnemyNumber() : 0;
}

// The stress scene with `zombies` chasing, started and warmed up.
bool OpenStress(benchmark::State& state, bench::GameRig& rig, int zombies) {
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return false;
    }
    if (std::string err = rig.Load("Stress"); !err.empty()) {
        state.SkipWithError(err.c_str());
        return false;
    }
    app::StressHorde* horde = Horde();
    if (!horde) {
        state.SkipWithError("the stress scene has no horde");
        return false;
    }
    horde->count = zombies;
    rig.Frames(1);
    bench::GameRig::StartLevel();
    return true;
}

void BM_StressStep(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    bench::GameRig rig("stress");
    if (!OpenStress(state, rig, zombies)) return;
    rig.Frames(kSettleFrames);
    bench::StepTimers timers(rig.engine());
    std::vector<double> frames;
    frames.reserve(kMeasuredFrames);
    std::vector<double> alive;
    alive.reserve(kMeasuredFrames);
    // Where the physics world's share goes, and what it holds.
    const auto& world = rig.engine().Subsystem<engine::PhysicsWorld>();
    std::vector<double> simulate, bookkeeping, dispatch, manifolds, events;
    for (auto* v : {&simulate, &bookkeeping, &dispatch, &manifolds, &events})
        v->reserve(kMeasuredFrames);
    const long long allocsBefore = bench::Allocations();
    for (auto _ : state) {
        const auto t0 = bench::Clock::now();
        rig.engine().Tick(bench::GameRig::kFrame);
        const double ms = bench::Ms(bench::Clock::now() - t0);
        frames.push_back(ms);
        state.SetIterationTime(ms / 1e3);
        alive.push_back(Horde()->Alive());
        const engine::PhysicsWorld::StepStats& st = world.lastStep();
        simulate.push_back(st.simulate * 1e3);
        bookkeeping.push_back(st.bookkeeping * 1e3);
        dispatch.push_back(st.dispatch * 1e3);
        manifolds.push_back(st.manifolds);
        events.push_back(st.events);
    }
    const double allocs = double(bench::Allocations() - allocsBefore);
    state.counters["zombies"] = zombies;
    state.counters["alive_median"] = bench::Median(alive);
    state.counters["step_ms"] = bench::Median(timers.step());
    state.counters["frame_ms"] = bench::Median(frames);
    state.counters["steer_ms"] = bench::Median(timers.nav());
    state.counters["physics_ms"] = bench::Median(timers.physics());
    state.counters["step_ms_max"] = bench::Max(timers.step());
    state.counters["bullet_ms"] = bench::Median(simulate);
    state.counters["contacts_ms"] = bench::Median(bookkeeping);
    state.counters["dispatch_ms"] = bench::Median(dispatch);
    state.counters["manifolds"] = bench::Median(manifolds);
    state.counters["events"] = bench::Median(events);
    state.counters["allocs_per_frame"] = frames.empty() ? 0 : allocs / double(frames.size());
}

BENCHMARK(BM_StressStep)
    ->ArgName("zombies")
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Call sites of the allocations seen while recording: raw return addresses
// in fixed tables, so recording never allocates. Ours and Bullet's are kept
// apart, each sampled every n-th time (ours more densely, as they are the
// fewer), so the sample spreads over the whole measured stretch rather than
// its first frame and Bullet's many do not crowd ours out.
constexpr int kDepth = 14;
constexpr int kSamples = 512;
struct CallSites {
    const char* who;
    long long stride;
    void* stacks[kSamples][kDepth];
    int depths[kSamples];
    std::size_t bytes[kSamples];
    std::atomic<long long> seen{0};
    std::atomic<int> recorded{0};
};
CallSites g_ours{"ours", 7, {}, {}, {}};
CallSites g_bullets{"Bullet's", 211, {}, {}, {}};
std::atomic<bool> g_recording{false};
// Bullet's share of the count, apart from ours.
std::atomic<long long> g_bulletAllocations{0};

__attribute__((noinline)) void Record(CallSites& sites, std::size_t bytes) {
    if (sites.seen.fetch_add(1, std::memory_order_relaxed) % sites.stride != 0) return;
    const int i = sites.recorded.fetch_add(1, std::memory_order_relaxed);
    if (i >= kSamples) return;
    sites.depths[i] = backtrace(sites.stacks[i], kDepth);
    sites.bytes[i] = bytes;
}

__attribute__((noinline)) void RecordAllocation(std::size_t bytes) {
    Record(g_ours, bytes);
    // Not a tail call, so this frame shows in the stack like Bullet's hook.
    __asm__ volatile("" ::: "memory");
}

std::string Demangled(const char* symbol) {
    // "binary(mangled+0x12) [0x...]"
    std::string s(symbol);
    const auto open = s.find('('), plus = s.find('+', open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
    const std::string mangled = s.substr(open + 1, plus - open - 1);
    int status = 0;
    char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : mangled;
    std::free(name);
    return out;
}

void PrintCallSites(CallSites& sites) {
    const int n = std::min(sites.recorded.load(), kSamples);
    if (n == 0) return;
    std::map<std::string, int> found;
    for (int i = 0; i < n; ++i) {
        char** symbols = backtrace_symbols(sites.stacks[i], sites.depths[i]);
        if (!symbols) continue;
        // 0: Record, 1: the hook that called it, 2: the allocator; then the caller's chain.
        std::string chain = std::to_string(sites.bytes[i]) + " bytes";
        for (int f = 3; f < sites.depths[i] && f < 10; ++f)
            chain += "\n      " + Demangled(symbols[f]);
        std::free(symbols);
        ++found[chain];
    }
    std::fprintf(stderr,
                 "steady fight: %d of %s allocations sampled (one in %lld), by call site:\n", n,
                 sites.who, sites.stride);
    for (const auto& [chain, count] : found)
        std::fprintf(stderr, "  %dx %s\n", count, chain.c_str());
}

void BM_SteadyFight(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    bench::GameRig rig("fight");
    if (!OpenStress(state, rig, zombies)) return;
    // The soldier turns on the spot at a quarter turn a second, firing.
    double angle = 0;
    auto aim = [&] {
        angle += 0.5 * 3.14159265 * bench::GameRig::kFrame;
        app::InputBridge::Aim(static_cast<float>(std::cos(angle)),
                              static_cast<float>(std::sin(angle)), true);
    };
    // The soldier's bullets are spread round the ring and kill a zombie
    // every few seconds; at the start of every kKillEvery-th frame one more
    // is shot dead (the whole death: the count, a coin, the effect, back to
    // the pool), so deaths and respawns come steadily.
    std::vector<engine::GameObject*> zombieList;
    zombieList.reserve(4096);
    int frame = 0, nextVictim = 0;
    auto kill = [&] {
        if (++frame % kKillEvery != 0) return;
        zombieList.clear();
        engine::GameObject::FindGameObjectsWithTag("Enemy", zombieList);
        for (std::size_t tried = 0; tried < zombieList.size(); ++tried) {
            engine::GameObject* z =
                zombieList[static_cast<std::size_t>(nextVictim++) % zombieList.size()];
            auto* health = z->GetComponent<game::EnemyHealth>();
            if (!health || health->IsDead) continue;
            health->TakeDamage(10000, z->transform().position());
            if (health->IsDead || !z->activeInHierarchy()) break;
        }
    };
    const int killer = rig.engine().AddHook(engine::HookPhase::FrameBegin, 0, kill);
    for (int i = 0; i < kFightWarmUpFrames; ++i) {
        aim();
        rig.engine().Tick(bench::GameRig::kFrame);
    }
    const int killsBefore = Kills();
    const long long spawnedBefore = Horde()->SpawnedTotal();
    std::vector<double> frames;
    frames.reserve(kFightFrames);
    long long framesWithAllocations = 0;
    const long long allocsBefore = bench::Allocations();
    const long long bulletBefore = g_bulletAllocations.load();
    bench::g_onAllocation = RecordAllocation;
    g_recording = true;
    for (auto _ : state) {
        aim();
        const long long a0 = bench::Allocations();
        const auto t0 = bench::Clock::now();
        rig.engine().Tick(bench::GameRig::kFrame);
        const double ms = bench::Ms(bench::Clock::now() - t0);
        if (bench::Allocations() != a0) ++framesWithAllocations;
        frames.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    bench::g_onAllocation = nullptr;
    g_recording = false;
    rig.engine().RemoveHook(killer);
    const double allocs = double(bench::Allocations() - allocsBefore);
    const double bulletAllocs = double(g_bulletAllocations.load() - bulletBefore);
    app::InputBridge::Aim(0, 0, false);
    state.counters["zombies"] = zombies;
    state.counters["respawned"] = double(Horde()->SpawnedTotal() - spawnedBefore);
    state.counters["kills"] = double(Kills() - killsBefore);
    state.counters["frame_ms"] = bench::Median(frames);
    state.counters["allocs_per_frame"] = frames.empty() ? 0 : allocs / double(frames.size());
    state.counters["bullet_allocs_per_frame"] =
        frames.empty() ? 0 : bulletAllocs / double(frames.size());
    state.counters["frames_with_allocs"] = double(framesWithAllocations);
    PrintCallSites(g_ours);
    PrintCallSites(g_bullets);
}

BENCHMARK(BM_SteadyFight)
    ->ArgName("zombies")
    ->Arg(200)
    ->Iterations(kFightFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Bullet allocates through its own hooks, not operator new: counted too.
void* BulletAlloc(size_t n) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    if (g_recording.load(std::memory_order_relaxed)) Record(g_bullets, n);
    return std::malloc(n ? n : 1);
}
void BulletFree(void* p) {
    std::free(p);
}

}  // namespace

int main(int argc, char** argv) {
    // The first backtrace loads the unwinder, which allocates: do it before
    // anything is counted.
    void* warm[2];
    backtrace(warm, 2);
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

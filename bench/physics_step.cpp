// One physics step of a busy yard: 200 capsule bodies walking among 200
// trigger volumes and 100 static boxes. Reports the median step and the
// median time of the contact bookkeeping (gathering touching pairs and
// turning them into enter / stay / exit events). A second benchmark holds
// the touching pairs fixed while the colliders grow, and the other way
// round, to show the bookkeeping follows the pairs, not the colliders.
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

// Every heap allocation of the program, ours and Bullet's, is counted, to
// show a steady step allocates nothing.
namespace {
std::atomic<long> g_allocations{0};
void* CountedAlloc(std::size_t n) {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void* BulletAlloc(size_t n) {
    return CountedAlloc(n);
}
void BulletFree(void* p) {
    std::free(p);
}
}  // namespace

// GCC pairs the builtin new with these frees and warns; they do match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (void* p = CountedAlloc(n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr float kHalfYard = 30.0f;

// Walks at a steady speed and turns back at the yard's edge.
class BenchWalker : public Behaviour {
  public:
    Rigidbody* body = nullptr;
    Vector3 velocity{0.0f};
    void FixedUpdate() override {
        Vector3 p = transform().position();
        if (std::abs(p.x) > kHalfYard)
            velocity.x = p.x > 0 ? -std::abs(velocity.x) : std::abs(velocity.x);
        if (std::abs(p.z) > kHalfYard)
            velocity.z = p.z > 0 ? -std::abs(velocity.z) : std::abs(velocity.z);
        body->SetVelocity(velocity);
    }
};

GameObject* Place(Engine& e, const char* name, const Vector3& p) {
    GameObject* o = e.CreateGameObject(name);
    o->transform().SetPosition(p);
    return o;
}

void AddWalkers(Engine& e, int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* o =
            Place(e, "Zombie",
                  {Random::Range(-kHalfYard, kHalfYard), 1, Random::Range(-kHalfYard, kHalfYard)});
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation |
                           RigidbodyConstraints::FreezePositionY);
        auto* w = o->AddComponent<BenchWalker>();
        w->body = rb;
        float angle = Random::Range(0.0f, 2 * math::kPi);
        w->velocity = Vector3(std::cos(angle), 0, std::sin(angle)) * 3.0f;
    }
}

// The yard: static boxes on a 10 x 10 grid, trigger spheres on a 20 x 10 one.
void BuildYard(Engine& e, int walkers) {
    Random::InitState(1);
    for (int i = 0; i < 100; ++i) {
        GameObject* o = Place(e, "Crate", {-27.0f + 6.0f * (i % 10), 1, -27.0f + 6.0f * (i / 10)});
        o->AddComponent<BoxCollider>()->SetSize({1.5f, 2, 1.5f});
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* o =
            Place(e, "Area", {-28.5f + 3.0f * (i % 20), 1, -28.5f + 6.0f * (i / 20) + 3.0f});
        auto* s = o->AddComponent<SphereCollider>();
        s->SetRadius(1.2f);
        s->SetTrigger(true);
    }
    AddWalkers(e, walkers);
}

double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_PhysicsStep(benchmark::State& state) {
    btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
    Engine engine;
    BuildYard(engine, 200);
    PhysicsWorld& world = engine.Subsystem<PhysicsWorld>();
    for (int i = 0; i < 500; ++i) engine.Tick(0.02);  // settle into steady state
    std::vector<double> steps, bookkeeping, simulate, sync, dispatch;
    double pairs = 0, events = 0;
    steps.reserve(1 << 16);
    for (auto* v : {&bookkeeping, &simulate, &sync, &dispatch}) v->reserve(1 << 16);
    long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.Tick(0.02);  // exactly one physics step
        auto t1 = std::chrono::steady_clock::now();
        steps.push_back(std::chrono::duration<double>(t1 - t0).count());
        const PhysicsWorld::StepStats& st = world.lastStep();
        bookkeeping.push_back(st.bookkeeping);
        simulate.push_back(st.simulate);
        sync.push_back(st.sync);
        dispatch.push_back(st.dispatch);
        pairs += world.lastStep().pairs;
        events += world.lastStep().events;
    }
    double n = static_cast<double>(steps.size());
    const double allocations = static_cast<double>(g_allocations.load() - allocationsBefore);
    // The whole count too: a few in thousands of steps reads as 0.00 a step.
    // What allocates in a settled yard is storage for touching pairs and
    // contacts growing when the walkers reach a new peak of them.
    state.counters["allocations"] = allocations;
    state.counters["steps"] = n;
    state.counters["allocations_per_step"] = allocations / n;
    state.counters["step_median_us"] = Median(steps) * 1e6;
    state.counters["bookkeeping_median_us"] = Median(bookkeeping) * 1e6;
    state.counters["bullet_median_us"] = Median(simulate) * 1e6;
    state.counters["sync_median_us"] = Median(sync) * 1e6;
    state.counters["dispatch_median_us"] = Median(dispatch) * 1e6;
    state.counters["touching_pairs"] = pairs / n;
    state.counters["events_per_step"] = events / n;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Arg 0: static colliders far apart from everything (never touching).
// Arg 1: trigger volumes each holding one resting body (touching pairs).
void BM_BookkeepingScaling(benchmark::State& state) {
    Engine engine;
    const int loners = static_cast<int>(state.range(0));
    const int touching = static_cast<int>(state.range(1));
    for (int i = 0; i < loners; ++i) {
        GameObject* o = Place(engine, "Loner", {100.0f + 4.0f * (i % 50), 0, 4.0f * (i / 50)});
        o->AddComponent<BoxCollider>();
    }
    for (int i = 0; i < touching; ++i) {
        Vector3 p{-100.0f - 4.0f * (i % 50), 0, 4.0f * (i / 50)};
        GameObject* area = Place(engine, "Area", p);
        auto* s = area->AddComponent<SphereCollider>();
        s->SetTrigger(true);
        GameObject* guest = Place(engine, "Guest", p);
        guest->AddComponent<SphereCollider>()->SetRadius(0.3f);
        auto* rb = guest->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetKinematic(true);
    }
    PhysicsWorld& world = engine.Subsystem<PhysicsWorld>();
    for (int i = 0; i < 5; ++i) engine.Tick(0.02);
    std::vector<double> bookkeeping;
    for (auto _ : state) {
        engine.Tick(0.02);
        bookkeeping.push_back(world.lastStep().bookkeeping);
    }
    state.counters["colliders"] = world.lastStep().colliders;
    state.counters["touching_pairs"] = world.lastStep().pairs;
    state.counters["bookkeeping_median_us"] = Median(bookkeeping) * 1e6;
}
BENCHMARK(BM_BookkeepingScaling)
    ->Args({500, 100})
    ->Args({2000, 100})
    ->Args({8000, 100})
    ->Args({500, 400})
    ->Args({500, 1600})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

HOLDOUT_COMPONENT(BenchWalker) {
    t.base<Behaviour>();
}

BENCHMARK_MAIN();

// A warm pool hands out and takes back copies without touching the heap.
// This program counts every global allocation while the flag is up.
#include <cstdlib>
#include <new>

#include "PoolTestSupport.h"

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

// GCC sees malloc here and free below across the replaced operators and
// takes them for a mismatched pair; they are this file's own pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace pooltest {
namespace {

using SpawnPoolAllocationTest = PoolFixture;

// Copies hand-out and take-back `rounds` times (eight at once) after a warm-up
// in which every copy woke and started; returns the allocations counted.
long CountSteadyStateAllocations(PoolFixture& f, GameObject& effect, SpawnPool& pool, int rounds) {
    Transform& holder = f.engine.CreateGameObject("Holder")->transform();
    GameObject* out[8];
    auto spawnAll = [&](int round) {
        for (int i = 0; i < 8; ++i)
            out[i] = pool.Spawn(effect, {float(i), 0, float(round)}, math::Identity(),
                                i % 2 ? &holder : nullptr);
    };
    auto despawnAll = [&] {
        for (GameObject* o : out) pool.Despawn(*o);
    };
    spawnAll(0);
    f.engine.Tick(1.0 / 60);  // Start runs for every copy
    despawnAll();

    g_allocations = 0;
    g_counting = true;
    for (int round = 1; round <= rounds; ++round) {
        spawnAll(round);
        despawnAll();
    }
    g_counting = false;
    return g_allocations;
}

TEST_F(SpawnPoolAllocationTest, SpawningAndDespawningAWarmPoolAllocatesNothing) {
    // A copy with a renderer to restore, like a bullet or a coin.
    GameObject* bullet = MakeTemplate("Bullet");
    bullet->AddComponent<ProbeRenderer>();
    SpawnPool* pool = MakePool("Level", {{bullet, 8}});
    EXPECT_EQ(CountSteadyStateAllocations(*this, *bullet, *pool, 100), 0);
    EXPECT_EQ(pool->madeCount(), 8);
}

// Activating an object walks a snapshot of its children; the snapshot
// must be reused, or copies with children allocate on every spawn.
TEST_F(SpawnPoolAllocationTest, CopiesWithChildrenAllocateNothingEither) {
    GameObject* effect = MakeTemplate("Effect");
    effect->AddComponent<ProbeRenderer>();
    engine.CreateGameObject("Spark", &effect->transform())->AddComponent<ProbeRenderer>();
    SpawnPool* pool = MakePool("Level", {{effect, 8}});
    EXPECT_EQ(CountSteadyStateAllocations(*this, *effect, *pool, 100), 0);
}

// The same without a pool, once warm: toggling a parent allocates nothing.
TEST_F(SpawnPoolAllocationTest, TogglingAnObjectWithAChildAllocatesNothing) {
    GameObject* parent = engine.CreateGameObject("Parent");
    engine.CreateGameObject("Child", &parent->transform());
    parent->SetActive(false);
    parent->SetActive(true);
    g_allocations = 0;
    g_counting = true;
    parent->SetActive(false);
    parent->SetActive(true);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
}

}  // namespace
}  // namespace pooltest

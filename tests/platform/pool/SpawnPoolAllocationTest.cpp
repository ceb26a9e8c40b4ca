// A warm pool hands out and takes back copies without touching the heap.
// This program counts every global allocation while the flag is up.
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "PoolTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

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

namespace {
// Bullet allocates through its own hooks, not operator new: counted too.
void* CountedBulletAlloc(std::size_t size) {
    if (g_counting) ++g_allocations;
    return std::malloc(size ? size : 1);
}
void BulletFree(void* p) {
    std::free(p);
}
}  // namespace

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

// A copy builds its working storage when it is made: the first hand-out
// and first use of a copy never used before (its body and colliders
// entering the world, its effect's first burst, its skin's first flash)
// allocate nothing, once another copy has warmed what all of them share.
TEST_F(SpawnPoolAllocationTest, AFirstHandOutOfACopyAllocatesNothing) {
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    engine.Subsystem<PhysicsWorld>();  // a level's world is there before its pools
    // A bullet: a body with a solid part and a trigger below it, a skin and
    // a hit effect; a coin: a trigger of its own.
    GameObject* bullet = MakeTemplate("Bullet");
    bullet->AddComponent<Rigidbody>()->SetUseGravity(false);
    bullet->AddComponent<BoxCollider>()->SetSize({0.1f, 0.1f, 0.4f});
    GameObject* sensor = engine.CreateGameObject("Sensor", &bullet->transform());
    sensor->AddComponent<SphereCollider>()->SetTrigger(true);
    auto* skin = bullet->AddComponent<MeshRenderer>();
    skin->SetSharedMaterial(std::make_shared<Material>(Color::White()));
    auto* effect = bullet->AddComponent<ParticleSystem>();
    effect->playOnAwake = false;
    effect->burstCount = 30;
    effect->maxParticles = 30;
    GameObject* coin = MakeTemplate("Coin");
    coin->AddComponent<BoxCollider>()->SetTrigger(true);
    SpawnPool* pool = MakePool("Level", {{bullet, 3}, {coin, 3}});

    auto handOutAndUse = [&](float x) {
        GameObject* b = pool->Spawn(*bullet, {x, 1, 0}, math::Identity());
        b->GetComponent<ParticleSystem>()->Play();
        b->GetComponent<MeshRenderer>()->SetColor(Color::Red());
        GameObject* c = pool->Spawn(*coin, {x, 0, 5}, math::Identity());
        return std::pair{b, c};
    };
    // Two rounds: the engine's start list is double-buffered.
    std::vector<GameObject*> used;
    for (int round = 0; round < 2; ++round) {
        auto [b, c] = handOutAndUse(float(round));
        engine.Tick(1.0 / 60);
        pool->Despawn(*b);
        pool->Despawn(*c);
        engine.Tick(1.0 / 60);
        used.insert(used.end(), {b, c});
    }

    g_allocations = 0;
    g_counting = true;
    auto [newBullet, newCoin] = handOutAndUse(10);
    g_counting = false;
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(g_allocations, 0);
    for (GameObject* o : {newBullet, newCoin})
        ASSERT_EQ(std::count(used.begin(), used.end(), o), 0) << "a copy never used";
    EXPECT_EQ(pool->madeCount(), 6);
    // And it works as the first one did.
    EXPECT_TRUE(newBullet->GetComponent<BoxCollider>()->isInWorld());
    EXPECT_TRUE(newCoin->GetComponent<BoxCollider>()->isInWorld());
    EXPECT_TRUE(newBullet->GetComponent<MeshRenderer>()->hasOwnMaterial());
    EXPECT_EQ(bullet->GetComponent<MeshRenderer>()->color(), Color::White());
    engine.Tick(1.0 / 60);
    EXPECT_EQ(newBullet->GetComponent<ParticleSystem>()->particleCount(), 30);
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

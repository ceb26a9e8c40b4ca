// Spawning and despawning: which copy comes out, where and how, and that a
// warm pool does not grow.
#include <nlohmann/json.hpp>

#include "PoolTestSupport.h"
#include "platform/assets/SceneLoader.h"
#include "platform/pool/PoolManager.h"

namespace pooltest {
namespace {

using SpawnPoolTest = PoolFixture;

// A prewarmed copy must be a silent one: inactive, parented to the pool and not yet awake, with
// the template left as it was.
TEST_F(SpawnPoolTest, PrewarmedCopiesSleepUnderThePoolUntilSpawned) {
    // An active scene object as the template: copying must not disturb it.
    GameObject* zombie = engine.CreateGameObject("Zombie");
    // Zombie is active, so a copy step that switched the template off and on again would show up
    // in the disables count checked below.
    zombie->AddComponent<PoolProbe>();
    SpawnPool* pool = MakePool("Level", {{zombie, 3}});

    EXPECT_EQ(pool->copyCount(), 3);
    EXPECT_EQ(pool->DespawnedCount(*zombie), 3);
    int copiesUnderPool = 0;
    for (Transform* child : pool->transform().children()) {
        GameObject& c = child->gameObject();
        // Copies keep the template's name unchanged, which is what lets them be told from other
        // children of the pool.
        if (c.name != "Zombie") continue;
        ++copiesUnderPool;
        EXPECT_FALSE(c.activeSelf());
        // Awake waits for the first activation. A prewarm that switched a copy on even briefly
        // would leave 1 here.
        EXPECT_EQ(Probe(&c).awakes, 0);
    }
    EXPECT_EQ(copiesUnderPool, 3);
    EXPECT_TRUE(zombie->activeSelf());
    EXPECT_EQ(Probe(zombie).disables, 0);

    GameObject* out = pool->Spawn(*zombie, {0, 0, 0}, math::Identity());
    // Both hooks have run by the time Spawn returns; no Tick is needed.
    EXPECT_EQ(Probe(out).awakes, 1);
    EXPECT_EQ(Probe(out).enables, 1);
}

TEST_F(SpawnPoolTest, SpawnHandsOutTheCopyDespawnedLongestAgo) {
    GameObject* bullet = MakeTemplate("Bullet");
    SpawnPool* pool = MakePool("Level", {{bullet, 3}});
    GameObject* a = pool->Spawn(*bullet);
    GameObject* b = pool->Spawn(*bullet);
    GameObject* c = pool->Spawn(*bullet);
    EXPECT_TRUE(a != b && b != c && a != c);
    // The order b, c, a tells a queue from the alternatives: a stack would hand out a first, and
    // so would a scan in the order of the first hand-out.
    pool->Despawn(*b);
    pool->Despawn(*c);
    pool->Despawn(*a);
    EXPECT_EQ(pool->Spawn(*bullet), b);
    EXPECT_EQ(pool->Spawn(*bullet), c);
    EXPECT_EQ(pool->Spawn(*bullet), a);
    EXPECT_EQ(pool->madeCount(), 3);
}

TEST_F(SpawnPoolTest, SpawnPlacesAndActivatesACopyAndDespawnPutsItBack) {
    GameObject* effect = MakeTemplate("Effect");
    SpawnPool* pool = MakePool("Level", {{effect, 1}});
    Transform& holder = engine.CreateGameObject("Holder")->transform();
    // The holder stands away from the origin so that world and local placement differ. If Spawn
    // set a local position, the copy would end up at x = 11 instead of 1.
    holder.SetPosition({10, 0, 0});
    const Quaternion facing = math::Euler(0, 90, 0);

    GameObject* o = pool->Spawn(*effect, {1, 2, 3}, facing, &holder);
    EXPECT_TRUE(o->activeInHierarchy());
    EXPECT_TRUE(pool->IsSpawned(*o));
    EXPECT_EQ(o->transform().parent(), &holder);
    EXPECT_NEAR(math::Distance(o->transform().position(), {1, 2, 3}), 0, 1e-5);
    EXPECT_LT(math::Angle(o->transform().rotation(), facing), 0.01f);
    // The enable hooks see the copy already in place.
    EXPECT_NEAR(math::Distance(Probe(o).enabledAt, {1, 2, 3}), 0, 1e-5);

    EXPECT_TRUE(pool->Despawn(*o));
    EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(pool->IsSpawned(*o));
    EXPECT_EQ(Probe(o).disables, 1);
    EXPECT_EQ(o->transform().parent(), &pool->transform());

    // Without a parent it goes out as a root object; it may be put back
    // under another parent and still be the pool's to hand out.
    EXPECT_EQ(pool->Spawn(*effect, {0, 0, 0}, math::Identity()), o);
    EXPECT_EQ(o->transform().parent(), nullptr);
    // This overload parks the copy under the given parent instead of the pool. The next Spawn
    // still finds it, so a pool must not tell its copies by their parent.
    EXPECT_TRUE(pool->Despawn(o->transform(), holder));
    EXPECT_EQ(o->transform().parent(), &holder);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(pool->Spawn(*effect), o);
    // Three hand-outs give three enables, so neither placing nor reparenting a copy may toggle it
    // an extra time.
    EXPECT_EQ(Probe(o).enables, 3);
}

TEST_F(SpawnPoolTest, ACopyGoesOutAtTheTemplatesScaleWithItsRenderersAsOnTheTemplate) {
    GameObject* coin = MakeTemplate("Coin");
    coin->transform().SetLocalScale({2, 2, 2});
    coin->AddComponent<ProbeRenderer>();
    GameObject* glow = engine.CreateGameObject("Glow", &coin->transform());
    // The glow is off on the template, so a pool that simply enabled every renderer on hand-out
    // would fail the last check.
    glow->AddComponent<ProbeRenderer>()->SetEnabled(false);
    SpawnPool* pool = MakePool("Level", {{coin, 1}});

    GameObject* o = pool->Spawn(*coin, {0, 0, 0}, math::Identity());
    auto* body = o->GetComponent<ProbeRenderer>();
    auto* halo = o->transform().Find("Glow")->gameObject().GetComponent<ProbeRenderer>();
    // The last user shrank it away, hid it mid-blink and lit the glow.
    o->transform().SetLocalScale({0, 0, 0});
    body->SetEnabled(false);
    halo->SetEnabled(true);
    pool->Despawn(*o);

    // With a single copy the same object must come back. The test stops here otherwise, because
    // body and halo point into o and would say nothing about another copy.
    ASSERT_EQ(pool->Spawn(*coin, {0, 0, 0}, math::Identity()), o);
    EXPECT_EQ(o->transform().localScale(), Vector3(2, 2, 2));
    // The scale has to be reset before activation: an enable hook that reads it must see 2, not
    // the 0 left by the last user.
    EXPECT_EQ(Probe(o).scaleWhenEnabled, Vector3(2, 2, 2));
    EXPECT_TRUE(body->enabled());
    EXPECT_FALSE(halo->enabled());
}

TEST_F(SpawnPoolTest, APoolNeverGrowsOnceItsPrewarmCoversThePeak) {
    GameObject* bullet = MakeTemplate("Bullet");
    SpawnPool* pool = MakePool("Level", {{bullet, 4}});
    std::vector<GameObject*> out;
    for (int round = 0; round < 40; ++round) {
        // Rounds 0 to 3 take 1, 2, 3 and 4 copies and the cycle repeats ten times, so 100 spawns
        // are served by the four prewarmed copies.
        const int burst = 1 + round % 4;  // never more than four at once
        for (int i = 0; i < burst; ++i) out.push_back(pool->Spawn(*bullet));
        engine.Tick(1.0 / 60);
        for (GameObject* o : out) pool->Despawn(*o);
        out.clear();
    }
    EXPECT_EQ(pool->madeCount(), 4);
    EXPECT_EQ(pool->copyCount(), 4);

    // The list was emptied after the last round, so these five are out together, one more than the
    // prewarm covers.
    for (int i = 0; i < 5; ++i) out.push_back(pool->Spawn(*bullet));
    EXPECT_EQ(pool->madeCount(), 5);  // a new peak grows it by one
    EXPECT_EQ(pool->SpawnedCount(*bullet), 5);
}

TEST_F(SpawnPoolTest, AnEnableHookMaySpawnFromTheSamePool) {
    GameObject* zombie = MakeTemplate("Zombie");
    GameObject* grave = MakeTemplate("Grave");
    // A prewarm of 0 matters twice: each spawn has to make its copy, and no copy is made before
    // the spawner component is added to the template below.
    SpawnPool* pool = MakePool("Level", {{zombie, 0}});
    auto* spawner = zombie->AddComponent<SpawnsOnEnable>();
    spawner->pool = pool;
    spawner->other = grave;
    // Every spawn makes a new zombie whose hook makes a new grave: the
    // pool grows while it is handing out.
    for (int i = 0; i < 3; ++i) {
        // The hook calls Spawn again before this call has returned, and the first time it also
        // adds the unlisted grave to the pool. The outer call must therefore not depend on
        // references into lists that the inner one can grow, and must still return the zombie at
        // its own position.
        GameObject* o = pool->Spawn(*zombie, {float(i), 0, 0}, math::Identity());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->name, "Zombie");
        EXPECT_NEAR(o->transform().position().x, float(i), 1e-6);
        GameObject* g = o->GetComponent<SpawnsOnEnable>()->spawned;
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->name, "Grave");
        EXPECT_TRUE(pool->IsSpawned(*g));
    }
    EXPECT_EQ(pool->SpawnedCount(*zombie), 3);
    EXPECT_EQ(pool->SpawnedCount(*grave), 3);
}

TEST_F(SpawnPoolTest, UnlistedTemplatesAreAddedAndDestroyedCopiesAreDropped) {
    GameObject* listed = MakeTemplate("Listed");
    GameObject* other = MakeTemplate("Other");
    SpawnPool* pool = MakePool("Level", {{listed, 1}});
    GameObject* o = pool->Spawn(*other);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name, "Other");
    EXPECT_EQ(pool->CopyCount(*other), 1);
    // The copy goes back first, so it is waiting for its next hand-out when it is destroyed. A
    // pool that kept the entry would offer a dead object to the next Spawn.
    pool->Despawn(*o);

    Destroy(o);  // someone destroyed a pooled copy
    engine.Tick(1.0 / 60);
    EXPECT_EQ(pool->CopyCount(*other), 0);
    GameObject* fresh = pool->Spawn(*other);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
    // madeCount covers every copy ever made, destroyed ones included: the prewarmed Listed, the
    // destroyed Other and the fresh Other.
    EXPECT_EQ(pool->madeCount(), 3);
}

TEST_F(SpawnPoolTest, DespawnRefusesWhatIsNotAHandedOutCopy) {
    GameObject* bullet = MakeTemplate("Bullet");
    SpawnPool* pool = MakePool("Level", {{bullet, 1}});
    // Both pools list the same template, so the refusal below must go by which pool made the copy,
    // not by what it was copied from.
    SpawnPool* otherPool = MakePool("Other", {{bullet, 1}});
    GameObject* stranger = engine.CreateGameObject("Stranger");
    GameObject* o = pool->Spawn(*bullet);
    // Capture starts after the setup, so only warnings from the calls below are counted.
    WarningCapture warnings;

    EXPECT_FALSE(pool->Despawn(*stranger));
    EXPECT_FALSE(otherPool->Despawn(*o));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(pool->Despawn(*o));
    EXPECT_FALSE(pool->Despawn(*o));  // twice
    // A second Despawn must not queue the copy again, or two later spawns would hand the same
    // object to two users.
    EXPECT_EQ(pool->DespawnedCount(*bullet), 1);
    // One warning per pool, not one per call.
    EXPECT_EQ(warnings.lines.size(), 2u);
}

// Builds a scene with an inactive coin and a pool whose prefabs list holds just the given entry.
// The entry goes in unchecked, so callers can pass malformed ones.
nlohmann::json LevelScene(const nlohmann::json& entry) {
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"id": "coin", "name": "Coin", "active": false, "scale": [2, 2, 2],
         "components": [{"type": "PoolProbe"}]},
        {"id": "pool", "name": "PrefabPool", "components": [{"type": "SpawnPool", "poolName": "Level"}]}]})");
    // The indexes follow the order in the text above: object 1 is the pool and its component 0 the
    // SpawnPool. The explicit array call makes sure a one-element list results, where plain braces
    // could be read as a copy of the entry.
    doc["objects"][1]["components"][0]["prefabs"] = nlohmann::json::array({entry});
    return doc;
}

TEST_F(SpawnPoolTest, AScenePoolIsFoundByNameWithItsTemplatesPrewarmed) {
    auto built = SceneLoader::BuildJson(
        engine, LevelScene({{"prefab", {{"ref", "coin"}}}, {"prewarm", 2}}), "level.json");
    ASSERT_TRUE(built) << built.error();
    SceneLoader::Commit(*built, engine.activeScene());
    SpawnPool* pool = SpawnPool::Find("Level");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(PoolManager::Find("Other"), nullptr);
    EXPECT_EQ(pool->copyCount(), 2);

    // The loader has turned the "coin" reference into an object by now, and Spawn needs that same
    // template to find the prewarmed copies.
    GameObject* coin = pool->prefabs[0].prefab.get();
    GameObject* o = pool->Spawn(*coin, {0, 1, 0}, math::Identity());
    EXPECT_EQ(o->transform().localScale(), Vector3(2, 2, 2));
    // Still 2: the spawn used a prewarmed copy. A template that did not match the listed one would
    // have made a third.
    EXPECT_EQ(pool->madeCount(), 2);

    Destroy(&pool->gameObject());
    engine.Tick(1.0 / 60);
    // The name must go with the pool, or a later Find would return a pointer to a destroyed
    // component.
    EXPECT_EQ(SpawnPool::Find("Level"), nullptr);
}

TEST_F(SpawnPoolTest, ABadPoolEntryIsALoadErrorNamingTheField) {
    // In order: a negative prewarm, a missing prefab, an unknown key, and a reference to an id
    // that the scene does not have.
    const nlohmann::json bad[] = {
        {{"prefab", {{"ref", "coin"}}}, {"prewarm", -1}},
        {{"prewarm", 3}},
        {{"prefab", {{"ref", "coin"}}}, {"count", 3}},
        {{"prefab", {{"ref", "nowhere"}}}},
    };
    for (const auto& entry : bad) {
        // The error has to come from the build step; Commit is never reached.
        auto built = SceneLoader::BuildJson(engine, LevelScene(entry), "level.json");
        ASSERT_FALSE(built) << entry.dump();
        EXPECT_NE(built.error().find("prefabs"), std::string::npos) << built.error();
    }
}

}  // namespace
}  // namespace pooltest

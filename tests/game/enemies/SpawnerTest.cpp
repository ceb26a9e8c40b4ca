/*
 * Checks when, where and how many zombies the spawners make. The fixture prepares a sleeping
 * pooled zombie, a grave, three spawn points and a trigger box, and each test adds the spawner it
 * needs. The area spawner takes zombies from the pool, counts them in CommonData and stops at the
 * caps or when its nest is destroyed. The other two spawners instantiate a live zombie instead:
 * one reacts to the player and leaves the count alone, the other runs from the start and counts.
 */
#include <functional>
#include <vector>

#include "EnemyTestScene.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyManagerArea.h"
#include "enemies/EnemyManagerCreater.h"
#include "enemies/EnemyManagerTarger.h"
#include "platform/physics/BoxCollider.h"

using namespace engine;
using game::CommonData;
using game::ZombieMove;

namespace {

// A seed under which the first draws of Random::Range(0, count) are `draws`.
std::uint64_t SeedDrawing(int count, const std::vector<int>& draws) {
    // Tries seeds in turn until one gives the wanted draws; three draws from two values match
    // about one seed in eight. The search itself uses up draws, so a caller must call InitState
    // again with the result. ADD_FAILURE marks the test as failed but does not leave the function,
    // hence the return of 0.
    for (std::uint64_t seed = 1; seed < 100000; ++seed) {
        Random::InitState(seed);
        bool all = true;
        for (int d : draws) all = all && Random::Range(0, count) == d;
        if (all) return seed;
    }
    ADD_FAILURE() << "no seed draws the sequence";
    return 0;
}

struct SpawnerTest : enemytest::EnemyScene {
    GameObject* zombieTemplate = nullptr;
    GameObject* graveTemplate = nullptr;
    GameObject* spawnerObject = nullptr;
    std::vector<Transform*> points;

    void SetUp() override {
        EnemyScene::SetUp();
        zombieTemplate = MakeZombie({0, 0, 0}, false);
        zombieTemplate->GetComponent<game::EnemyHealth>()->IsClone = true;
        auto* move = zombieTemplate->GetComponent<ZombieMove>();
        move->IsSleep = true;
        // The template is asleep and disabled, so a copy found awake and enabled later must have
        // been woken by the spawner.
        move->SetEnabled(false);
        graveTemplate = engine.CreateGameObject("Grave");
        graveTemplate->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            GameObject* p = engine.CreateGameObject("Point" + std::to_string(i));
            p->transform().SetPosition({10.0f * static_cast<float>(i), 0, 0});
            points.push_back(&p->transform());
        }
        // A trigger volume around the origin; the player starts outside it.
        spawnerObject = engine.CreateGameObject("Spawner");
        auto* box = spawnerObject->AddComponent<BoxCollider>();
        box->SetTrigger(true);
        // Centred on the origin, the box reaches 10 units along x and z, so the player at z 50 is
        // outside and at the origin inside.
        box->SetSize({20, 4, 20});
    }

    game::EnemyManagerArea* MakeArea(int pointCount) {
        auto* area = spawnerObject->AddComponent<game::EnemyManagerArea>();
        area->enemy = {&zombieTemplate->transform()};
        for (int i = 0; i < pointCount; ++i) area->spawnPoints.emplace_back(points[i]);
        // One entry per spawn point, 0 for no grave; the test that wants a grave sets its entry to
        // 1. pointCount must not exceed the three points.
        area->canGraveBroke.assign(static_cast<size_t>(pointCount), 0);
        area->Grave1 = graveTemplate;
        return area;
    }

    void PlayerTo(const Vector3& p) {
        player->transform().SetPosition(p);
        // The tick lets physics notice the move, so the trigger reacts before the caller goes on.
        engine.Tick(0.02);
    }
    int Handed() const { return pool->SpawnedCount(*zombieTemplate); }

    // A template for the spawners that instantiate: a live zombie far below,
    // as copies of a live object keep its active switch.
    GameObject* KindFarAway() { return MakeZombie({0, -50, 0}); }

    // Zombies made from `kind`, the template itself left out.
    static std::vector<GameObject*> CopiesOf(const GameObject* kind) {
        std::vector<GameObject*> zombies;
        GameObject::FindGameObjectsWithTag("Enemy", zombies);
        std::erase(zombies, kind);
        return zombies;
    }
};

TEST_F(SpawnerTest, AreaPointsStepAwayFromTheLastOne) {
    auto* two = MakeArea(2);
    const std::uint64_t seed = SeedDrawing(2, {0, 0, 0});
    Random::InitState(seed);
    std::vector<int> got;
    for (int n = 0; n < 3; ++n) got.push_back(two->GetEnemySpawnPoint());
    // All three draws are 0. The first stands, the second repeats the last point and steps on to
    // 1, and the third stands again because the last point is now 1.
    EXPECT_EQ(got, (std::vector<int>{0, 1, 0}));

    // Three points, last 1 and the one before 2: a repeat of 1 skips 2 and wraps.
    spawnerObject = engine.CreateGameObject("Spawner3");
    auto* three = MakeArea(3);
    Random::InitState(SeedDrawing(3, {2, 1, 1}));
    got.clear();
    for (int n = 0; n < 3; ++n) got.push_back(three->GetEnemySpawnPoint());
    EXPECT_EQ(got, (std::vector<int>{2, 1, 0}));
}

TEST_F(SpawnerTest, AreaSpawnsWhilePlayerIsInsideAfterTheLevelStarts) {
    auto* area = MakeArea(1);
    area->canGraveBroke = {1};
    area->IsExistTarget = true;
    area->target = &player->transform();
    PlayerTo({0, 0, 0});
    Run(3.0);
    EXPECT_EQ(Handed(), 0) << "nothing before the level starts";

    StartLevel();  // the repeating call already runs: its next turn spawns
    Run(2.0);
    ASSERT_EQ(Handed(), 1);
    EXPECT_EQ(CommonData::CurrentEnemyNumber, 1);

    std::vector<GameObject*> zombies;
    GameObject::FindGameObjectsWithTag("Enemy", zombies);
    // The template has the same tag but is inactive and is not found, so the one entry is the
    // spawned copy.
    ASSERT_EQ(zombies.size(), 1u);
    auto* move = zombies[0]->GetComponent<ZombieMove>();
    EXPECT_FALSE(move->IsSleep);
    EXPECT_TRUE(move->CanClimb);
    EXPECT_TRUE(move->enabled());
    EXPECT_TRUE(move->target);
    EXPECT_EQ(move->targetPosition.get(), &player->transform());
    EXPECT_EQ(pool->SpawnedCount(*graveTemplate), 1);

    PlayerTo({0, 0, 50});
    Run(4.0);
    EXPECT_EQ(Handed(), 1) << "the player left: spawning stops";
}

TEST_F(SpawnerTest, AreaBatchesStopAtTheCaps) {
    StartLevel();
    struct Case {
        int once, alive, levelMax;
        bool local;
        int localMax, spawned;
    };
    // The batch is cut to the room left under the cap: 5 alive of 6 leaves room for 1 of 3, and 2
    // alive under a local cap of 4 for 2 of 3. With 4 alive the local cap is already met and
    // nothing comes, though the level allows 100.
    for (Case c : {Case{3, 5, 6, false, 0, 1}, Case{2, 0, 100, false, 0, 2},
                   Case{1, 4, 100, true, 4, 0}, Case{3, 2, 100, true, 4, 2}}) {
        spawnerObject = engine.CreateGameObject("Spawner");
        auto* area = MakeArea(3);
        area->spawnNumberOnce = c.once;
        area->IsLocalNumber = c.local;
        area->LocalMaxEnemyNumber = c.localMax;
        CommonData::CurrentEnemyNumber = c.alive;
        CommonData::MaxEnemyNumber = c.levelMax;
        // Copies from earlier cases are still out, so the difference is what counts.
        const int before = Handed();
        area->Spawn();
        EXPECT_EQ(Handed() - before, c.spawned) << "once " << c.once << " alive " << c.alive;
        EXPECT_EQ(CommonData::CurrentEnemyNumber, c.alive + c.spawned);
    }
}

TEST_F(SpawnerTest, DestroyedNestStopsItsAreaSpawnerForGood) {
    auto* area = MakeArea(1);
    // Nothing else here links the nest to the area spawner, so it must stay a child of the
    // spawner's object.
    GameObject* nestObject = engine.CreateGameObject("Nest", &spawnerObject->transform());
    nestObject->transform().SetPosition({0, 0, 40});
    auto* nest = nestObject->AddComponent<game::EnemyManagerCreater>();
    nest->bloodMax = 50;
    GameObject* barObject = engine.CreateGameObject("NestBar");
    auto* bar = barObject->AddComponent<UIProgressBar>();
    auto* follow = barObject->AddComponent<game::BloodSlideFollow>();
    follow->sliderSet = bar;
    follow->unit = &nestObject->transform();
    follow->unitExist = true;
    nest->sliderSet = bar;
    StartLevel();
    PlayerTo({0, 0, 0});
    Run(2.1);
    ASSERT_EQ(Handed(), 1);

    Ref<GameObject> nestAlive = nestObject;
    nest->attackCreater(20);
    EXPECT_FLOAT_EQ(bar->value(), 0.6f);
    // The first attack left 30 of 50, which is 0.6 on the bar; 80 more would give -50, but the
    // value stops at 0.
    nest->attackCreater(80);
    EXPECT_EQ(nest->current, 0);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    EXPECT_FALSE(follow->unitExist);
    EXPECT_FALSE(barObject->activeSelf());
    EXPECT_FALSE(area->enabled());
    EXPECT_FALSE(area->IsInvoking("Spawn"));
    engine.Tick(0.02);
    EXPECT_FALSE(nestAlive);

    // Walking out and in again does not restart it.
    PlayerTo({0, 0, 50});
    PlayerTo({0, 0, 0});
    Run(5.0);
    EXPECT_EQ(Handed(), 1);
}

TEST_F(SpawnerTest, ProximitySpawnerMakesUncountedZombiesUntilDestroyed) {
    GameObject* kind = KindFarAway();
    auto* manager = spawnerObject->AddComponent<game::EnemyManager>();
    manager->enemy = {kind};
    manager->spawnPoints = {points[1]};
    StartLevel();
    PlayerTo({0, 0, 0});
    // The first zombie is due about three seconds after the player enters: none at 2.9 s, one
    // after 0.2 s more.
    Run(2.9);
    EXPECT_TRUE(CopiesOf(kind).empty());
    Run(0.2);
    std::vector<GameObject*> zombies = CopiesOf(kind);
    ASSERT_EQ(zombies.size(), 1u);
    EXPECT_EQ(zombies[0]->transform().position(), points[1]->position());
    EXPECT_EQ(CommonData::CurrentEnemyNumber, 0);

    Ref<GameObject> spawner = spawnerObject;
    spawnerObject->SendMessageUpwards("DestroySelf");
    engine.Tick(0.02);
    EXPECT_FALSE(spawner);
}

TEST_F(SpawnerTest, TargetedSpawnerSendsEveryZombieToItsPointFromTheStart) {
    GameObject* kind = KindFarAway();
    GameObject* holder = engine.CreateGameObject("Targeted");
    auto* targeted = holder->AddComponent<game::EnemyManagerTarger>();
    targeted->enemy = {kind};
    targeted->spawnPoints = {points[0], points[2]};
    targeted->targetPoint = points[1];
    targeted->spawnNumber = 1.5f;
    // The cap lies between one batch and two. With two points a call makes two zombies: 2 is below
    // 3, so the next call runs in full and gives 4, and after that the cap holds.
    CommonData::MaxEnemyNumber = 3;
    CommonData::isGameEnd = false;  // in play, but GameStart has not been raised
    Run(3.1);
    std::vector<GameObject*> zombies = CopiesOf(kind);
    ASSERT_EQ(zombies.size(), 2u);
    for (GameObject* z : zombies) {
        EXPECT_TRUE(z->GetComponent<ZombieMove>()->target);
        EXPECT_EQ(z->GetComponent<ZombieMove>()->targetPosition.get(), points[1]);
    }
    Run(3.0);  // 2 alive of 3: the cap is tested once per call, so it passes it
    EXPECT_EQ(CommonData::CurrentEnemyNumber, 4);
    Run(3.0);
    EXPECT_EQ(CommonData::CurrentEnemyNumber, 4);
}

}  // namespace

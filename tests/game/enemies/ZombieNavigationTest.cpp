/*
 * Checks where zombies are ordered to walk and what interrupts them: the level start, arrivals,
 * perception, spawners, pushes and death. The fixture lays one built grid around the origin and
 * puts the player at z = 8, so an order to {0, 0, 8} means "to the player". An order is read from
 * the zombie's NavUnit as soon as it is given, while the walk itself needs engine steps. Later
 * tests cover grids that are built in stages, which start unbuilt beside the fixture's own.
 */
#include <algorithm>
#include <vector>

#include "EnemyTestScene.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAIAttack.h"
#include "enemies/EnemyAIReturn.h"
#include "enemies/EnemyAnimator.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyManagerTarger.h"
#include "enemies/GridsInitControl.h"
#include "enemies/InitGrids.h"
#include "enemies/MoveUnit.h"
#include "platform/nav/NavEvent.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavUnit.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;
using game::ZombieMove;

namespace {

// Flat distance, as units arrive by it.
float Flat(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

struct ZombieNavigationTest : enemytest::EnemyScene {
    // Passing build as false leaves the grid unbuilt, so that a test can watch when something else
    // builds it.
    NavGrid* MakeGrid(const Vector3& origin, int cells, bool build = true) {
        GameObject* o = engine.CreateGameObject("Grid");
        o->transform().SetPosition(origin);
        auto* grid = o->AddComponent<NavGrid>();
        grid->cellsX = grid->cellsZ = cells;
        if (build) grid->Initialize();
        return grid;
    }

    void SetUp() override {
        EnemyScene::SetUp();
        MakeGrid({-20, 0, -20}, 40);
        player->transform().SetPosition({0, 0, 8});
    }

    // Dereferences without a check, so the zombie must still exist and its mover must already hold
    // a unit.
    static NavUnit& UnitOf(GameObject* zombie) {
        return *zombie->GetComponent<ZombieMove>()->_unit;
    }
};

TEST_F(ZombieNavigationTest, LevelStartSendsEveryEnabledZombieToThePlayer) {
    GameObject* a = MakeZombie({0, 0, 0});
    GameObject* b = MakeZombie({3, 0, 0});
    GameObject* off = MakeZombie({-3, 0, 0});
    // Has to come before StartLevel, since the orders go out there and pass over a zombie whose
    // health component is disabled.
    off->GetComponent<game::EnemyHealth>()->SetEnabled(false);
    StartLevel();
    EXPECT_TRUE(UnitOf(a).hasOrder());
    EXPECT_EQ(UnitOf(b).destination(), (Vector3{0, 0, 8}));
    EXPECT_FALSE(UnitOf(off).hasOrder());
}

TEST_F(ZombieNavigationTest, ArrivingAtThePlayersOldPlaceReordersToHisNewOne) {
    GameObject* zombie = MakeZombie({0, 0, 0});
    StartLevel();
    Run(0.2);
    ASSERT_GT(zombie->transform().position().z, 0.1f) << "walking";
    // The player moves while the zombie is under way. The unit keeps its old destination until it
    // arrives, and only the arrival makes the mover look up the player again.
    player->transform().SetPosition({6, 0, 2});
    // At most 200 steps, or 4 s, so a zombie that never arrives ends in a failed check rather than
    // an endless loop.
    for (int step = 0; step < 200 && Flat(zombie->transform().position(), {0, 0, 8}) > 0.3f; ++step)
        engine.Tick(0.02);
    engine.Tick(0.02);  // the arrival's event
    EXPECT_EQ(UnitOf(zombie).destination(), (Vector3{6, 0, 2}));
    EXPECT_TRUE(UnitOf(zombie).hasOrder());
    Run(3.0);
    EXPECT_LT(Flat(zombie->transform().position(), {6, 0, 2}), 1.0f) << "it chases on";
}

TEST_F(ZombieNavigationTest, OnlyItsOwnUnhandledArrivalsReorderAZombie) {
    GameObject* zombie = MakeZombie({0, 0, 0});
    GameObject* other = MakeZombie({4, 0, 0});
    auto* move = zombie->GetComponent<ZombieMove>();
    UnitOf(zombie).MoveTo({-5, 0, -5});
    struct Case {
        GameObject* object;
        NavEventKind kind;
        bool handled, reorders;
    };
    // The first four cases each have one reason to be ignored: another zombie's event, one already
    // handled, or a kind that is no arrival. The last two reorder, so a reached waypoint counts as
    // an arrival just like a reached destination.
    for (Case c : {Case{other, NavEventKind::DestinationReached, false, false},
                   Case{zombie, NavEventKind::DestinationReached, true, false},
                   Case{zombie, NavEventKind::Stuck, false, false},
                   Case{zombie, NavEventKind::NoRoute, false, false},
                   Case{zombie, NavEventKind::WaypointReached, false, true},
                   Case{zombie, NavEventKind::DestinationReached, false, true}}) {
        // Sets a destination that is not the player before each case, so an order left by an
        // earlier case can't pass for a new one.
        UnitOf(zombie).MoveTo({-5, 0, -5});
        NavEvent event{c.object, c.kind, {0, 0, 0}, c.handled};
        move->OnNavEvent(event);
        EXPECT_EQ(UnitOf(zombie).destination() == (Vector3{0, 0, 8}), c.reorders)
            << ToString(c.kind) << " handled " << c.handled;
        // The handler writes to the event it is given: a zombie that takes a new order marks it
        // handled, and one that ignores it leaves the flag as it was.
        EXPECT_EQ(event.handled, c.handled || c.reorders);
    }
}

TEST_F(ZombieNavigationTest, AssignedTargetThatIsGoneGivesNoNewOrder) {
    GameObject* zombie = MakeZombie({0, 0, 0});
    auto* move = zombie->GetComponent<ZombieMove>();
    GameObject* post = engine.CreateGameObject("Post");
    post->transform().SetPosition({-6, 0, 4});
    // With target set, SetTargetMove goes to targetPosition instead of to the player.
    move->target = true;
    move->targetPosition = &post->transform();
    move->SetTargetMove();
    EXPECT_EQ(UnitOf(zombie).destination(), (Vector3{-6, 0, 4}));
    Destroy(post);
    engine.Tick(0.02);
    // A marker destination. A fallback to the player would show as {0, 0, 8}, so finding {5, 0, 5}
    // afterwards proves that no order was given at all.
    UnitOf(zombie).MoveTo({5, 0, 5});
    move->SetTargetMove();
    EXPECT_EQ(UnitOf(zombie).destination(), (Vector3{5, 0, 5}));
}

TEST_F(ZombieNavigationTest, PushedZombieSlidesWhileItsUnitWaitsThenWalksOn) {
    GameObject* zombie = MakeZombie({0, 0, 0});
    StartLevel();
    Run(0.2);
    const float before = zombie->transform().position().z;
    zombie->GetComponent<game::EnemyHealth>()->addForce({0, 1, -1});
    engine.Tick(0.02);
    // The unit must wait from the first step of the push, or its steering would work against the
    // slide.
    EXPECT_TRUE(UnitOf(zombie).waiting());
    // Together with the single step above this makes 0.5 s, the whole push: 5 units per second
    // over 0.5 s is 2.5 units towards -z.
    Run(0.48);
    EXPECT_NEAR(zombie->transform().position().z, before - 2.5f, 0.15f);
    EXPECT_NEAR(zombie->transform().position().y, 0.0f, 1e-3f);
    EXPECT_FALSE(UnitOf(zombie).waiting());
    Run(0.5);
    // Half a second of walking must win back more than 0.5 units, so standing still after the push
    // would fail.
    EXPECT_GT(zombie->transform().position().z, before - 2.5f + 0.5f)
        << "walking to the player again";
}

TEST_F(ZombieNavigationTest, DeadZombieNoLongerReactsToArrivals) {
    GameObject* zombie = MakeZombie({0, 0, 0});
    GameObject* other = MakeZombie({4, 0, 0});
    StartLevel();
    // Counted while both zombies live, so that exactly one handler fewer is expected once the
    // first has gone.
    const std::size_t handlers = NavEventBus::Get().HandlerCount();
    auto* health = zombie->GetComponent<game::EnemyHealth>();
    // A Ref turns false when its component is destroyed. The check below needs that, as a raw
    // pointer would dangle by then.
    Ref<ZombieMove> move = zombie->GetComponent<ZombieMove>();
    health->TakeDamgeByGrenade();
    health->IsDead = true;
    // The checks at 0.9 s and 1.1 s bracket the moment of destruction, about one second after the
    // death.
    Run(0.9);
    EXPECT_TRUE(move->enabled()) << "dying, not dead yet";
    Run(0.2);
    EXPECT_FALSE(move) << "destroyed";
    EXPECT_EQ(NavEventBus::Get().HandlerCount(), handlers - 1);
    Run(3.0);  // the other zombie's arrivals reach no stale handler
    EXPECT_TRUE(other->GetComponent<ZombieMove>()->_unit->hasOrder());
}

// Adds a perception child with a trigger sphere of radius 8, linked to an attack and a return
// behaviour. The player starts at z = 30, outside the sphere, and tests move him in or out with
// PlayerTo to make the zombie spot him or lose track.
struct PerceptionNavigationTest : ZombieNavigationTest {
    GameObject* zombie = nullptr;
    game::EnemyAI* ai = nullptr;
    game::EnemyAIReturn* goHome = nullptr;

    void SetUp() override {
        ZombieNavigationTest::SetUp();
        player->transform().SetPosition({0, 0, 30});
        zombie = MakeZombie({0, 0, 0});
        GameObject* attackVolume = engine.CreateGameObject("Attack", &zombie->transform());
        auto* attack = attackVolume->AddComponent<game::EnemyAIAttack>();
        goHome = zombie->AddComponent<game::EnemyAIReturn>();
        goHome->returnMove = zombie->GetComponent<ZombieMove>();
        GameObject* perception = engine.CreateGameObject("Perception", &zombie->transform());
        // Stays inactive until the collider and EnemyAI are filled in, so that neither begins work
        // with its radius or references unset.
        perception->SetActive(false);
        auto* sphere = perception->AddComponent<SphereCollider>();
        sphere->SetTrigger(true);
        sphere->SetRadius(8);
        ai = perception->AddComponent<game::EnemyAI>();
        ai->behaviourOnSpotted = attack;
        ai->behaviourOnLostTrack = goHome;
        ai->MoveSet = zombie->GetComponent<ZombieMove>();
        perception->SetActive(true);
        engine.Tick(0.02);
    }
    void PlayerTo(const Vector3& p) {
        player->transform().SetPosition(p);
        // The step lets physics notice that the player has entered or left the sphere.
        engine.Tick(0.02);
    }
};

TEST_F(PerceptionNavigationTest, SpottedBeforeTheStartOnlyNotices) {
    PlayerTo({0, 0, 6});
    EXPECT_TRUE(ai->behaviourOnSpotted->enabled());
    EXPECT_FALSE(UnitOf(zombie).hasOrder());
    StartLevel();  // the level start sets it walking
    EXPECT_EQ(UnitOf(zombie).destination(), (Vector3{0, 0, 6}));
}

TEST_F(PerceptionNavigationTest, SpottingChasesOnceAndLosingTrackQueuesTheWalkHome) {
    StartLevel();
    auto* move = zombie->GetComponent<ZombieMove>();
    GameObject* post = engine.CreateGameObject("Post");
    post->transform().SetPosition({-10, 0, -10});
    // Gives the zombie a post to walk to first. Spotting the player must clear this flag, or
    // SetTargetMove would go on choosing the post.
    move->target = true;
    move->targetPosition = &post->transform();
    UnitOf(zombie).MoveTo({-10, 0, -10});

    PlayerTo({0, 0, 6});
    EXPECT_FALSE(move->target);
    EXPECT_EQ(UnitOf(zombie).destination(), (Vector3{0, 0, 6}));
    // Moved aside by one, so a second order would show as {1, 0, 6}.
    player->transform().SetPosition({1, 0, 6});
    ai->OnSpotted();  // already chasing: no second order
    EXPECT_EQ(UnitOf(zombie).destination(), (Vector3{0, 0, 6}));

    PlayerTo({0, 0, 30});
    EXPECT_TRUE(move->target);
    // Losing track adds to the route instead of replacing it: the chase's destination is still
    // ahead and home, where the zombie was made, comes last. Hence at least two points.
    std::vector<Vector3> left = UnitOf(zombie).remainingPoints();
    ASSERT_GE(left.size(), 2u);
    EXPECT_EQ(left.back(), (Vector3{0, 0, 0})) << "home, after the current destination";
}

TEST_F(PerceptionNavigationTest, ClipSignalStartsTheWalk) {
    auto* anim = zombie->AddComponent<game::EnemyAnimator>();
    anim->moveSet = zombie->GetComponent<ZombieMove>();
    // Called directly, as the clip would do it. The level was never started, so the order can come
    // only from this call.
    anim->MoveStart();
    EXPECT_EQ(UnitOf(zombie).destination(), (Vector3{0, 0, 30}));
}

TEST_F(ZombieNavigationTest, MoveUnitOrdersItsUnitAfterMoreThanASecond) {
    GameObject* walker = engine.CreateGameObject("Walker");
    GameObject* goal = engine.CreateGameObject("Goal");
    goal->transform().SetPosition({5, 0, -5});
    auto* mover = walker->AddComponent<game::MoveUnit>();
    mover->targetPosition = &goal->transform();
    // 0.125 has an exact binary form, so eight steps add up to 1 with no rounding. One second is
    // not yet enough, and the ninth step, at 1.125 s, gives the order.
    for (int frame = 0; frame < 8; ++frame) engine.Tick(0.125);  // exactly 1 s
    EXPECT_FALSE(mover->_unit->hasOrder());
    engine.Tick(0.125);
    EXPECT_EQ(mover->_unit->destination(), (Vector3{5, 0, -5}));
}

TEST_F(ZombieNavigationTest, StagedGridsAreBuiltOneStepAfterTheRoutineStarts) {
    GameObject* control = engine.CreateGameObject("Grids");
    auto* stages = control->AddComponent<game::GridsInitControl>();
    NavGrid* first = MakeGrid({30, 0, 0}, 8, false);
    NavGrid* second = MakeGrid({40, 0, 0}, 8, false);
    stages->GridsSetSecond = {first, second};
    stages->StartCoroutine(stages->InitSecond());
    EXPECT_FALSE(first->isBuilt());
    engine.Tick(0.02);
    EXPECT_TRUE(first->isBuilt());
    EXPECT_TRUE(second->isBuilt());
    const NavRect cells = first->cells();
    stages->StartCoroutine(stages->InitSecond());  // again: nothing changes
    engine.Tick(0.02);
    EXPECT_EQ(first->cells(), cells);
    // The fixture's grid and the two staged ones. Running the routine again must not register a
    // grid twice.
    EXPECT_EQ(NavWorld::Get().grids().size(), 3u);
}

TEST_F(ZombieNavigationTest, GridListIsBuiltAtThreeEightAndThirteenSeconds) {
    GameObject* holder = engine.CreateGameObject("InitGrids");
    auto* staged = holder->AddComponent<game::InitGrids>();
    std::vector<NavGrid*> grids;
    for (int k = 0; k < 3; ++k) grids.push_back(MakeGrid({30.0f + 10.0f * k, 0, 0}, 8, false));
    staged->InitGridSet = {grids[0], grids[1], grids[2]};
    const std::vector<double> times = {3, 8, 13};
    double now = 0;
    for (int k = 0; k < 3; ++k) {
        // Stops 0.1 s before the due time, and the next Run ends 0.1 s after it. For the second
        // grid this is 8 - 0.1 - 3.1 = 4.8 s, which leads to 7.9 s and then 8.1 s.
        Run(times[k] - 0.1 - now);
        EXPECT_FALSE(grids[k]->isBuilt()) << k;
        Run(0.2);
        EXPECT_TRUE(grids[k]->isBuilt()) << k;
        now = times[k] + 0.1;
    }
    // All grids are built by 13.1 s, yet the repeat is still pending. Its next turn, at 18 s, has
    // none left to build and ends the repeat, so i stays at 3.
    EXPECT_TRUE(staged->IsInvoking("Init"));
    Run(18.1 - now);
    EXPECT_FALSE(staged->IsInvoking("Init"));
    EXPECT_EQ(staged->i, 3);
}

// The level-start event has passed for these: a walker must set off by
// itself, a climber waits for its climb clip.
TEST_F(ZombieNavigationTest, ZombiesSpawnedInPlaySetOffUnlessTheyClimbOut) {
    // Both are only models for the spawners to copy and stand far below the field. CanClimb is set
    // on the climber before it is copied.
    GameObject* walker = MakeZombie({0, -50, 0});
    GameObject* climber = MakeZombie({0, -50, 0});
    climber->GetComponent<ZombieMove>()->CanClimb = true;
    Transform* point = &engine.CreateGameObject("Point")->transform();
    point->SetPosition({-8, 0, 0});
    Transform* goal = &engine.CreateGameObject("Goal")->transform();
    goal->SetPosition({8, 0, 0});
    auto* proximity = engine.CreateGameObject("Proximity")->AddComponent<game::EnemyManager>();
    proximity->spawnPoints = {point};
    auto* targeted = engine.CreateGameObject("Targeted")->AddComponent<game::EnemyManagerTarger>();
    targeted->spawnPoints = {point};
    targeted->targetPoint = goal;
    // Runs before the first spawn, so that no spawned zombie can owe its order to the level start.
    StartLevel();
    Run(0.1);

    struct Case {
        const char* name;
        GameObject* kind;
        bool targetedSpawner;
        bool walks;
        Vector3 destination;
    };
    const Case cases[] = {
        {"proximity walker", walker, false, true, {0, 0, 8}},
        {"targeted walker", walker, true, true, {8, 0, 0}},
        {"proximity climber", climber, false, false, {}},
        {"targeted climber", climber, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new zombie is found by comparing the tagged objects before and after the spawn.
        // Models and zombies of earlier cases are in both lists and drop out, which must leave
        // exactly one.
        std::vector<GameObject*> before;
        GameObject::FindGameObjectsWithTag("Enemy", before);
        if (c.targetedSpawner) {
            targeted->enemy = {c.kind};
            targeted->Spawn();
        } else {
            proximity->enemy = {c.kind};
            proximity->Spawn();
        }
        std::vector<GameObject*> after;
        GameObject::FindGameObjectsWithTag("Enemy", after);
        std::erase_if(after, [&](GameObject* z) { return std::ranges::count(before, z) > 0; });
        ASSERT_EQ(after.size(), 1u);
        GameObject* zombie = after[0];
        // Checked with no step in between, so a walker must have its order when Spawn returns.
        ASSERT_EQ(UnitOf(zombie).hasOrder(), c.walks);
        if (!c.walks) continue;
        EXPECT_EQ(UnitOf(zombie).destination(), c.destination);
        Run(0.5);
        // Zombies appear at x = -8 and both destinations lie towards +x, so passing -7.9 means at
        // least 0.1 units walked.
        EXPECT_GT(zombie->transform().position().x, -7.9f) << "walking";
    }
}

}  // namespace

/*
 * Damages targets, blocks, a robber, an aeroplane and a car through their own methods, and checks
 * health, bars, events and what remains afterwards. Objects are built inactive, wired, activated
 * and then stepped, so that their start-up code finds its fields set. The last tests move bodies
 * into trigger areas and let the physics report the contact. Winning, losing and the end of a
 * level go through CommonData and recorded events, so a test that continues after a loss has to
 * reset that state itself.
 */
#include "core/GameDataManager.h"
#include "enemies/EnemyHealth.h"
#include "game/objectives/ObjectiveFixture.h"
#include "objectives/DestroyAim.h"
#include "objectives/LevelFiveControl.h"
#include "objectives/LevelFourCarMove.h"
#include "objectives/LevelFourControl.h"
#include "objectives/RobberMove.h"
#include "objectives/Tutorial.h"
#include "objectives/WinCollider.h"
#include "objectives/WinColliderSeven.h"
#include "objectives/WinDestroyBlocks.h"
#include "objectives/WinSaveAirplane.h"
#include "platform/render/ParticleSystem.h"
#include "player/PlayerFireOnCarFour.h"

namespace objectivetest {
namespace {

// Supplies a level 1 controller, which the aeroplane and the goal area are given, and a way to ask
// whether a health bar still has a unit to follow.
struct DestructibleTest : ObjectiveFixture {
    GameController* gc = nullptr;
    void SetUp() override {
        ObjectiveFixture::SetUp();
        gc = MakeController(1);
    }
    // unitExist is cleared when the bar's owner is lost and set again by a revival. The bar must
    // carry a BloodSlideFollow.
    static bool Following(UIProgressBar* bar) {
        return bar->gameObject().GetComponent<BloodSlideFollow>()->unitExist;
    }
};

TEST_F(DestructibleTest, ATutorialTargetFallsAtFifteenDamageAndThenIgnoresHits) {
    // A stored 1 switches the sound off, so the audio events counted below show that this target
    // does not ask the setting.
    GameDataManager::SetSound(1);  // the target's sound plays anyway
    GameObject* tutorialObject = MakeInactive("Tutorial");
    auto* tutorial = tutorialObject->AddComponent<Tutorial>();
    GameObject* o = MakeInactive("Target");
    o->SetTag("Target");
    MakeAudio(o);
    auto* sparks =
        engine.CreateGameObject("Sparks", &o->transform())->AddComponent<ParticleSystem>();
    // The effect is kept from playing by itself when its object becomes active.
    sparks->playOnAwake = false;
    auto* aim = o->AddComponent<DestroyAim>();
    aim->setFail = MakeClips(o, {"Fall"});
    aim->setShootNumber = tutorial;
    UIProgressBar* bar = MakeBar();
    aim->sliderSet = bar;
    o->SetActive(true);
    Step();
    ASSERT_EQ(aim->HitParticle.get(), sparks) << "found among the children";

    for (int hit = 1; hit <= 3; ++hit) {
        // Three hits of 5 use up the 15 points. Each hit has its own height, so the position of
        // the sparks tells which hit moved them last.
        aim->DestroyByShoot(5, {0, static_cast<float>(hit), 0});
        EXPECT_EQ(Count("audio"), hit);
        EXPECT_EQ(sparks->transform().position(), Vector3(0, static_cast<float>(hit), 0));
        EXPECT_EQ(aim->DestroySelf, hit == 3) << "hit " << hit;
    }
    EXPECT_EQ(aim->current, 0);
    EXPECT_TRUE(aim->setFail->IsPlaying());
    EXPECT_EQ(tutorial->shootNumber, 1);
    EXPECT_FALSE(bar->gameObject().activeSelf());

    // Height 9 has not been used before; the sparks staying at 3 proves that this hit was ignored.
    aim->DestroyByShoot(5, {0, 9, 0});
    EXPECT_EQ(Count("audio"), 3) << "a fallen target makes no sound";
    EXPECT_EQ(sparks->transform().position(), Vector3(0, 3, 0)) << "and no effect";
    EXPECT_EQ(tutorial->shootNumber, 1);
}

TEST_F(DestructibleTest, ABreakingHitBelowZeroShowsAnEmptyBar) {
    GameObject* o = MakeInactive("Target");
    auto* aim = o->AddComponent<DestroyAim>();
    UIProgressBar* bar = MakeBar();
    aim->sliderSet = bar;
    o->SetActive(true);
    Step();
    // 15 - 20 leaves -5: this target keeps the negative value, while the blocks below stop at 0.
    aim->DestroyByShoot(20, {});
    EXPECT_EQ(aim->current, -5);
    EXPECT_TRUE(aim->DestroySelf) << "no tutorial set: it still falls";
}

TEST_F(DestructibleTest, BlocksBreakByTheirLevelsRule) {
    GameObject* fiveObject = MakeInactive("LevelFive");
    auto* five = fiveObject->AddComponent<LevelFiveControl>();
    fiveObject->SetActive(true);
    GameObject* fourObject = MakeInactive("LevelFour");
    auto* four = fourObject->AddComponent<LevelFourControl>();
    four->ShowPoint = MakeInactive("Marker");
    fourObject->SetActive(true);

    // Builds a block with 100 health for a level. The level selects what breaking it does, and
    // DestroyTime serves as the block's number within that level.
    auto make = [&](int level, int number) {
        GameObject* o = MakeInactive("Block");
        auto* block = o->AddComponent<WinDestroyBlocks>();
        block->bloodMax = 100;
        block->currentLevel = level;
        block->DestroyTime = number;
        block->controlFive = five;
        block->controlFour = four;
        UIProgressBar* bar = MakeBar();
        // The bar is hidden first, so finding it shown after the step proves that the block's
        // start-up switched it on.
        bar->gameObject().SetActive(false);
        block->sliderSet = bar;
        o->SetActive(true);
        return block;
    };
    // Ref turns false once its object is destroyed, so the results can still be asked for after
    // blocks have been removed.
    Ref<WinDestroyBlocks> plain = make(3, 0);
    Ref<WinDestroyBlocks> fence = make(4, 0);
    Ref<WinDestroyBlocks> engineSet = make(5, 2);
    Step();
    EXPECT_TRUE(plain->sliderSet->gameObject().activeSelf()) << "the bar shows from the start";
    EXPECT_EQ(plain->current, 100);

    // Every hit on a level-5 block reaches the script, the breaking one too.
    engineSet->Damage(30, {});
    EXPECT_FALSE(five->isThirdShow) << "fire lit on the first hit";
    // The block was made with number 2, and its effect is looked up in row 2.
    EXPECT_TRUE(five->TowerEffect[2][0]);
    // 70 health is left, so 100 would take it below zero; the value stops at 0 and the broken
    // engine is counted once.
    engineSet->Damage(100, {});
    EXPECT_EQ(engineSet->current, 0);
    EXPECT_EQ(five->DestroyEngine, 1);
    EXPECT_FALSE(engineSet->sliderSet->gameObject().activeSelf());
    engineSet->Damage(10, {});
    EXPECT_EQ(five->DestroyEngine, 1) << "a broken block ignores hits";

    // 100 - 60 leaves 40, a bar value of 0.4. The second 60 breaks the fence and brings up the
    // marker.
    fence->Damage(60, {});
    EXPECT_FLOAT_EQ(fence->sliderSet->value(), 0.4f);
    EXPECT_FALSE(four->ShowPoint->activeSelf());
    fence->Damage(60, {});
    EXPECT_TRUE(four->ShowPoint->activeSelf());

    plain->Damage(100, {});
    // Removal takes effect during the step, so the references are checked after it.
    Step();
    EXPECT_FALSE(plain) << "removed";
    EXPECT_FALSE(fence) << "removed";
    EXPECT_TRUE(engineSet) << "level-5 blocks stay";
}

TEST_F(DestructibleTest, TheRobberDropsItsKeyWhereItFell) {
    GameObject* key = MakeInactive("Key");
    GameObject* o = MakeInactive("Robber");
    auto* robber = o->AddComponent<RobberMove>();
    robber->bloodMax = 20;
    robber->robberCube = key;
    UIProgressBar* bar = MakeBar();
    bar->gameObject().SetActive(false);
    robber->sliderSet = bar;
    o->SetActive(true);
    Step();
    EXPECT_TRUE(bar->gameObject().activeSelf());
    // The robber is moved before he falls, so the key appearing at (3, 0, 7) must have been placed
    // there at that moment.
    o->transform().SetPosition({3, 0, 7});
    // The first 15 leaves 5 of 20 health and the key stays hidden; the second one fells him.
    robber->Damage(15, {});
    EXPECT_FALSE(key->activeSelf());
    robber->Damage(15, {});
    EXPECT_TRUE(key->activeSelf());
    EXPECT_EQ(key->transform().position(), Vector3(3, 0, 7));
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_FALSE(Following(bar));
    // The key is an object of its own and outlasts the robber, whose removal is seen through this
    // reference after the next step.
    Ref<GameObject> gone = o;
    Step();
    EXPECT_FALSE(gone);
}

TEST_F(DestructibleTest, TheAeroplaneAndTheCarAreLostAtZeroAndComeBackOnRevival) {
    GameObject* planeObject = MakeInactive("AirPlane");
    planeObject->SetTag("AirPlane");
    auto* plane = planeObject->AddComponent<WinSaveAirplane>();
    plane->bloodMax = 50;
    plane->control = gc;
    plane->sliderSet = MakeBar();
    planeObject->SetActive(true);
    Step();
    plane->Damage(30, {});
    EXPECT_FLOAT_EQ(plane->sliderSet->value(), 0.4f);
    EXPECT_EQ(Count("lose"), 0);
    // 20 health is left, so 30 more would give -10; the value is held at 0 and the loss is
    // reported once.
    plane->Damage(30, {});
    EXPECT_EQ(plane->current, 0);
    EXPECT_EQ(Count("lose"), 1);
    EXPECT_FALSE(plane->sliderSet->gameObject().activeSelf());
    plane->Revival();
    EXPECT_EQ(plane->current, 50);
    EXPECT_FLOAT_EQ(plane->sliderSet->value(), 1.0f);
    EXPECT_TRUE(plane->sliderSet->gameObject().activeSelf());
    EXPECT_TRUE(Following(plane->sliderSet.get()));

    // The loss above has touched the game clock and the end flag. Both are put back, because a
    // running end flag would make the car ignore damage.
    Time::SetTimeScale(1);
    CommonData::isGameEnd = false;
    GameObject* carObject = MakeInactive("Car");
    carObject->SetTag("Truck");
    auto* car = carObject->AddComponent<LevelFourCarMove>();
    auto* aim = carObject->AddComponent<PlayerFireOnCarFour>();
    // The aim component and the bar start switched off, so CanMove has to be what turns them on.
    aim->SetEnabled(false);
    car->bloodMax = 40;
    car->sliderSet = MakeBar();
    car->sliderSet->gameObject().SetActive(false);
    carObject->SetActive(true);
    Step();
    car->CanMove();
    EXPECT_TRUE(car->sliderSet->gameObject().activeSelf());
    EXPECT_TRUE(aim->enabled());
    CommonData::isGameEnd = true;
    car->takeDamege(40, {});
    EXPECT_EQ(car->current, 40) << "no damage once the level has ended";
    CommonData::isGameEnd = false;
    car->takeDamege(50, {});
    EXPECT_EQ(car->current, 0);
    // Events add up over the whole test: one loss from the aeroplane and one from the car.
    EXPECT_EQ(Count("lose"), 2);
    EXPECT_FALSE(car->sliderSet->gameObject().activeSelf());
    car->Revival();
    EXPECT_EQ(car->current, 40);
    EXPECT_TRUE(car->sliderSet->gameObject().activeSelf());
}

// ----- goal areas, entered on the real physics -----

TEST_F(DestructibleTest, TheGoalAreaWinsWhenTheSoldierWalksIn) {
    GameObject* goal = MakeInactive("Goal");
    goal->AddComponent<BoxCollider>()->SetTrigger(true);
    goal->AddComponent<WinCollider>()->GameControl = gc;
    goal->SetActive(true);
    // Both bodies start 10 units from the goal at the origin, so each contact comes from a later
    // move.
    GameObject* zombie = MakeBody("Enemy", {10, 0, 0});
    GameObject* soldier = MakeBody("Player", {-10, 0, 0});
    Step();
    // The zombie goes in first and stays there; the goal must react to the soldier and not to just
    // any body.
    zombie->transform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_EQ(Count("win"), 0);
    EXPECT_TRUE(goal->activeSelf());
    soldier->transform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_EQ(Count("win"), 1);
    EXPECT_TRUE(CommonData::isGameEnd);
    EXPECT_FALSE(goal->activeSelf());
}

TEST_F(DestructibleTest, TheLevelSevenGoalWinsAfterTheLightHasGrownTo260) {
    Soldier s = MakeSoldier({}, 0, false);
    s.object->AddComponent<SphereCollider>();
    s.object->AddComponent<Rigidbody>()->SetKinematic(true);
    s.object->transform().SetPosition({-10, 0, 0});
    s.object->SetActive(true);
    GameObject* zombieObject = MakeInactive("Zombie");
    zombieObject->SetTag("Enemy");
    zombieObject->transform().SetPosition({10, 0, 0});
    zombieObject->AddComponent<SphereCollider>();
    zombieObject->AddComponent<Rigidbody>()->SetKinematic(true);
    // The zombie may be destroyed when the fighting ends, so it is held by a reference that can be
    // tested afterwards.
    Ref<EnemyHealth> zombie = zombieObject->AddComponent<EnemyHealth>();
    zombieObject->SetActive(true);

    GameObject* goal = MakeInactive("Goal");
    goal->AddComponent<BoxCollider>()->SetTrigger(true);
    auto* seven = goal->AddComponent<WinColliderSeven>();
    auto* light = engine.CreateGameObject("TowerLight")->AddComponent<Light>();
    light->range = 250;
    seven->TowerLight = light;
    goal->SetActive(true);
    Step();

    // A zombie walking in stops the soldier's walk but ends nothing.
    s.ani->SetPlayerAni(true);
    zombieObject->transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_FALSE(seven->TowerLightOpen);
    EXPECT_FALSE(CommonData::isGameEnd);
    EXPECT_FALSE(s.ani->walkFlag());
    // The zombie is moved out again so that the next contact is the soldier's alone.
    zombieObject->transform().SetPosition({10, 0, 0});
    Step();

    s.object->transform().SetPosition({0, 0, 0});
    Step();  // the contact is seen in this step; the light grows from the next one
    ASSERT_TRUE(seven->TowerLightOpen);
    EXPECT_TRUE(CommonData::isGameEnd);
    EXPECT_TRUE(!zombie || zombie->IsDead) << "the fighting ends at once";
    int steps = 0;
    // The limit of 50 steps ends the loop if the goal never closes. From 250 the range grows by 1
    // a step and reaches 260 after 10 steps, when the goal switches itself off.
    while (goal->activeSelf() && steps < 50) {
        Step();
        ++steps;
    }
    EXPECT_EQ(steps, 10) << "260 - 250 physics steps";
    EXPECT_EQ(Count("win"), 1);
    EXPECT_GE(light->range, 260.0f);
}

}  // namespace
}  // namespace objectivetest

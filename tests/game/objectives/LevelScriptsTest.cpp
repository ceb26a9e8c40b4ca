/*
 * Plays levels 3, 4 and 5 in small scenes: a test moves the soldier or deals damage, lets time
 * pass with Step or Run, then reads the objects. Level 3 is loaded from JSON, while levels 4 and 5
 * are wired in code. In each, small components (keys, a jump area, breakable sets) point at one
 * level controller, and the checks follow what it does in return: locks, a ride, sinking towers.
 * Wins and sounds are read through Count. Checks build on the state left by earlier ones, so their
 * order inside a test matters.
 */
#include <nlohmann/json.hpp>

#include "core/GameDataManager.h"
#include "game/objectives/ObjectiveFixture.h"
#include "objectives/FindTargetMove.h"
#include "objectives/GetKey.h"
#include "objectives/JumpColliderFour.h"
#include "objectives/LevelFiveControl.h"
#include "objectives/LevelFourCarMove.h"
#include "objectives/LevelFourControl.h"
#include "objectives/LevelThreeControl.h"
#include "objectives/RobberMove.h"
#include "objectives/WinDestroyBlocks.h"
#include "platform/assets/SceneLoader.h"
#include "player/PlayerFireOnCarFour.h"
#include "player/PlayerMoveControl.h"

namespace objectivetest {
namespace {

// ----- level 3, loaded from a scene file as the level scene sets it up -----

constexpr const char* kLevelThree = R"({ "objects": [
  { "id": "gc", "name": "GameController",
    "components": [ { "type": "GameController", "current_level": 3 } ] },
  { "id": "arrow", "name": "TargetArrow" },
  { "id": "player", "name": "Player", "tag": "Player", "position": [0, 0, -20],
    "components": [ { "type": "SphereCollider", "radius": 0.5 },
                    { "type": "Rigidbody", "isKinematic": true },
                    { "type": "FindTargetMove", "TargetGuide": { "ref": "arrow" } } ] },
  { "id": "door", "name": "Door", "position": [0, 0, 0],
    "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2] },
                    { "type": "LevelThreeControl",
                      "Panel_Prompt": { "ref": "panel" },
                      "LabelFirstKey": { "ref": "firstLabel" },
                      "Second_Prompt": { "ref": "secondLabel" },
                      "robberEnemy": { "ref": "robber" },
                      "control": { "ref": "gc", "component": "GameController" },
                      "Chest": { "ref": "chest" },
                      "FirstLock": { "ref": "lock1" },
                      "SecondLock": { "ref": "lock2" },
                      "SecondkeyDoor": { "ref": "chestKey" },
                      "targetSet": { "ref": "player", "component": "FindTargetMove" } } ] },
  { "id": "lock1", "name": "FirstLock" },
  { "id": "lock2", "name": "SecondLock" },
  { "id": "panel", "name": "Panel_Prompt", "active": false },
  { "id": "firstLabel", "name": "LabelFirstKey", "active": false },
  { "id": "secondLabel", "name": "Second_Prompt", "active": false },
  { "id": "chest", "name": "Chest", "position": [10, 0, 10], "active": false },
  { "id": "firstKey", "name": "FirstKey", "position": [-10, 0, 0],
    "components": [ { "type": "SphereCollider", "isTrigger": true },
                    { "type": "GetKey", "control": { "ref": "door", "component": "LevelThreeControl" } } ] },
  { "id": "chestKey", "name": "ChestKey", "position": [10, 0, 12], "active": false,
    "components": [ { "type": "SphereCollider", "isTrigger": true },
                    { "type": "GetKey", "control": { "ref": "door", "component": "LevelThreeControl" } } ] },
  { "id": "lastKey", "name": "LastKey", "active": false,
    "components": [ { "type": "SphereCollider", "isTrigger": true },
                    { "type": "GetKey", "control": { "ref": "door", "component": "LevelThreeControl" } } ] },
  { "id": "robberBar", "name": "RobberBar", "active": false,
    "components": [ { "type": "UIProgressBar" }, { "type": "BloodSlideFollow" } ] },
  { "id": "robber", "name": "Robber", "tag": "Target", "position": [30, 0, 0], "active": false,
    "components": [ { "type": "RobberMove", "bloodMax": 20,
                      "sliderSet": { "ref": "robberBar", "component": "UIProgressBar" },
                      "robberCube": { "ref": "lastKey" } } ] }
] })";

// The scene holds three keys that share one door. Only the first key is active at the start; the
// chest key, the robber and the last key are switched on by progress, so a test has to walk the
// chain in order to reach the later ones.
struct LevelThreeTest : ObjectiveFixture {
    // Handles, not the loader's pointers: the test asks after objects the
    // level has destroyed, and a handle reads as empty where a pointer dangles.
    std::unordered_map<std::string, Ref<GameObject>> ids;
    // at() throws on an unknown id, so a mistyped name stops the test. An id whose object has been
    // destroyed is still in the map and gives an empty handle.
    Ref<GameObject> Get(const std::string& id) { return ids.at(id); }
    LevelThreeControl* door = nullptr;
    FindTargetMove* guide = nullptr;
    Transform* soldier = nullptr;

    void SetUp() override {
        ObjectiveFixture::SetUp();
        auto result = SceneLoader::BuildJson(engine, nlohmann::json::parse(kLevelThree), "Level3");
        // A failed load leaves no value in result, so this must return before the move below. A
        // fatal failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(result) << result.error();
        BuiltObjects built = std::move(*result);
        // The loader's pointers become handles here, before Commit and before any frame could
        // destroy an object.
        for (const auto& [id, object] : built.ids) ids.emplace(id, object);
        SceneLoader::Commit(built, engine.activeScene());
        door = Get("door")->GetComponent<LevelThreeControl>();
        guide = Get("player")->GetComponent<FindTargetMove>();
        soldier = &Get("player")->transform();
        // One frame passes while the soldier is still at z = -20, well outside the door's box,
        // which reaches only from -1 to 1 on each axis.
        Step();
    }
    // The soldier steps into an area and out again.
    void Visit(const Vector3& at) {
        // Going back to z = -20 afterwards is what makes the next visit to the same spot a fresh
        // entry; without it the soldier would just stay inside the trigger. Two steps on each side
        // give the contact time to be noticed.
        soldier->SetPosition(at);
        Step(2);
        soldier->SetPosition({0, 0, -20});
        Step(2);
    }
};

// The door acts on the number of keys held at the moment of entry: 0 does nothing, 1 opens the
// first lock, 2 does nothing and 3 opens the second lock and wins. Each count is tried at the door
// before the next key is fetched.
TEST_F(LevelThreeTest, KeysOpenTheLocksInTurnAndTheRobbersKeyWins) {
    const Vector3 doorAt{0, 0, 0};
    Visit(doorAt);  // no key: nothing
    EXPECT_FALSE(Get("chest")->activeSelf());
    EXPECT_TRUE(Get("lock1"));
    EXPECT_FALSE(Get("panel")->activeSelf());

    Visit({-10, 0, 0});
    EXPECT_EQ(door->keyNumberSet, 1);
    // The collider goes off at once while the object lingers, so the key can't be picked up twice
    // during the delay. This must be read before the run below, after which the handle is empty.
    EXPECT_FALSE(Get("firstKey")->GetComponent<SphereCollider>()->enabled());
    Run(0.5f);
    EXPECT_FALSE(Get("firstKey")) << "gone 0.4 s after the pick-up";

    Visit(doorAt);
    EXPECT_FALSE(Get("lock1"));
    EXPECT_TRUE(Get("chest")->activeSelf());
    EXPECT_TRUE(Get("chestKey")->activeSelf());
    // The arrow follows the door's progress: the chest now, and the robber once the second key is
    // taken.
    EXPECT_EQ(guide->Target.get(), &Get("chest")->transform());
    EXPECT_TRUE(guide->IsCanGuide);
    EXPECT_TRUE(Get("panel")->activeSelf());
    EXPECT_TRUE(Get("firstLabel")->activeSelf());
    // The prompt's time began during the visit, so the steps left in that visit plus these 2 s
    // take it past its limit.
    Run(2.0f);
    EXPECT_FALSE(Get("panel")->activeSelf()) << "the prompt goes after 2 s";
    EXPECT_FALSE(Get("firstLabel")->activeSelf());
    // The first lock is already gone and the count is still 1, so this entry repeats the prompt
    // without spending or adding a key.
    Visit(doorAt);
    EXPECT_TRUE(Get("panel")->activeSelf()) << "entering again shows it again";
    EXPECT_EQ(door->keyNumberSet, 1);

    Visit({10, 0, 12});  // the chest key calls the robber
    EXPECT_EQ(door->keyNumberSet, 2);
    EXPECT_TRUE(Get("robber")->activeSelf());
    EXPECT_TRUE(Get("secondLabel")->activeSelf());
    EXPECT_EQ(guide->Target.get(), &Get("robber")->transform());
    Run(2.1f);
    EXPECT_FALSE(Get("secondLabel")->activeSelf());

    Visit(doorAt);  // two keys: nothing
    EXPECT_TRUE(Get("lock2"));
    EXPECT_EQ(Count("win"), 0);

    // This plain pointer is good only until the step after the second hit, when the robber is
    // destroyed. From then on only the handle may be asked.
    auto* robber = Get("robber")->GetComponent<RobberMove>();
    // The robber is moved away from its scene position of (30, 0, 0), so the later position check
    // proves that the key appears where he died and not at a fixed place.
    Get("robber")->transform().SetPosition({25, 0, 5});
    // Two hits of 10 use up exactly the bloodMax of 20 from the scene, so reaching zero is enough
    // to kill.
    robber->Damage(10, {});
    robber->Damage(10, {});
    Step();
    EXPECT_FALSE(Get("robber"));
    ASSERT_TRUE(Get("lastKey")->activeSelf());
    EXPECT_EQ(Get("lastKey")->transform().position(), Vector3(25, 0, 5));

    // The last key lies where the robber fell. It brings the count from 2 to 3, and only the
    // following visit to the door turns that into a win.
    Visit({25, 0, 5});
    EXPECT_EQ(door->keyNumberSet, 3);
    Visit(doorAt);
    EXPECT_FALSE(Get("lock2"));
    EXPECT_EQ(Count("win"), 1);
}

TEST_F(LevelThreeTest, AKeyPlaysItsOwnSoundUnlessSoundIsOff) {
    GameObject* key = Get("firstKey").get();
    MakeAudio(key, "Sounds/Key");
    // The setting is inverted: 1 silences the sound and 0 lets it play. PlayAudio is called
    // directly here, so the key is not taken yet and can still be picked up below.
    GameDataManager::SetSound(1);
    key->GetComponent<GetKey>()->PlayAudio();
    EXPECT_EQ(Count("audio"), 0);
    GameDataManager::SetSound(0);
    Visit({-10, 0, 0});
    EXPECT_EQ(Count("audio"), 1);
    EXPECT_EQ(door->keyNumberSet, 1);
    // The key object is still waiting to be removed at this point, so it is its disabled collider
    // that keeps the count at 1.
    Visit({-10, 0, 0});
    EXPECT_EQ(door->keyNumberSet, 1) << "a key is taken once";
}

// ----- level 4 -----

struct LevelFourTest : ObjectiveFixture {
    GameController* gc = nullptr;
    Soldier soldier;
    Rigidbody* body = nullptr;
    GameObject* car = nullptr;
    Rigidbody* carBody = nullptr;
    LevelFourControl* four = nullptr;
    // A handle, because the jump destroys the area and the test checks that by finding it empty.
    Ref<GameObject> jumpArea;

    // Objects are filled in while inactive and switched on last, so their components start with
    // their references in place. The controller, the move script and the checks all share the one
    // soldier.fire.
    void SetUp() override {
        ObjectiveFixture::SetUp();
        // The level number is held in two places, this shared value and the controller, and both
        // are set to 4.
        CommonData::current_level = 4;
        gc = MakeController(4);
        soldier = MakeSoldier();
        soldier.object->AddComponent<SphereCollider>();
        body = soldier.object->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        soldier.object->AddComponent<PlayerMoveControl>()->FireSet = soldier.fire;
        soldier.object->SetActive(true);

        car = MakeInactive("Car");
        car->SetTag("Truck");
        car->transform().SetPosition({0, 0, 15});
        // The quarter turn gives the seating check something to find: with an unturned car, a
        // soldier who kept his world rotation would look correctly seated.
        car->transform().SetRotation(math::Euler(0, 90, 0));
        carBody = car->AddComponent<Rigidbody>();
        carBody->SetUseGravity(false);
        // The body starts kinematic, the bar hidden and the car's gun script disabled, so that
        // boarding has to change all three for the test to pass.
        carBody->SetKinematic(true);
        auto* carMove = car->AddComponent<LevelFourCarMove>();
        carMove->bloodMax = 100;
        carMove->sliderSet = MakeBar("CarBar");
        carMove->sliderSet->gameObject().SetActive(false);
        car->AddComponent<PlayerFireOnCarFour>()->SetEnabled(false);
        car->SetActive(true);

        GameObject* o = MakeInactive("LevelFour");
        four = o->AddComponent<LevelFourControl>();
        four->ShowPoint = MakeInactive("Marker");
        four->Player = &soldier.object->transform();
        // The path rises to y = 3 halfway and ends at (0, 1, 15), one unit above the car's own
        // position.
        four->PlayerPath = {{0, 3, 7.5f}, {0, 1, 15}};
        four->weapon = soldier.fire;
        four->playerAni = soldier.ani;
        four->MoveCar = &car->transform();
        o->SetActive(true);

        jumpArea = MakeInactive("JumpArea");
        jumpArea->AddComponent<BoxCollider>()->SetTrigger(true);
        jumpArea->AddComponent<JumpColliderFour>()->fourControl = four;
        jumpArea->SetActive(true);
        // The soldier must be moved back before the first step, so that he enters the area only
        // when a test puts him there.
        soldier.object->transform().SetPosition({0, 0, -10});
        Step();
    }
};

// Checked in two halves: in flight, input, movement and physics are taken from the soldier so that
// only the path moves him; after landing, control returns and the car is made ready.
TEST_F(LevelFourTest, TheJumpAreaThrowsTheSoldierIntoTheCarOnce) {
    soldier.object->transform().SetPosition({0, 0, 0});
    Step(2);
    Step();
    EXPECT_FALSE(jumpArea) << "the area fires once";
    EXPECT_FALSE(InputSystem::Get().controlsEnabled());
    EXPECT_FALSE(soldier.object->GetComponent<PlayerMoveControl>()->enabled());
    EXPECT_TRUE(soldier.object->GetComponent<SphereCollider>()->isTrigger());
    EXPECT_TRUE(body->isKinematic());

    // From the origin the straight legs measure about 8.1 and 7.8 units, so the flight takes about
    // 1.1 s and 1.3 s leaves some room.
    Run(1.3f);  // about 16 units at 15 u/s
    EXPECT_EQ(soldier.object->transform().parent(), &car->transform());
    EXPECT_LT(glm::distance(soldier.object->transform().position(), Vector3(0, 1, 15)), 0.05f);
    // The dot product of two unit quaternions is the cosine of half the angle between them. A
    // soldier left a quarter turn off would give about 0.71, far outside the tolerance.
    EXPECT_NEAR(glm::dot(soldier.object->transform().localRotation(), math::Identity()), 1, 1e-4)
        << "seated facing the car's way";
    EXPECT_EQ(soldier.fire->currentWeapon, 5);
    EXPECT_TRUE(InputSystem::Get().controlsEnabled());
    EXPECT_FALSE(carBody->isKinematic());
    EXPECT_TRUE(car->GetComponent<LevelFourCarMove>()->sliderSet->gameObject().activeSelf());
    EXPECT_TRUE(car->GetComponent<PlayerFireOnCarFour>()->enabled());
    EXPECT_TRUE(CommonData::isInTruck);
}

// ----- level 5 -----

struct LevelFiveTest : ObjectiveFixture {
    GameController* gc = nullptr;
    LevelFiveControl* five = nullptr;
    // Sets and bases are held by handle because a break treats them differently: the base must be
    // gone and the set must remain.
    std::vector<Ref<WinDestroyBlocks>> sets;
    std::vector<Ref<GameObject>> bases;
    Transform* dynamic = nullptr;
    GameObject* rubble3 = nullptr;

    // Fire, towerBase and towers are parallel lists, and each set's DestroyTime is its index into
    // them. The lists must therefore stay in the same order and be as long as there are sets.
    void SetUp() override {
        ObjectiveFixture::SetUp();
        gc = MakeController(5);
        GameObject* o = MakeInactive("LevelFive");
        five = o->AddComponent<LevelFiveControl>();
        five->control = gc;
        // Spawned rubble is parented here, so counting the children tells how many sinking stages
        // have played.
        dynamic = &engine.CreateGameObject("Dynamic")->transform();
        five->Dynamic = dynamic;
        five->FX_Explosion_Rubble2 = MakeInactive("Rubble2");
        rubble3 = MakeInactive("Rubble3");
        five->FX_Explosion_Rubble3 = rubble3;
        for (int i = 0; i < 3; ++i) {
            five->Fire.emplace_back(MakeInactive("Fire" + std::to_string(i)));
            GameObject* base = engine.CreateGameObject("Base" + std::to_string(i));
            base->transform().SetPosition({10.0f * i, 3, 5});
            bases.emplace_back(base);
            five->towerBase.emplace_back(&base->transform());
            five->towers.emplace_back(
                &engine.CreateGameObject("Tower" + std::to_string(i))->transform());
        }
        o->SetActive(true);
        for (int i = 0; i < 3; ++i) {
            GameObject* b = MakeInactive("EngineSet" + std::to_string(i));
            auto* block = b->AddComponent<WinDestroyBlocks>();
            block->bloodMax = 100;
            block->currentLevel = 5;
            block->DestroyTime = i;
            block->controlFive = five;
            block->sliderSet = MakeBar();
            b->SetActive(true);
            sets.emplace_back(block);
        }
        Step();
    }
    float TowerY(int i) { return five->towers[static_cast<size_t>(i)]->localPosition().y; }
    int Rubble() { return static_cast<int>(dynamic->children().size()); }
};

// Health left picks a stage, and a stage sets a fixed depth: -7, -14 or -21. With 100 health, 60 %
// falls in the first stage, 45, 40 and 30 % in the second and 20 % in the third, while 80 % is
// above them all. Each stage plays once per tower and adds one rubble.
TEST_F(LevelFiveTest, TowersSinkByTheStageEachHitLandsIn) {
    sets[0]->Damage(40, {});  // 60 %
    EXPECT_TRUE(five->Fire[0]->activeSelf()) << "lit on the first hit";
    EXPECT_FALSE(five->Fire[1]->activeSelf());
    Run(0.3f);
    EXPECT_FLOAT_EQ(TowerY(0), -7);
    ASSERT_EQ(Rubble(), 1);
    // The rubble takes x and z from the base at (0, 3, 5) but sits at y = 0.5, not at the base's
    // height.
    EXPECT_EQ(dynamic->children()[0]->position(), Vector3(0, 0.5f, 5));
    sets[0]->Damage(15, {});  // 45 %
    Run(0.3f);
    EXPECT_FLOAT_EQ(TowerY(0), -14);
    EXPECT_EQ(Rubble(), 2);

    sets[1]->Damage(20, {});  // 80 %: no stage yet
    Run(0.3f);
    EXPECT_FLOAT_EQ(TowerY(1), 0);
    EXPECT_TRUE(five->Fire[1]->activeSelf());
    // The tower goes from 0 to -14 in one move, so depth belongs to the stage and is not added up
    // from the stages before it. Only one rubble appears for the jump.
    sets[1]->Damage(40, {});  // 40 %: straight to stage 1
    Run(0.3f);
    EXPECT_FLOAT_EQ(TowerY(1), -14);
    EXPECT_FALSE(five->TowerEffect[1][0]) << "the skipped stage is never played";
    sets[1]->Damage(10, {});  // 30 %: still stage 1, played already
    Run(0.3f);
    EXPECT_FLOAT_EQ(TowerY(1), -14);
    EXPECT_EQ(Rubble(), 3);
    sets[1]->Damage(10, {});  // 20 %
    Run(0.3f);
    EXPECT_FLOAT_EQ(TowerY(1), -21);
    EXPECT_EQ(Rubble(), 4);
}

// Sets are broken in the order 2, 0, 1 to show that the win depends on how many are broken and not
// on which one comes last.
TEST_F(LevelFiveTest, TheThirdBrokenSetWinsWhicheverTheyAre) {
    for (int i : {2, 0}) {
        sets[static_cast<size_t>(i)]->Damage(100, {});
        Step();
        EXPECT_FALSE(bases[static_cast<size_t>(i)]) << "its base blows up";
        EXPECT_TRUE(sets[static_cast<size_t>(i)]) << "the block itself stays";
    }
    // Read before the last set is touched, because its first hit of 60 leaves 40 % and would play
    // a stage.
    EXPECT_EQ(Rubble(), 0) << "the breaking hit plays no sinking stage";
    EXPECT_EQ(five->DestroyEngine, 2);
    EXPECT_EQ(Count("win"), 0);
    sets[1]->Damage(60, {});
    // The second hit takes 120 in all from 100 health, so overshooting zero still counts as one
    // break. No step follows, so the count and the win are raised inside the Damage call itself.
    sets[1]->Damage(60, {});
    EXPECT_EQ(five->DestroyEngine, 3);
    EXPECT_EQ(Count("win"), 1);
}

}  // namespace
}  // namespace objectivetest

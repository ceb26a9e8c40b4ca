// The enemy components as content files name them: a zombie wired wholly
// from a file walks to the player over a grid the file builds, and every
// method the clips, delayed calls and messages call by name is bound.
#include <gtest/gtest.h>

#include "EnemyTestScene.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAIAttack.h"
#include "enemies/EnemyAIReturn.h"
#include "enemies/EnemyAnimator.h"
#include "enemies/EnemyManagerArea.h"
#include "platform/assets/SceneLoader.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavUnit.h"

using namespace engine;

namespace {

// The level as plain data. A "ref" names an object by its id and "component" picks a component on
// it, and a reference may point ahead, as the zombie's attackSet does to "attack" further down.
// Many numbers here are repeated as expected values in the test below, so the two have to change
// together. The grid has 30 by 30 cells of size 1 and is placed at (-10, -10), which takes in the
// whole walk from z 0 to z 12.
nlohmann::json ZombieLevel() {
    return nlohmann::json::parse(R"({"objects": [
      {"id": "ground", "name": "Ground", "position": [-10, 0, -10], "components": [
        {"type": "NavGrid", "cellsX": 30, "cellsZ": 30, "cellSize": 1, "clearance": 0.1,
         "buildOnLoad": true, "connectToAdjacent": true}]},
      {"id": "zombie", "name": "Zombie", "tag": "Enemy", "position": [0, 0, 0], "components": [
        {"type": "Rigidbody", "useGravity": false, "freezeRotation": true},
        {"type": "CapsuleCollider"},
        {"type": "NavUnit", "speed": 2, "angularSpeed": 3.1416, "radius": 0.3,
         "arrivalDistance": 0.25},
        {"type": "ZombieMove", "target": false, "CanClimb": true,
         "_rigidBody": {"ref": "zombie", "component": "Rigidbody"}},
        {"type": "EnemyHealth", "startingHealth": 60, "IsClone": false},
        {"type": "EnemyAIReturn", "returnMove": {"ref": "zombie", "component": "ZombieMove"}},
        {"type": "EnemyAnimator", "walkType": 2, "attackType": 1,
         "moveSet": {"ref": "zombie", "component": "ZombieMove"},
         "attackSet": {"ref": "attack", "component": "EnemyAIAttack"}}]},
      {"id": "attack", "name": "Attack", "parent": "zombie", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 1.5},
        {"type": "EnemyAIAttack", "timeBetweenAttacks": 0.75, "attackDamage": 7,
         "anim": {"ref": "zombie", "component": "EnemyAnimator"}}]},
      {"id": "eyes", "name": "Perception", "parent": "zombie", "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 6},
        {"type": "EnemyAI",
         "behaviourOnSpotted": {"ref": "attack", "component": "EnemyAIAttack"},
         "behaviourOnLostTrack": {"ref": "zombie", "component": "EnemyAIReturn"},
         "MoveSet": {"ref": "zombie", "component": "ZombieMove"}}]},
      {"id": "area", "name": "Area", "components": [
        {"type": "EnemyManagerArea", "spawnTime": 4, "repeatTime": 6, "spawnNumberOnce": 2,
         "canGraveBroke": [1, 0], "IsLocalNumber": true, "LocalMaxEnemyNumber": 5,
         "IsExistTarget": true, "spawnPoints": [{"ref": "ground"}, {"ref": "zombie"}],
         "target": {"ref": "ground"}}]}]})");
}

using EnemyContentTest = enemytest::EnemyScene;

TEST_F(EnemyContentTest, ZombieWiredFromAFileWalksToThePlayer) {
    // The result holds either the built objects or an error, so it is tested before ids is read.
    auto built = SceneLoader::BuildJson(engine, ZombieLevel(), "level.json");
    ASSERT_TRUE(built) << built.error();
    // The objects join the active scene here; ids still finds them afterwards by the names used in
    // the file.
    SceneLoader::Commit(*built, engine.activeScene());
    GameObject* zombie = built->ids.at("zombie");
    auto* move = zombie->GetComponent<game::ZombieMove>();
    auto* unit = zombie->GetComponent<NavUnit>();
    ASSERT_TRUE(move && unit);
    // From here to the tick, the checks show that the file's values and references are in place
    // before Start has run.
    EXPECT_TRUE(move->CanClimb);
    EXPECT_EQ(move->_rigidBody.get(), zombie->GetComponent<Rigidbody>());
    EXPECT_EQ(move->_unit.get(), unit) << "the file's unit, with its settings";
    EXPECT_FLOAT_EQ(unit->speed, 2.0f);
    // The starting health of 60 has already become the current health, without a tick.
    EXPECT_EQ(zombie->GetComponent<game::EnemyHealth>()->currentHealth, 60);
    auto* attack = built->ids.at("attack")->GetComponent<game::EnemyAIAttack>();
    EXPECT_FLOAT_EQ(attack->timeBetweenAttacks, 0.75f);
    EXPECT_EQ(attack->attackDamage, 7);
    auto* area = built->ids.at("area")->GetComponent<game::EnemyManagerArea>();
    EXPECT_EQ(area->spawnNumberOnce, 2);
    // The list must arrive complete and in its order, as whole numbers.
    EXPECT_EQ(area->canGraveBroke, (std::vector<int>{1, 0}));
    EXPECT_EQ(area->spawnPoints.size(), 2u);
    EXPECT_TRUE(area->IsExistTarget);

    engine.Tick(0.02);  // Start: the grid builds itself
    // The walk below needs a finished grid, so the test stops here if there is none.
    ASSERT_TRUE(built->ids.at("ground")->GetComponent<NavGrid>()->isBuilt());
    // 12 is beyond the perception radius of 6, so the zombie has to set out before it has noticed
    // the player.
    player->transform().SetPosition({0, 0, 12});
    StartLevel();
    // 3 s at 2 units a second make 6 units. The tolerance of 0.3 leaves room for about 0.15 s of
    // delay in getting going.
    Run(3.0);
    EXPECT_NEAR(zombie->transform().position().z, 6.0f, 0.3f) << "2 units a second towards +z";
    // 7 s in all would carry it 14 units, past the player at 12, so being within 1 unit now also
    // shows that it stopped on arrival.
    Run(4.0);
    EXPECT_LT(glm::distance(zombie->transform().position(), Vector3(0, 0, 12)), 1.0f);
}

// Names in clips, delayed calls and messages are plain strings that the compiler cannot check
// against the classes. This table is what notices a method that was renamed or left unbound, so a
// method newly called by name belongs in it. It needs no scene, since the registry is looked up
// directly.
TEST(EnemyRegistrationTest, MethodsCalledByNameAreBound) {
    struct Case {
        const char* type;
        std::vector<const char*> methods;
    };
    const Case cases[] = {
        {"ZombieMove", {"StartMove", "SetTargetMove", "ContinueMove", "StopMove", "Stop"}},
        {"EnemyHealth",
         {"StartMove", "moveComplete", "RemoveBlood", "skinMaterialComplete", "Death",
          "TakeDamgeByGrenade"}},
        {"BloodSlideFollow", {"setUnitExist"}},
        {"DesPawnSelf", {"setPool"}},
        {"EnemyAI", {"OnSpotted", "OnLostTrack"}},
        {"EnemyAIAttack", {"AttackTarget", "AttackAfterAni"}},
        {"EnemyAIReturn", {"StartReturn"}},
        {"EnemyAnimator", {"Walk", "Attack", "Eating", "MoveStart", "AttackTarget"}},
        {"EnemyManager", {"Spawn", "DestroySelf"}},
        {"EnemyManagerArea", {"Spawn", "GetEnemySpawnPoint", "DestroySelf"}},
        {"EnemyManagerTarger", {"Spawn", "DestroySelf"}},
        {"EnemyManagerCreater", {"attackCreater"}},
        {"DisableOutsideRadius", {"Enable", "Disable", "DelayShow"}},
        {"InitGrids", {"Init"}},
        {"NavGrid", {"Initialize"}},
        {"NavUnit", {"Wait", "Resume", "Stop"}},
    };
    for (const Case& c : cases) {
        // An unknown type has to end the test here, because the loop below goes through this
        // pointer. A missing method does not end it, so one run reports all the gaps of a type,
        // each with its type and method name.
        const TypeInfo* type = TypeRegistry::Instance().Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        for (const char* m : c.methods)
            EXPECT_NE(type->FindMethod(m), nullptr) << c.type << "." << m;
    }
    // For these types the name alone has to be known, as a content file would use it; no method of
    // theirs is looked up.
    for (const char* type : {"MoveUnit", "GridsInitControl", "BloodPool", "DestroySelf"})
        EXPECT_NE(TypeRegistry::Instance().Find(type), nullptr) << type;
}

}  // namespace

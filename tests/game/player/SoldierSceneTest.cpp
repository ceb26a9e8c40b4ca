// The soldier and the level controller as a level file sets them up: every
// reference arrives through the registry, and the operations that buttons,
// scene events and pick-ups bind by name answer to those names.
#include <nlohmann/json.hpp>

#include "game/player/PlayerFixture.h"
#include "objectives/GiftControl.h"
#include "platform/assets/SceneLoader.h"
#include "platform/physics/Rigidbody.h"
#include "player/CameraFollow.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMoveControl.h"

namespace playertest {
namespace {

// Six guns under the soldier; gun g fires every 0.1 s from a clip of g + 2.
nlohmann::json Guns() {
    nlohmann::json guns = nlohmann::json::array();
    for (int g = 0; g < 6; ++g) {
        const std::string id = "gun" + std::to_string(g);
        // Each gun starts inactive, so a gun found active later was shown by PlayerFire. Its
        // missileposition refers to the gun's own id, which makes the gun its own muzzle. The
        // extra braces under "components" make an array of one object; with one pair fewer,
        // nlohmann::json would read the pairs as a plain object.
        guns.push_back({{"id", id},
                        {"name", "Gun" + std::to_string(g)},
                        {"parent", "player"},
                        {"active", false},
                        {"components",
                         {{{"type", "WeaponControl"},
                           {"timer", 0.1},
                           {"MaxBulletNumber", g + 2},
                           {"missileposition", {{"ref", id}}}}}}});
    }
    return guns;
}

// The player refers to the light and the six guns, which come later in the list, so building has
// to resolve references whatever the order of the objects. The controller is given no player and
// the camera no rig; both have to be found at run time, and the first test checks that they are.
nlohmann::json LevelFile() {
    auto doc = nlohmann::json::parse(R"({"objects": [
      {"id": "pool", "name": "PoolManager",
       "components": [{"type": "SpawnPool", "poolName": "Level"}]},
      {"id": "gifts", "name": "GiftControl",
       "components": [{"type": "GiftControl", "FirstTime": 1000}]},
      {"id": "rig", "name": "CameraRig", "position": [0, 10, -8]},
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "parent": "rig",
       "components": [{"type": "Camera"}, {"type": "CameraFollow", "smoothing": 4}]},
      {"id": "hud", "name": "Hud"},
      {"id": "bullets", "name": "Bullets", "parent": "hud", "components": [{"type": "UILabel"}]},
      {"id": "clip", "name": "Clip", "parent": "hud", "components": [{"type": "UILabel"}]},
      {"id": "health", "name": "Health", "parent": "hud", "components": [{"type": "UILabel"}]},
      {"id": "player", "name": "Player", "tag": "Player", "layer": 8, "components": [
        {"type": "CapsuleCollider"},
        {"type": "Rigidbody", "useGravity": false},
        {"type": "PlayerAnimator"},
        {"type": "PlayerFire", "currentWeapon": 0,
         "playerAni": {"ref": "player", "component": "PlayerAnimator"},
         "spawnGrePoint": {"ref": "player"},
         "CurrentBullet": {"ref": "bullets", "component": "UILabel"},
         "MaxBullet": {"ref": "clip", "component": "UILabel"},
         "GunLight": {"ref": "light", "component": "Light"},
         "weapons": [
           {"ref": "gun0", "component": "WeaponControl"}, {"ref": "gun1", "component": "WeaponControl"},
           {"ref": "gun2", "component": "WeaponControl"}, {"ref": "gun3", "component": "WeaponControl"},
           {"ref": "gun4", "component": "WeaponControl"}, {"ref": "gun5", "component": "WeaponControl"}]},
        {"type": "PlayerMoveControl", "walkingSpeed": 4,
         "FireSet": {"ref": "player", "component": "PlayerFire"}},
        {"type": "PlayerHealth", "startingHealth": 120, "flashColor": [1, 0, 0, 0.5],
         "currentBloodText": {"ref": "health", "component": "UILabel"},
         "playerAni": {"ref": "player", "component": "PlayerAnimator"},
         "playerShooting": {"ref": "player", "component": "PlayerFire"}}]},
      {"id": "light", "name": "GunLight", "parent": "player",
       "components": [{"type": "Light", "enabled": false}]},
      {"id": "controller", "name": "GameController", "components": [
        {"type": "GameController", "current_level": 3, "MaxenemyNumber": 12,
         "prefabPool": {"ref": "pool", "component": "SpawnPool"},
         "giftCon": {"ref": "gifts", "component": "GiftControl"},
         "mainCamera": {"ref": "cam", "component": "Camera"}}]}]})");
    for (auto& gun : Guns()) doc["objects"].push_back(gun);
    return doc;
}

struct SoldierSceneTest : PlayerFixture {
    BuiltObjects built;
    // A fatal failure here ends SetUp before the result is dereferenced, and gtest then skips the
    // test body. The built objects are kept in the fixture so that Get can find them after Commit
    // hands them to the active scene; the Step then runs Start, which the tests rely on having
    // happened.
    void SetUp() override {
        PlayerFixture::SetUp();
        auto result = SceneLoader::BuildJson(engine, LevelFile(), "level.json");
        ASSERT_TRUE(result) << result.error();
        built = std::move(*result);
        SceneLoader::Commit(built, engine.activeScene());
        Step();  // Start
    }
    // Looks up by the file's id, such as "cam", not by the object's name, "Main Camera".
    template <class T>
    T* Get(const char* id) {
        return built.ids.at(id)->GetComponent<T>();
    }
};

TEST_F(SoldierSceneTest, TheLevelFileSetsEveryReferenceTheSoldierAndControllerUse) {
    auto* gc = Get<GameController>("controller");
    EXPECT_EQ(GameController::Instance.get(), gc);
    // The controller's own fields from the file have to reach the shared CommonData, where other
    // code reads them without a reference to the controller.
    EXPECT_EQ(CommonData::current_level, 3);
    EXPECT_EQ(CommonData::MaxEnemyNumber, 12);
    // Nothing in the file's controller entry names the player, so this pointer was found by the
    // controller itself.
    EXPECT_EQ(gc->player.get(), &built.ids.at("player")->transform());
    EXPECT_EQ(gc->giftCon.get(), Get<GiftControl>("gifts"));

    auto* fire = Get<PlayerFire>("player");
    ASSERT_EQ(fire->weapons.size(), 6u);
    EXPECT_TRUE(built.ids.at("gun0")->activeSelf()) << "the starting gun is shown";
    // Gun 0 has a clip of 0 + 2 rounds, and the label already shows them before any shot.
    EXPECT_EQ(Get<UILabel>("bullets")->text(), "2");
    EXPECT_EQ(Get<PlayerMoveControl>("player")->FireSet.get(), fire);
    EXPECT_EQ(Get<PlayerHealth>("player")->flashColor, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(Get<UILabel>("health")->text(), "100");

    // In a numbered level the rig follows.
    EXPECT_EQ(Get<CameraFollow>("cam")->follower(), &built.ids.at("rig")->transform());

    // The aim stick fires the scene's gun through the scene's light.
    Stick(StickSide::Right, 0, 1);
    // One step fires one round, taking the label from 2 to 1. The stick is then released without
    // another Step, so the control has not yet acted on the release and the light is still on.
    Step();
    Release(StickSide::Right);
    EXPECT_EQ(Get<UILabel>("bullets")->text(), "1");
    EXPECT_TRUE(Get<Light>("light")->enabled());
}

// Calls go through CallMethod with a string, as a binding would make them, so renaming or
// unregistering one of these operations fails here even if the C++ still compiles. The calls build
// on each other: the gift weapon chosen first is the gun that is hidden later.
TEST_F(SoldierSceneTest, BoundOperationsAnswerToTheirNames) {
    auto* gc = Get<GameController>("controller");
    auto* fire = Get<PlayerFire>("player");
    auto* move = Get<PlayerMoveControl>("player");

    // A gift pick-up names the weapon.
    ASSERT_TRUE(move->CallMethod("ExchangeWeaponGift", 4));
    EXPECT_EQ(fire->currentWeapon, 4);
    EXPECT_TRUE(fire->giftWeapon());
    // Gun 4 has a clip of 4 + 2 = 6 rounds.
    EXPECT_EQ(Get<UILabel>("clip")->text(), "6");

    // The grenade button.
    ASSERT_TRUE(fire->CallMethod("ThrowGrenade"));
    EXPECT_TRUE(fire->throwing());

    // The menu hides and shows the gun by name at a win.
    ASSERT_TRUE(fire->CallMethod("HideCurrentGun", false));
    // The gun hidden is gun 4 because the gift above made it the current one; gun 0 was only the
    // starting gun.
    EXPECT_FALSE(built.ids.at("gun4")->activeSelf());

    // Scene events end the level.
    ASSERT_TRUE(gc->CallMethod("LevelManagerSix", false));
    EXPECT_EQ(Count("lose"), 1);
    for (const char* win : {"LevelManagerThree", "LevelManagerFive"}) {
        SCOPED_TRACE(win);
        // The count is taken afresh for each name, so each call must add exactly one win of its
        // own, even after the lose above and the win of the earlier pass.
        const int before = Count("win");
        ASSERT_TRUE(gc->CallMethod(win));
        EXPECT_EQ(Count("win"), before + 1);
    }
}

}  // namespace
}  // namespace playertest

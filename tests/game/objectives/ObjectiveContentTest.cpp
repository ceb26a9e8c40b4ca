// The level scenes set these components up by field name; a name that does
// not match the component fails the whole scene load.
#include <nlohmann/json.hpp>

#include "game/objectives/ObjectiveFixture.h"
#include "objectives/CoinManager.h"
#include "objectives/FindTargetMove.h"
#include "objectives/GetProps.h"
#include "objectives/GiftCollider.h"
#include "objectives/GiftControl.h"
#include "objectives/ItemScript.h"
#include "objectives/JumpColliderFour.h"
#include "objectives/LevelEightControl.h"
#include "objectives/LevelFiveControl.h"
#include "objectives/LevelFourCarMove.h"
#include "objectives/LevelFourControl.h"
#include "objectives/MoveGate.h"
#include "objectives/TimeUpdate.h"
#include "objectives/TruckHealthFollow.h"
#include "objectives/TruckMove.h"
#include "objectives/Tutorial.h"
#include "objectives/WinColliderSeven.h"
#include "objectives/WinDestroyBlocks.h"
#include "objectives/WinSaveAirplane.h"
#include "platform/assets/SceneLoader.h"
#include "platform/render/MeshRenderer.h"

namespace objectivetest {
namespace {

// The objects are joined by type rather than by sense, so a label can serve as a tower and a gift
// as an effect. A bare "ref" fills both object and transform fields, while one with "component"
// picks that component from the object. References may point forward in the list, as the timer's
// label does, or back to the same object, as on "hall", so loading must not depend on the order of
// entries.
constexpr const char* kScene = R"({ "objects": [
  { "id": "gc", "name": "GameController",
    "components": [ { "type": "GameController", "current_level": 6 },
                    { "type": "TimeUpdate", "MaxTime": 90, "TextSet": { "ref": "label", "component": "UILabel" } } ] },
  { "id": "label", "name": "TimeLabel", "components": [ { "type": "UILabel" } ] },
  { "id": "bar", "name": "Bar", "components": [ { "type": "UIProgressBar" }, { "type": "BloodSlideFollow" } ] },
  { "id": "coin", "name": "Coin", "tag": "GameCoin", "active": false,
    "components": [ { "type": "MeshRenderer" }, { "type": "CoinManager", "render": { "ref": "coin", "component": "MeshRenderer" } } ] },
  { "id": "gift", "name": "Gift", "active": false,
    "components": [ { "type": "GiftCollider", "WeaponType": 4 } ] },
  { "id": "gifts", "name": "Gifts",
    "components": [ { "type": "GiftControl", "GiftPoint": [[0, 0, 0], [5, 0, 5]], "FirstTime": 12,
                      "Gift": { "ref": "gift" } } ] },
  { "id": "arrows", "name": "Arrows",
    "components": [ { "type": "FindTargetMove", "IsCanGuide": true, "a": 300, "b": 100,
                      "setVec": [0, 0, 1], "TargetGuide": { "ref": "label" } } ] },
  { "id": "truck", "name": "Truck", "tag": "Truck",
    "components": [ { "type": "TruckHealthFollow", "bloodMax": 300, "greenSprite": "Green",
                      "PlayerPath": [[0, 1, 0]], "sliderSet": { "ref": "bar", "component": "UIProgressBar" } },
                    { "type": "TruckMove", "TruckMoveSpeed": 6, "playerPath0": [[1, 0, 0]],
                      "playerPath1": [[2, 0, 0]], "playerPath2": [[3, 0, 0]], "canMove": true } ] },
  { "id": "blocks", "name": "Blocks",
    "components": [ { "type": "WinDestroyBlocks", "bloodMax": 50, "currentLevel": 7, "DestroyTime": 1,
                      "moveSet": { "ref": "truck", "component": "TruckMove" } },
                    { "type": "WinSaveAirplane", "bloodMax": 80, "control": { "ref": "gc", "component": "GameController" } },
                    { "type": "LevelFourCarMove", "bloodMax": 70 },
                    { "type": "WinColliderSeven", "TowerLight": { "ref": "light", "component": "Light" } } ] },
  { "id": "light", "name": "TowerLight", "components": [ { "type": "Light", "range": 200 } ] },
  { "id": "four", "name": "LevelFour",
    "components": [ { "type": "LevelFourControl", "PlayerPath": [[0, 2, 0], [0, 1, 4]],
                      "MoveCar": { "ref": "blocks" } },
                    { "type": "JumpColliderFour", "fourControl": { "ref": "four", "component": "LevelFourControl" } } ] },
  { "id": "five", "name": "LevelFive",
    "components": [ { "type": "LevelFiveControl", "Fire": [ { "ref": "light" } ], "towers": [ { "ref": "label" } ],
                      "towerBase": [ { "ref": "bar" } ], "FX_Explosion_Rubble2": { "ref": "gift" } } ] },
  { "id": "tutorial", "name": "Tutorial",
    "components": [ { "type": "Tutorial", "TextOne": { "ref": "label" } },
                    { "type": "ItemScript", "number": 2, "setTutorial": { "ref": "tutorial", "component": "Tutorial" } } ] },
  { "id": "hall", "name": "Hall",
    "components": [ { "type": "BoxCollider", "isTrigger": true },
                    { "type": "LevelEightControl", "box": { "ref": "hall", "component": "BoxCollider" },
                      "collects": { "ref": "gift" } },
                    { "type": "GetProps", "control": { "ref": "hall", "component": "LevelEightControl" } },
                    { "type": "AudioSource", "playOnAwake": false },
                    { "type": "MoveGate", "AudioDoor": { "ref": "hall", "component": "AudioSource" } } ] }
] })";

using ObjectiveContentTest = ObjectiveFixture;

// A successful build already shows that the field names are accepted; the checks after it show
// that the values and references arrive in the right members. No frame is stepped, so what is read
// is the loaded state before any update could change it.
TEST_F(ObjectiveContentTest, ObjectiveComponentsLoadTheirSceneFieldsByName) {
    auto result = SceneLoader::BuildJson(engine, nlohmann::json::parse(kScene), "Objectives");
    // Must stop the test on failure, since result holds an error then and the next line reads its
    // value.
    ASSERT_TRUE(result) << result.error();
    // The map is copied out before the built objects are handed to the scene. Plain pointers are
    // enough here because nothing in this test destroys an object.
    auto ids = result->ids;
    SceneLoader::Commit(*result, engine.activeScene());
    auto get = [&](const char* id) { return ids.at(id); };

    auto* gifts = get("gifts")->GetComponent<GiftControl>();
    EXPECT_EQ(gifts->GiftPoint.size(), 2u);
    EXPECT_EQ(gifts->FirstTime, 12);
    // Comparing pointers proves that the field refers to the very object built from the "gift"
    // entry and not to a copy of it.
    EXPECT_EQ(gifts->Gift.get(), get("gift"));
    EXPECT_EQ(get("gift")->GetComponent<GiftCollider>()->WeaponType, 4);

    auto* arrows = get("arrows")->GetComponent<FindTargetMove>();
    EXPECT_TRUE(arrows->IsCanGuide);
    EXPECT_EQ(arrows->a, 300);
    EXPECT_EQ(arrows->setVec, Vector3(0, 0, 1));
    // The scene gives no "type" for this component, so this checks the default that a scene gets
    // by leaving the field out.
    EXPECT_EQ(arrows->type, BeaconMoveType::RectMove) << "unless set";

    auto* health = get("truck")->GetComponent<TruckHealthFollow>();
    EXPECT_EQ(health->bloodMax, 300);
    EXPECT_EQ(health->greenSprite, "Green");
    // Another default: "first" does not appear in the scene and has to be true without being set.
    EXPECT_TRUE(health->first);
    EXPECT_EQ(get("truck")->GetComponent<TruckMove>()->TruckMoveSpeed, 6);
    // The three path lists differ only in the digit at the end of their names. Each gets one point
    // in the scene, and the last of them is checked here.
    EXPECT_EQ(get("truck")->GetComponent<TruckMove>()->playerPath2.size(), 1u);

    auto* block = get("blocks")->GetComponent<WinDestroyBlocks>();
    EXPECT_EQ(block->currentLevel, 7);
    EXPECT_EQ(block->DestroyTime, 1);
    // A typed reference must resolve to the TruckMove on the truck, which also carries a
    // TruckHealthFollow, so the component name decides which of the two is bound.
    EXPECT_EQ(block->moveSet.get(), get("truck")->GetComponent<TruckMove>());
    // Three components on "blocks" have a field called bloodMax, with 50, 80 and 70. The different
    // numbers would show a value landing in the wrong neighbour.
    EXPECT_EQ(get("blocks")->GetComponent<WinSaveAirplane>()->bloodMax, 80);
    EXPECT_EQ(get("blocks")->GetComponent<LevelFourCarMove>()->bloodMax, 70);
    EXPECT_TRUE(get("blocks")->GetComponent<WinColliderSeven>()->TowerLight);

    EXPECT_EQ(get("four")->GetComponent<LevelFourControl>()->PlayerPath.size(), 2u);
    // The target sits on the same object as the component that refers to it, so a reference to an
    // object still being built has to resolve as well.
    EXPECT_EQ(get("four")->GetComponent<JumpColliderFour>()->fourControl.get(),
              get("four")->GetComponent<LevelFourControl>());
    auto* five = get("five")->GetComponent<LevelFiveControl>();
    EXPECT_EQ(five->Fire.size(), 1u);
    // None of these three flags is in the scene, so all of them must start as true. The names have
    // to be kept as they are spelled, since scenes set fields by name.
    EXPECT_TRUE(five->isFirtShow && five->isSecondShow && five->isThirdShow);
    EXPECT_EQ(get("tutorial")->GetComponent<ItemScript>()->number, 2);
    // "hall" refers to itself for its collider, its level controller and its audio source, and
    // each must be found among several components on one object.
    EXPECT_TRUE(get("hall")->GetComponent<LevelEightControl>()->box);
    EXPECT_TRUE(get("hall")->GetComponent<MoveGate>()->AudioDoor);
    // The timer shares its object with the GameController, and the value of 90 must reach the
    // timer even though it is listed second.
    EXPECT_EQ(get("gc")->GetComponent<TimeUpdate>()->MaxTime, 90);
    EXPECT_TRUE(get("coin")->GetComponent<CoinManager>()->render);
}

// Covers calls made by text instead of through a pointer. The compiler can't check such names, so
// renaming a method without its binding would show up only when the message is sent.
TEST_F(ObjectiveContentTest, BoundMethodsAreCalledByName) {
    GameObject* o = MakeInactive("Tutorial");
    auto* tutorial = o->AddComponent<Tutorial>();
    // The text starts hidden, so finding it active after the first message proves that the method
    // ran. The second message then has to hide it again.
    tutorial->TextOne = MakeInactive("TextOne");
    o->SetActive(true);
    Step();
    o->SendMessage("ShowFirst");
    EXPECT_TRUE(tutorial->TextOne->activeSelf());
    // The string has to match the bound name letter for letter, its spelling included. No step
    // comes between a message and its check, so the call takes effect at once.
    o->SendMessage("EditLebal");
    EXPECT_FALSE(tutorial->TextOne->activeSelf());
    // This message carries a number, so it covers the binding of a method with a parameter, while
    // the others are sent without one.
    o->SendMessage("setTutorialSteps", Arg{7});
    o->SendMessage("ShootTarget");
    // The counter is read after a single ShootTarget, so 1 means that the message was delivered
    // exactly once.
    EXPECT_EQ(tutorial->shootNumber, 1);
}

}  // namespace
}  // namespace objectivetest

/*
 * Clicks UI buttons by pointer, by message and by named input button, and checks which bound
 * methods get called. Bindings reach the LevelPicker methods by their registered names, and the
 * picker, made by the fixture or loaded from a JSON scene, records each call. Pointer events go
 * straight to the shared UISystem at positions found with ScreenOf and act at once, while a press
 * of an input button takes effect in the next engine tick. Further tests cover overlapping
 * sprites, scaled and turned buttons, and which places claim the pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/SceneLoader.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records clicks through three kinds of method, one taking a string, one a number and one nothing,
// so a test can see both that a binding fired and what argument arrived.
class LevelPicker : public Behaviour {
  public:
    std::vector<std::string> chosen;
    std::vector<int> numbers;
    int plain = 0;
    void SelectLevel(const std::string& n) { chosen.push_back(n); }
    void Pick(int n) { numbers.push_back(n); }
    void Plain() { ++plain; }
};

// Bindings find methods only by the names given here. A scene that names a method missing from
// this list does not load.
HOLDOUT_COMPONENT(LevelPicker) {
    t.base<Behaviour>();
    t.method("SelectLevel", &LevelPicker::SelectLevel);
    t.method("Pick", &LevelPicker::Pick);
    t.method("Plain", &LevelPicker::Plain);
}

// UIFixture is a base, so its engine is ready before the picker below is made with it. The picker
// belongs to its game object; the fixture only points to it.
struct UIButtonTest : UIFixture, ::testing::Test {
    LevelPicker* picker = engine.CreateGameObject("Menu")->AddComponent<LevelPicker>();

    // A button over a sprite, clicking Plain on the picker.
    UIButton* Button(const char* name, Vector2 at) {
        UISprite* s = Sprite(name, nullptr, at);
        auto* b = s->gameObject().AddComponent<UIButton>();
        b->onClick.push_back({Ref<Component>(picker), "Plain", "", false});
        return b;
    }
    // Presses and releases at one place with no tick between, so the click has happened by the
    // time this returns.
    void Tap(Vector2 at) {
        UISystem& ui = UISystem::Get();
        ui.PointerDown(at);
        ui.PointerUp(at);
    }
};

nlohmann::json LevelRowScene() {
    // Both bindings give their argument as text, once for a method that takes a string and once
    // for one that takes an int. The second names no component, so the method has to be found on
    // the object itself.
    return nlohmann::json::parse(R"({"objects": [
      {"id": "menu", "name": "Menu", "components": [{"type": "LevelPicker"}]},
      {"id": "root", "name": "UI Root", "components": [{"type": "UIRoot"}]},
      {"id": "l3", "name": "Level3", "parent": "root", "components": [
        {"type": "UISprite", "spriteName": "level"},
        {"type": "UIButton", "normalSprite": "level", "pressedSprite": "level_down",
         "onClick": [
           {"ref": "menu", "component": "LevelPicker", "method": "SelectLevel", "arg": "3"},
           {"ref": "menu", "method": "Pick", "arg": "3"}]}]}]})");
}

TEST_F(UIButtonTest, ASceneBindingPassesItsStringArgumentWhenTheScriptClicks) {
    auto built = SceneLoader::BuildJson(engine, LevelRowScene(), "menu.json");
    ASSERT_TRUE(built) << built.error();
    SceneLoader::Commit(*built, engine.activeScene());
    // The build result maps the ids in the scene to the objects made from them.
    GameObject* button = built->ids.at("l3");
    auto* menu = built->ids.at("menu")->GetComponent<LevelPicker>();

    button->SendMessage("Click");  // what the input script's "click <path>" does
    EXPECT_EQ(menu->chosen, std::vector<std::string>{"3"});
    EXPECT_EQ(menu->numbers, std::vector<int>{3})
        << "a decimal string reaches an int method as its number";

    button->GetComponent<UIButton>()->SetEnabled(false);
    button->SendMessage("Click");
    // Switched on again before the object is hidden, so each of the two states has to stop the
    // click by itself.
    button->GetComponent<UIButton>()->SetEnabled(true);
    button->SetActive(false);
    button->SendMessage("Click");
    EXPECT_EQ(menu->chosen.size(), 1u) << "switched-off and hidden buttons do not click";
}

TEST_F(UIButtonTest, ABindingToAMissingMethodIsALoadErrorNamingIt) {
    auto doc = LevelRowScene();
    // Object 2 is the button's object, component 1 its UIButton and binding 1 the one that called
    // Pick. The error must name both the wrong method and the object's id.
    doc["objects"][2]["components"][1]["onClick"][1]["method"] = "PickLevel";
    auto built = SceneLoader::BuildJson(engine, doc, "menu.json");
    ASSERT_FALSE(built);
    EXPECT_NE(built.error().find("PickLevel"), std::string::npos) << built.error();
    EXPECT_NE(built.error().find("l3"), std::string::npos) << built.error();
}

TEST_F(UIButtonTest, PressAndReleaseOnTheSameButtonClicksAndShowsEachLook) {
    UIButton* b = Button("Play", {100, 50});
    b->SetNormalSprite("play");
    b->SetHoverSprite("play_hover");
    b->SetPressedSprite("play_down");
    UISprite* look = b->GetComponent<UISprite>();
    UISystem& ui = UISystem::Get();
    // Far enough to the right to be outside the button, while the height stays the same.
    const Vector2 on = ScreenOf(*b), off = on + Vector2(300, 0);

    ui.PointerMove(on);
    EXPECT_EQ(look->spriteName(), "play_hover");
    ui.PointerDown(on);
    EXPECT_EQ(look->spriteName(), "play_down");
    // The pointer is still over the button after the release, so the look goes back to hover and
    // not to normal.
    ui.PointerUp(on);
    EXPECT_EQ(picker->plain, 1);
    EXPECT_EQ(look->spriteName(), "play_hover");
    ui.PointerMove(off);
    EXPECT_EQ(look->spriteName(), "play");

    // Pressed here, let go elsewhere: no click.
    ui.PointerDown(on);
    // The release ends the press even though it happens elsewhere. The pointer is no longer over
    // the button, so the normal look returns.
    ui.PointerUp(off);
    EXPECT_EQ(picker->plain, 1);
    EXPECT_EQ(look->spriteName(), "play");
}

TEST_F(UIButtonTest, TheTopmostTargetTakesTheHitAndTextNeverBlocksIt) {
    UIButton* b = Button("Play", {0, 0});
    GameObject* text = engine.CreateGameObject("Text", &b->transform());
    // The label lies above the button's sprite and would take the hit if text counted as a target.
    text->AddComponent<UILabel>()->depth = 10;
    const Vector2 at = ScreenOf(*b);
    Tap(at);
    EXPECT_EQ(picker->plain, 1) << "a label on the button lets the click through";

    // Large enough to cover the whole button, and deeper than it but not than the label.
    UISprite* cover = Sprite("Cover", nullptr, {0, 0}, 400, 400);
    cover->depth = 5;
    Tap(at);
    EXPECT_EQ(picker->plain, 1) << "a sprite drawn over the button takes the hit";
    EXPECT_EQ(UISystem::Get().HitTest(at), cover);
    // The cover is still drawn on top but no longer takes part in hit testing, so the tap reaches
    // the button below.
    cover->raycastTarget = false;
    Tap(at);
    EXPECT_EQ(picker->plain, 2);
}

TEST_F(UIButtonTest, AnOnScreenControlAnswersItsInputButtonOnlyWhileControlsAreOn) {
    UIButton* grenade = Button("Grenade", {500, -250});
    grenade->inputButton = "grenade";
    InputSystem& input = InputSystem::Get();

    // Only notes the press. The button is clicked when the next tick commits the input, so the
    // count is still 0 on the next line.
    input.PressButton("grenade");
    EXPECT_EQ(picker->plain, 0);
    engine.Tick(kFrame);
    EXPECT_EQ(picker->plain, 1) << "clicked at the frame's input commit";

    input.SetControlsEnabled(false);
    input.PressButton("grenade");
    engine.Tick(kFrame);
    Tap(ScreenOf(*grenade));
    EXPECT_EQ(picker->plain, 1) << "neither the key nor a tap throws while controls are off";
    // The same tap that did nothing a moment ago now clicks, so it was the switch that held it
    // back and not the position.
    input.SetControlsEnabled(true);
    Tap(ScreenOf(*grenade));
    EXPECT_EQ(picker->plain, 2);
}

// The level select magnifies its centred button by scaling it flat, with no
// depth (z scale 0); the hit test must still find it wherever it shows.
TEST_F(UIButtonTest, AScaledOrTurnedButtonTakesHitsWhereItShows) {
    struct Case {
        const char* what;
        // A z scale of 0 leaves the full transform without an inverse, so a hit test that maps the
        // pointer back through that inverse cannot work for the flat cases.
        Vector3 scale;
        float turnDegrees;  // about the screen's normal
    };
    const Case cases[] = {
        {"flat magnified", {1.2f, 1.2f, 0}, 0},
        {"flat shrunk", {0.5f, 0.5f, 0}, 0},
        {"stretched, deep", {1.5f, 0.8f, 3}, 0},
        {"flat and turned", {1.2f, 1.2f, 0}, 30},
    };
    UIButton* b = Button("Level1", {100, 50});
    // Runs on across the cases, as they share one button and one picker. Each case adds two
    // clicks, and its two misses must add none.
    int clicks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transform& t = b->transform();
        t.SetLocalScale(c.scale);
        t.SetLocalRotation(glm::angleAxis(glm::radians(c.turnDegrees), math::kForward));
        // The button is 200 x 80 UI units before scaling.
        Tap(ScreenOf(t.position()));
        EXPECT_EQ(picker->plain, ++clicks) << "the centre";
        // Half the button is 100 x 40, so (95, 35) is inside a corner, while (105, 0) and (0, -45)
        // lie 5 units outside. The points are local, so TransformPoint scales and turns them along
        // with the button.
        Tap(ScreenOf(t.TransformPoint({95, 35, 0})));
        EXPECT_EQ(picker->plain, ++clicks) << "just inside a corner";
        Tap(ScreenOf(t.TransformPoint({105, 0, 0})));
        Tap(ScreenOf(t.TransformPoint({0, -45, 0})));
        EXPECT_EQ(picker->plain, clicks) << "just outside the sides";
    }
}

TEST_F(UIButtonTest, OnlyButtonsAndScrollingPanelsWantThePointer) {
    UIButton* play = Button("Play", {-400, 0});
    UIButton* off = Button("Off", {-100, 0});
    off->SetEnabled(false);
    UISprite* picture = Sprite("Picture", nullptr, {200, 0});
    GameObject* row = engine.CreateGameObject("Row", &root->transform());
    row->AddComponent<UIPanel>()->scroll = UIScroll::Horizontal;
    // The tile has no button of its own. It wants the pointer because the panel above it scrolls.
    UISprite* tile = Sprite("Tile", &row->transform(), {450, 0});
    struct Case {
        const char* what;
        Vector2 at;
        bool wants;
    };
    // Being hit is not enough to want the pointer: the picture is a sprite like the others, but it
    // neither clicks nor scrolls.
    for (Case c : {Case{"a button", ScreenOf(*play), true},
                   Case{"a switched-off button", ScreenOf(*off), false},
                   Case{"a picture", ScreenOf(*picture), false},
                   Case{"a scrolling row", ScreenOf(*tile), true}, Case{"nothing", {5, 5}, false}})
        EXPECT_EQ(UISystem::Get().WantsPointer(c.at), c.wants) << c.what;
}

}  // namespace

/*
 * Checks where BloodSlideFollow puts a unit's health bar, how full it is, and how the bar pool
 * hands bars out. The unit's world position goes through the main camera to a point on the screen
 * and from there through the UI camera to the bar, which is held at z 0. This happens on a tick
 * while unitExist is set, and also at once when setUnitExist switches it on. SetProgress is
 * separate from that path and works without a tick.
 */
#include "enemies/BloodSlideFollow.h"

#include "EnemyTestScene.h"
#include "enemies/BloodPool.h"

using namespace engine;
using game::BloodSlideFollow;

namespace {

struct BloodSlideFollowTest : enemytest::EnemyScene {
    GameObject* unitObject = nullptr;
    GameObject* barObject = nullptr;
    BloodSlideFollow* follow = nullptr;
    UIProgressBar* slider = nullptr;

    void SetUp() override {
        EnemyScene::SetUp();
        unitObject = engine.CreateGameObject("Zombie");
        // Three quarters up the main camera's picture, 10 units in front of it.
        unitObject->transform().SetPosition({0, 2.5f, 10});
        barObject = engine.CreateGameObject("Bar");
        slider = barObject->AddComponent<UIProgressBar>();
        follow = barObject->AddComponent<BloodSlideFollow>();
        follow->sliderSet = slider;
        follow->unit = &unitObject->transform();
        follow->unitExist = true;
    }
};

TEST_F(BloodSlideFollowTest, FillIsCurrentOverFullInFloatingPoint) {
    struct Case {
        int current, full;
        float value;
    };
    // The fill is not clamped: a health of -20 out of 100 gives -0.2. Integer division would turn
    // both 30/100 and -20/100 into 0.
    for (Case c :
         {Case{1, 1, 1.0f}, Case{0, 100, 0.0f}, Case{30, 100, 0.3f}, Case{-20, 100, -0.2f}}) {
        follow->SetProgress(c.current, c.full);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.current << "/" << c.full;
    }
}

TEST_F(BloodSlideFollowTest, BarSitsOverTheUnitThroughBothCamerasInTheUiPlane) {
    engine.Tick(0.02);
    // Main camera: y at 3/4 of the screen; UI camera (at x 100, half height 1): y 0.5.
    Vector3 p = barObject->transform().position();
    EXPECT_NEAR(p.x, 100.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.5f, 1e-3f);
    EXPECT_EQ(p.z, 0.0f);

    follow->setPoint = true;
    // The offset is added in the UI camera's units: 0.5 + 0.1 = 0.6. The greater distance set next
    // does not change the height.
    follow->setVec = {0, 0.1f};
    unitObject->transform().SetPosition({0, 2.5f, 400});  // far away: still z 0
    engine.Tick(0.02);
    p = barObject->transform().position();
    EXPECT_NEAR(p.y, 0.6f, 1e-3f);
    EXPECT_EQ(p.z, 0.0f);
}

TEST_F(BloodSlideFollowTest, SwitchedOnItPlacesAtOnceAndSwitchedOffItFreezes) {
    // Switched off before the first tick, so that the height checked below can come from
    // setUnitExist alone and not from that tick.
    follow->unitExist = false;
    engine.Tick(0.02);  // Start: the cameras come from the level controller
    follow->setUnitExist(true);
    EXPECT_NEAR(barObject->transform().position().y, 0.5f, 1e-3f);  // no step needed

    follow->setUnitExist(false);
    // A bar that still followed would move down with the unit.
    unitObject->transform().SetPosition({0, -2.5f, 10});
    Run(0.1);
    EXPECT_NEAR(barObject->transform().position().y, 0.5f, 1e-3f);
}

TEST_F(BloodSlideFollowTest, DestroyedUnitLeavesTheBarWhereItWas) {
    engine.Tick(0.02);
    Destroy(unitObject);
    Run(0.1);
    EXPECT_NEAR(barObject->transform().position().y, 0.5f, 1e-3f);
}

using BloodPoolTest = enemytest::EnemyScene;

TEST_F(BloodPoolTest, BarPoolMakesBarsOnlyWhenNoneIsFreeAndReusesOldestFirst) {
    GameObject* a = bars->Spawn();
    GameObject* b = bars->Spawn();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a, barTemplate);
    // b goes back first, so b must come out first. ListBlood holds the free bars and is empty
    // again once both are out.
    bars->Despawn(*b);
    bars->Despawn(*a);
    EXPECT_EQ(bars->Spawn(), b);
    EXPECT_EQ(bars->Spawn(), a);
    EXPECT_TRUE(bars->ListBlood.empty());
}

TEST_F(BloodPoolTest, ANewBarJoinsItsTemplatesParentAtTheOrigin) {
    GameObject* ui = engine.CreateGameObject("UI Root");
    // The parent stands away from the origin so that world and local position differ: the bar has
    // to be at world x 0, not at the parent's 3.
    ui->transform().SetPosition({3, 4, 5});
    barTemplate->transform().SetParent(&ui->transform());
    GameObject* bar = bars->Spawn();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->transform().parent(), &ui->transform());
    EXPECT_NEAR(bar->transform().position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(bar->transform().position().z, 0.0f, 1e-5f);
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void ExpectNear(Vector2 a, Vector2 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

struct UILayoutTest : UIFixture, ::testing::Test {};

TEST_F(UILayoutTest, TheVirtualScreenFitsEveryWindowShape) {
    UISprite* corner = Sprite("Corner", nullptr, {0, 0}, 40, 40);
    corner->anchor = UIAnchor::TopRight;
    corner->anchorOffset = {-20, -20};
    corner->ApplyAnchor();  // set after it was switched on
    UISprite* middle = Sprite("Middle", nullptr, {100, -50});
    struct Case {
        int w, h;
        float ppu;
        Vector2 visible;
    };
    const Case cases[] = {
        {1280, 720, 1, {1280, 720}},
        {1920, 1080, 1.5f, {1280, 720}},
        {960, 720, 0.75f, {1280, 960}},  // taller: more UI units up and down
        {2560, 720, 1, {2560, 720}},     // wider: more at the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        engine.Tick(kFrame);  // layout follows the window at the frame's start
        EXPECT_FLOAT_EQ(root->pixelsPerUnit(), c.ppu);
        UIRect vis = root->visibleRect();
        EXPECT_FLOAT_EQ(vis.width(), c.visible.x);
        EXPECT_FLOAT_EQ(vis.height(), c.visible.y);
        // The UI camera shows UI units where the root says they are.
        ExpectNear(ScreenOf(*middle), root->UIToScreen({100, -50}));
        ExpectNear(root->ScreenToUI(ScreenOf(*middle)), {100, -50});
        // The anchored widget keeps to the top-right corner.
        ExpectNear(ScreenOf(*corner), {c.w - 20 * c.ppu, c.h - 20 * c.ppu});
    }
}

TEST_F(UILayoutTest, AHealthBarLandsOnItsUnitThroughBothCameras) {
    GameObject* camObj = engine.CreateGameObject("Main Camera");
    camObj->transform().SetPositionAndRotation({0, 12, -10}, math::Euler(45, 0, 0));
    auto* mainCam = camObj->AddComponent<Camera>();
    UISprite* bar = Sprite("Bar", nullptr, {0, 0}, 80, 10);
    const Vector3 units[] = {{0, 0, 0}, {3, 1, 4}, {-6, 0, 9}};
    for (const Vector3& unit : units) {
        // What the floating bar does every physics step.
        Vector3 screen = mainCam->WorldToScreenPoint(unit);
        Vector3 p = uiCamera->ScreenToWorldPoint(screen);
        p.z = 0;
        bar->transform().SetPosition(p);
        ExpectNear(ScreenOf(*bar), {screen.x, screen.y});
        // Raised by 0.1 UI-camera world units: 36 pixels of a 720-pixel screen.
        bar->transform().SetPosition(p + Vector3(0, 0.1f, 0));
        ExpectNear(ScreenOf(*bar), {screen.x, screen.y + 36});
    }
}

TEST_F(UILayoutTest, AProgressBarKeepsTheValueAsWrittenAndShowsItClamped) {
    GameObject* barObj = engine.CreateGameObject("Bar", &root->transform());
    barObj->AddComponent<UISprite>();  // the background
    UISprite* fill = Sprite("Fill", &barObj->transform(), {0, 0});
    auto* bar = barObj->AddComponent<UIProgressBar>();
    EXPECT_EQ(bar->foreground.get(), fill) << "the fill is found below the bar";
    struct Case {
        float written, shown;
    };
    const Case cases[] = {{0.3f, 0.3f}, {0, 0},    {1, 1},
                          {-0.2f, 0},   {1.7f, 1}, {30.0f / 100.0f, 0.3f}};
    for (const Case& c : cases) {
        bar->SetValue(c.written);
        EXPECT_EQ(bar->value(), c.written);
        EXPECT_FLOAT_EQ(bar->displayValue(), c.shown);
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.shown);
    }
    bar->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(fill->fillAmount(), 0);
}

}  // namespace

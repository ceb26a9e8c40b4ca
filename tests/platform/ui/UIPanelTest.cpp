#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

// A row of eight level buttons 230 units apart in a clipped panel that
// scrolls sideways, centred on level 3 the way the level select does it.
struct UIPanelTest : UIFixture, ::testing::Test {
    UIPanel* panel = nullptr;
    std::vector<UIButton*> buttons;

    UIPanelTest() {
        GameObject* p = engine.CreateGameObject("Panel_Buttons", &root->transform());
        panel = p->AddComponent<UIPanel>();
        panel->clipping = UIClipping::Clip;
        panel->clipSize = {600, 300};
        panel->scroll = UIScroll::Horizontal;
        for (int i = 0; i < 8; ++i) {
            UISprite* s =
                Sprite(("Level" + std::to_string(i + 1)).c_str(), &p->transform(), {230.0f * i, 0});
            buttons.push_back(s->gameObject().AddComponent<UIButton>());
        }
        Centre(3);
    }
    void Centre(int level) {
        Vector3 at{(level - 1) * -230.0f, -28, 0};
        panel->transform().SetLocalPosition(at);
        panel->SetClipOffset({-at.x, -at.y});
    }
    Vector2 PanelPos() const {
        Vector3 p = panel->transform().localPosition();
        return {p.x, p.y};
    }
    // Drags in steps of at most 20 pixels, as pointer events arrive.
    void Drag(Vector2 from, Vector2 by, bool release = true) {
        UISystem& ui = UISystem::Get();
        ui.PointerDown(from);
        int steps = std::max(1, static_cast<int>(glm::length(by) / 20));
        for (int i = 1; i <= steps; ++i)
            ui.PointerMove(from + by * (static_cast<float>(i) / steps));
        if (release) ui.PointerUp(from + by);
    }
};

TEST_F(UIPanelTest, DraggingMovesThePanelAndItsClipOffsetOppositeWays) {
    const Vector2 start = ScreenOf(*buttons[2]);
    EXPECT_EQ(UISystem::Get().HitTest(start), buttons[2]->GetComponent<UISprite>());
    Drag(start, {-100, 40}, false);
    EXPECT_TRUE(UISystem::Get().dragging());
    EXPECT_EQ(PanelPos(), Vector2(-560, -28)) << "only sideways";
    EXPECT_EQ(panel->clipOffset(), Vector2(560, 28));
    // The window stays put on screen while the row slides under it.
    EXPECT_EQ(panel->clipRect().center() + PanelPos(), Vector2(0, 0));
    UISystem::Get().PointerUp(start + Vector2(-100, 40));
    EXPECT_EQ(buttons[2]->state(), UIButtonState::Normal) << "a drag is not a click";
}

TEST_F(UIPanelTest, ADragStopsAtTheEndOfTheRowAndSnapsToAButton) {
    panel->snapSpacing = 230;
    Drag(ScreenOf(*buttons[2]), {1000, 0});
    // The clip region's left edge stops at the first button's left edge:
    // offset 200 = -100 (button 1's edge) + 300 (half the region). Then
    // the release snaps to the nearest button spacing.
    EXPECT_EQ(panel->clipOffset(), Vector2(230, 28));
    EXPECT_EQ(PanelPos(), Vector2(-230, -28));

    Drag(ScreenOf(*buttons[1]), {-5000, 0});
    // Right edge: 230 * 7 + 100 - 300 = 1410, snapped to 1380 (6 x 230).
    EXPECT_EQ(panel->clipOffset(), Vector2(1380, 28));
}

TEST_F(UIPanelTest, ASmallWobbleStillClicksButHiddenButtonsCannotBeHit) {
    UISystem& ui = UISystem::Get();
    const Vector2 at = ScreenOf(*buttons[2]);
    ui.PointerDown(at);
    ui.PointerMove(at + Vector2(3, 2));
    EXPECT_FALSE(ui.dragging());
    EXPECT_EQ(buttons[2]->state(), UIButtonState::Pressed);
    ui.PointerUp(at + Vector2(3, 2));
    EXPECT_EQ(buttons[2]->state(), UIButtonState::Hover);

    // Level 6 sits outside the clip region (it shows from 160 to 760 of the row).
    const Vector2 hidden = ScreenOf(*buttons[5]);
    EXPECT_EQ(ui.HitTest(hidden), nullptr);
    Centre(6);
    EXPECT_EQ(ui.HitTest(ScreenOf(*buttons[5])), buttons[5]->GetComponent<UISprite>());
}

}  // namespace

/*
 * Checks moving the UI's focus between buttons by direction and clicking the focused one. The
 * fixture lays out five buttons whose click handlers call one FocusLog, which records the name of
 * the button that fired. The tests steer UISystem with MoveFocus, ClickFocused and PointerMove,
 * then read the outcome from focusedButton, from the sprite name a button shows and from the log.
 * UISystem keeps the focus between calls, so the steps within a test depend on the ones before
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/TypeRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

class FocusLog : public Behaviour {
  public:
    std::vector<std::string> clicked;
    void Hit(const std::string& name) { clicked.push_back(name); }
};

// The buttons' onClick entries name their handler by the string "Hit", so the method must be
// registered under that same name.
HOLDOUT_COMPONENT(FocusLog) {
    t.base<Behaviour>();
    t.method("Hit", &FocusLog::Hit);
}

// A menu of buttons laid out like a level row over a second row:
//
//      A   B   C        (y = 100)
//        D   E          (y = -100)
struct UIFocusTest : UIFixture, ::testing::Test {
    // Members initialise in this order after the UIFixture base: the engine and root already
    // exist, and log comes before the buttons because Button() stores a reference to it.
    FocusLog* log = engine.CreateGameObject("Menu")->AddComponent<FocusLog>();
    UISystem& ui = UISystem::Get();
    UIButton *a = Button("A", {-300, 100}), *b = Button("B", {0, 100}),
             *c = Button("C", {300, 100}), *d = Button("D", {-150, -100}),
             *e = Button("E", {150, -100});

    UIButton* Button(const char* name, Vector2 at, Transform* parent = nullptr) {
        UISprite* s = Sprite(name, parent, at, 160, 80);
        auto* button = s->gameObject().AddComponent<UIButton>();
        button->onClick.push_back({Ref<Component>(log), "Hit", name, true});
        button->SetNormalSprite(std::string(name) + "_normal");
        button->SetHoverSprite(std::string(name) + "_hover");
        return button;
    }
    std::string Look(UIButton* button) { return button->GetComponent<UISprite>()->spriteName(); }
};

TEST_F(UIFocusTest, TheFocusStartsNearTheCentreAndStepsToTheNeighbourInEachDirection) {
    EXPECT_FALSE(ui.ClickFocused()) << "nothing is focused yet";
    // With no focus yet, a move places it instead of stepping: B is 100 units from the centre, D
    // and E about 180.
    EXPECT_TRUE(ui.MoveFocus({0, -1}));
    EXPECT_EQ(ui.focusedButton(), b) << "B is nearest the centre";
    EXPECT_EQ(Look(b), "B_hover");

    struct Step {
        Vector2 dir;
        UIButton* to;
    };
    // Down from B: D and E are as far; whichever, then across and up.
    ASSERT_TRUE(ui.MoveFocus({1, 0}));
    EXPECT_EQ(ui.focusedButton(), c);
    EXPECT_EQ(Look(b), "B_normal") << "the look leaves with the focus";
    // From D, A and B lie equally far, 150 across and 200 up, so the third step also pins A as the
    // pick.
    for (Step s : {Step{{0, -1}, e}, Step{{-1, 0}, d}, Step{{0, 1}, a}, Step{{1, 0}, b}}) {
        ASSERT_TRUE(ui.MoveFocus(s.dir));
        EXPECT_EQ(ui.focusedButton(), s.to) << "moving " << s.dir.x << "," << s.dir.y;
    }
    EXPECT_TRUE(ui.MoveFocus({0, 1}) == false && ui.focusedButton() == b)
        << "nothing above the top row: the focus stays";

    EXPECT_TRUE(ui.ClickFocused());
    EXPECT_EQ(log->clicked, std::vector<std::string>{"B"});
}

TEST_F(UIFocusTest, OnlyButtonsATapWouldPressTakeTheFocus) {
    // C is covered by a panel sprite, D is hidden, E is switched off: from
    // B nothing is to the right, and below only what is left.
    UISprite* cover = Sprite("Cover", nullptr, {300, 100}, 200, 120);
    // The cover is larger than C and lies in front of it, so a tap at C would land on the cover.
    cover->depth = 5;
    d->gameObject().SetActive(false);
    e->SetEnabled(false);
    ASSERT_TRUE(ui.MoveFocus({0, 0}));
    ASSERT_EQ(ui.focusedButton(), b);
    EXPECT_FALSE(ui.MoveFocus({1, 0}));
    EXPECT_FALSE(ui.MoveFocus({0, -1}));
    EXPECT_TRUE(ui.MoveFocus({-1, 0}));
    EXPECT_EQ(ui.focusedButton(), a);

    // A scrolled out of a clipping panel's view is passed over too.
    GameObject* view = engine.CreateGameObject("View", &root->transform());
    auto* panel = view->AddComponent<UIPanel>();
    panel->clipping = UIClipping::Clip;
    panel->clipCenter = {0, -300};
    // The view shows x from -200 to 200 and y from -360 to -240; 'Out' begins at x = 420.
    panel->clipSize = {400, 120};
    UIButton* inside = Button("In", {0, -300}, &view->transform());
    Button("Out", {500, -300}, &view->transform());
    ASSERT_TRUE(ui.MoveFocus({0, -1}));
    EXPECT_EQ(ui.focusedButton(), inside);
    EXPECT_FALSE(ui.MoveFocus({1, 0})) << "'Out' is outside the clip region";
}

TEST_F(UIFocusTest, ThePointerTakesTheLookBackAndAGoneButtonIsNotClicked) {
    ASSERT_TRUE(ui.MoveFocus({0, 0}));
    ui.PointerMove(ScreenOf(*a));
    EXPECT_EQ(ui.focusedButton(), nullptr);
    EXPECT_EQ(Look(b), "B_normal");
    EXPECT_EQ(Look(a), "A_hover");

    // Leaves A for a corner clear of buttons, so that the next MoveFocus starts from the centre.
    ui.PointerMove({5, 5});
    ASSERT_TRUE(ui.MoveFocus({0, 0}));
    ASSERT_EQ(ui.focusedButton(), b);
    b->gameObject().SetActive(false);
    EXPECT_FALSE(ui.ClickFocused());
    EXPECT_TRUE(log->clicked.empty());
    EXPECT_TRUE(ui.MoveFocus({1, 0})) << "a lost focus starts again from the centre";
}

}  // namespace

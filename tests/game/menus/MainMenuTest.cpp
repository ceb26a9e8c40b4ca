/*
 * Drives the level-select menu on a hand-built object tree and checks what it shows and what its
 * handlers do. Tests put the stored progress and the CommonData values in place first, then call
 * MakeMenu and run a frame, because the menu works out its locks, stars, scroll position and rate
 * prompt from them at that point. Handlers are then called directly, and their effects are read
 * from the widgets, the active scene, the recorded links and the captured warnings. The last two
 * tests cover the magnifier that enlarges a button near the centre.
 */
#include <string>
#include <vector>

#include "ads/MobileAdsManager.h"
#include "core/GameDataManager.h"
#include "game/menus/MenuTestSupport.h"
#include "menus/CenterEnter.h"
#include "menus/MainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISprite.h"

using namespace engine;
using game::CenterEnter;
using game::CommonData;
using game::GameDataManager;
using game::MainMenu;
using game::MobileAdsManager;

namespace {

struct MainMenuTest : menutest::MenuTest {
    // The lists are flat and follow creation order: star k of level n is at index (n - 1) * 3 + k,
    // so level 2's stars are 3 to 5. MakeMenu only appends, so a test that builds a second menu
    // must clear them first or they keep pointers to destroyed objects.
    std::vector<GameObject*> locks, stars, pages;
    UIPanel *buttons = nullptr, *moreList = nullptr;
    GameObject *ratePanel = nullptr, *morePanel = nullptr;
    BoxCollider* centre = nullptr;
    UILabel* coins = nullptr;
    UIButton* moreButton = nullptr;
    UISprite* moreSprite = nullptr;

    // Returns the menu fully wired but not yet run. Call Frames(1) before checking anything the
    // menu sets when it starts.
    MainMenu* MakeMenu() {
        GameObject* ui = Make("MenuUI");
        buttons = Make("Buttons", ui)->AddComponent<UIPanel>();
        for (int n = 1; n <= 8; ++n) {
            GameObject* button = Make("Level" + std::to_string(n), &buttons->gameObject());
            locks.push_back(Make("Lock", button));
            for (int k = 0; k < 3; ++k) {
                stars.push_back(Make("Star" + std::to_string(k), button));
                // Stars start hidden, so a visible one was switched on by the menu. Locks start
                // visible, which makes a hidden one the menu's doing too.
                stars.back()->SetActive(false);
            }
        }
        morePanel = Make("More", ui);
        moreList = Make("List", morePanel)->AddComponent<UIPanel>();
        for (int k = 0; k < 4; ++k) {
            pages.push_back(Make("Page" + std::to_string(k), morePanel));
            pages.back()->SetActive(false);
        }
        morePanel->SetActive(false);
        ratePanel = Make("Rate", ui);
        ratePanel->SetActive(false);
        centre = Make("Centre", ui)->AddComponent<BoxCollider>();
        centre->SetTrigger(true);
        coins = Make("Coins", ui)->AddComponent<UILabel>();
        GameObject* more = Make("MoreButton", ui);
        moreSprite = more->AddComponent<UISprite>();
        moreButton = more->AddComponent<UIButton>();
        auto* click = Make("Click", ui)->AddComponent<AudioSource>();
        click->playOnAwake = false;

        auto* menu = ui->AddComponent<MainMenu>();
        // The fields can be filled after AddComponent because the menu does not need them before
        // the next frame.
        for (GameObject* o : locks) menu->LockSprite.emplace_back(o);
        for (GameObject* o : stars) menu->LevelStar.emplace_back(o);
        for (GameObject* o : pages) menu->ScrollBarTag.emplace_back(o);
        menu->Panel_Buttons = buttons;
        menu->scrollViewPanel = moreList;
        menu->Panel_Rate = ratePanel;
        menu->Panel_More = morePanel;
        menu->CenterCollider = centre;
        menu->CoinText = coins;
        menu->moreButton = moreButton;
        menu->moreButtonSprite = moreSprite;
        menu->AudioSound = click;
        menu->MoreSprites = {"MoreA", "MoreB", "MoreC"};
        return menu;
    }
    // Counts each lock's own active flag, so a hidden parent would not change the result.
    int LocksShown() const {
        int n = 0;
        for (GameObject* o : locks) n += o->activeSelf();
        return n;
    }
};

TEST_F(MainMenuTest, AFreshInstallUnlocksLevelOneAndCentresAtZero) {
    GameDataManager::AddCoin(35);
    MainMenu* menu = MakeMenu();
    Frames(1);
    EXPECT_EQ(menu->UnlockLevel, 1);
    EXPECT_FALSE(locks[0]->activeSelf());
    EXPECT_EQ(LocksShown(), 7);
    // The clip offset and the panel position are opposites: the panel moves one way and its clip
    // window moves back by the same amount, so the window stays put on screen.
    EXPECT_EQ(buttons->clipOffset(), Vector2(0, 28));
    EXPECT_EQ(buttons->transform().localPosition(), Vector3(0, -28, 0));
    EXPECT_EQ(coins->text(), "35");
    // The menu clears this flag on its first visit, which changes how later visits choose their
    // centre.
    EXPECT_FALSE(CommonData::FirstEnterGame);
}

// Level 3 is unlocked but has no stored stars, so its three stay dark. Eight levels less three
// unlocked leaves five locks.
TEST_F(MainMenuTest, UnlockedLevelsLoseTheirLocksAndShowTheirStoredStars) {
    GameDataManager::SetLevel(3);
    GameDataManager::SetLevelStar(1, 2);
    GameDataManager::SetLevelStar(2, 7);  // more than three shows three
    GameDataManager::SetLevelStar(4, 3);  // locked: stays hidden
    MakeMenu();
    Frames(1);
    EXPECT_EQ(LocksShown(), 5);
    // One group of three per level, for levels 1 to 4.
    const std::vector<bool> expected = {true,  true,  false, true,  true,  true,
                                        false, false, false, false, false, false};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(stars[i]->activeSelf(), expected[i]) << "star " << i;
}

// Buttons sit 230 units apart, so level n centres at x = -230 * (n - 1): level 5 gives -920 and
// level 3 gives -460. The current level is 3 both times; only the first visit ignores it in favour
// of the highest unlocked one.
TEST_F(MainMenuTest, CentresOnTheHighestUnlockedLevelFirstAndOnTheCurrentLevelLater) {
    GameDataManager::SetLevel(5);
    CommonData::current_level = 3;
    MainMenu* first = MakeMenu();
    Frames(1);
    EXPECT_EQ(first->vecSet, Vector3(-920, -28, 0));
    EXPECT_EQ(buttons->clipOffset(), Vector2(920, 28));

    // Back from level 3: the next visit centres on it.
    Destroy(GameObject::Find("MenuUI"));
    // This frame completes the removal, so that the second menu is the only one running.
    Frames(1);
    locks.clear();
    stars.clear();
    pages.clear();
    MainMenu* second = MakeMenu();
    Frames(1);
    EXPECT_EQ(second->vecSet, Vector3(-460, -28, 0));
    EXPECT_EQ(buttons->clipOffset(), Vector2(460, 28));
}

// The stored value is the level at which the prompt last appeared. A prompt needs CanShowRate, a
// stage level not yet stored, and no earlier rating; showing it stores the current level, as when
// 4 becomes 8 at level 8.
TEST_F(MainMenuTest, TheRatePromptComesOncePerStageAndNeverAfterRating) {
    struct Case {
        int level;
        bool canShowRate;
        int stored;
        bool rated;
        bool shown;
        int storedAfter;
    };
    const Case cases[] = {
        {2, true, 0, false, true, 2},    // back from the first win of level 1
        {2, false, 0, false, false, 0},  // back from replaying or leaving level 2
        {2, true, 2, false, false, 2},   // stage already asked
        {3, true, 0, false, false, 0},   // no stage at level 3
        {8, true, 4, false, true, 8},   {6, true, 0, true, false, 0},  // the player has rated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        menutest::MenuTest::TearDown();
        menutest::MenuTest::SetUp();
        locks.clear();
        stars.clear();
        pages.clear();
        // These assignments must follow SetUp, which resets CommonData and opens an empty store.
        CommonData::current_level = c.level;
        CommonData::CanShowRate = c.canShowRate;
        // Makes this a later visit, as it is when the player returns from a level.
        CommonData::FirstEnterGame = false;
        // Zero is what an empty store reads back, so it needs no write.
        if (c.stored) GameDataManager::RateSet(c.stored);
        if (c.rated) GameDataManager::RateComplete();
        MakeMenu();
        Frames(1);
        EXPECT_EQ(ratePanel->activeSelf(), c.shown);
        EXPECT_EQ(GameDataManager::RateGet(), c.storedAfter);
        Destroy(GameObject::Find("MenuUI"));
        Frames(1);
    }
}

TEST_F(MainMenuTest, RatingOpensTheStorePageAndIsRemembered) {
    CommonData::apdroidAppUrl = "market://details?id=com.example.holdout";
    MainMenu* menu = MakeMenu();
    Frames(1);
    menu->Rate_me();
    ASSERT_EQ(links->links.size(), 1u);
    EXPECT_EQ(links->links[0], "market://details?id=com.example.holdout");
    EXPECT_EQ(GameDataManager::RateIsComplete(), 1);
}

TEST_F(MainMenuTest, ALockedLevelLoadsNothingAndAnUnlockedOneGoesThroughLoading) {
    GameDataManager::SetLevel(2);
    MainMenu* menu = MakeMenu();
    Frames(1);
    // The locked level is checked against the scene active before the click, after a frame in
    // which a requested load could have taken effect.
    const std::string before = ActiveScene();
    menu->SelectLevel("3");
    Frames(1);
    EXPECT_EQ(ActiveScene(), before);
    menu->SelectLevel("2");
    // The level is stored during the call itself, while the scene changes only in the next frame;
    // the loading screen relies on that order.
    EXPECT_EQ(CommonData::current_level, 2);
    Frames(1);
    EXPECT_EQ(ActiveScene(), "Loading");
}

// The arguments arrive as text from button bindings, so the whole string must be a valid number:
// "1x" and " 1" are refused like "abc", and 99999999999 does not fit a 32-bit int.
TEST_F(MainMenuTest, BadBindingArgumentsLogOneWarningAndDoNothing) {
    CommonData::moreGameUrl = {"market://a", "market://b", "market://c", "market://d"};
    CommonData::current_level = 1;
    MainMenu* menu = MakeMenu();
    Frames(1);
    const std::string before = ActiveScene();
    for (const char* bad : {"", "abc", "1x", " 1", "-1", "99999999999"}) {
        SCOPED_TRACE(bad);
        // Cleared for each argument so that the count of one belongs to this call alone.
        warnings.clear();
        menu->SelectLevel(bad);
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_EQ(CommonData::current_level, 1);
    }
    // Link indices start at zero and there are four links, so "4" is just past the end and "3"
    // opens the last one.
    for (const char* bad : {"", "two", "4", "-1", "1.0"}) {
        SCOPED_TRACE(bad);
        warnings.clear();
        menu->MoreGameLink(bad);
        EXPECT_EQ(warnings.size(), 1u);
    }
    // A scene load requested by one of the bad calls would show up only after a frame.
    Frames(1);
    EXPECT_EQ(ActiveScene(), before);
    EXPECT_TRUE(links->links.empty());
    menu->MoreGameLink("3");
    ASSERT_EQ(links->links.size(), 1u);
    EXPECT_EQ(links->links[0], "market://d");
}

// Page 3 covers more than the far end: 299 is still page 0 and 500 is page 1, but 300 and 760 in
// between give page 3, as do 1280 and 2000.
TEST_F(MainMenuTest, ThePageIndicatorLightsThePageInView) {
    struct Case {
        float x;
        int page;
    };
    for (Case c : {Case{0, 0}, Case{299, 0}, Case{300, 3}, Case{500, 1}, Case{760, 3},
                   Case{1000, 2}, Case{1280, 3}, Case{2000, 3}})
        EXPECT_EQ(MainMenu::PageOf(c.x), c.page) << c.x;

    MainMenu* menu = MakeMenu();
    Frames(1);
    menu->OpenMore();
    Frames(1);
    EXPECT_TRUE(pages[0]->activeSelf());
    // Moving the clip offset stands for a scroll by the player; the menu picks it up on the next
    // frame and turns the previous page's tag off.
    moreList->SetClipOffset({500, 0});
    Frames(1);
    EXPECT_TRUE(pages[1]->activeSelf());
    EXPECT_FALSE(pages[0]->activeSelf());
    moreList->SetClipOffset({2000, 0});
    Frames(1);
    EXPECT_TRUE(pages[3]->activeSelf());
    EXPECT_FALSE(pages[1]->activeSelf());
    EXPECT_EQ(menu->ShowTag, 3);
}

// No frame runs between the calls and the checks, so both handlers must switch the panel, the
// collider and the banner flag at once.
TEST_F(MainMenuTest, TheMorePanelSwitchesTheBannerAndTheMagnifier) {
    auto* ads = Make("Ads")->AddComponent<MobileAdsManager>();
    MainMenu* menu = MakeMenu();
    Frames(1);
    EXPECT_TRUE(ads->IsLowerBanner);
    menu->OpenMore();
    EXPECT_TRUE(morePanel->activeSelf());
    EXPECT_FALSE(centre->enabled());
    EXPECT_FALSE(ads->IsLowerBanner);
    menu->CloseMore();
    EXPECT_FALSE(morePanel->activeSelf());
    EXPECT_TRUE(centre->enabled());
    EXPECT_TRUE(ads->IsLowerBanner);
}

TEST_F(MainMenuTest, TheMoreButtonShowsOneOfTheCandidatePictures) {
    MakeMenu();
    Frames(1);
    const std::string name = moreSprite->spriteName();
    EXPECT_TRUE(name == "MoreA" || name == "MoreB" || name == "MoreC") << name;
    // All three button states get the chosen picture, otherwise hovering or pressing would swap in
    // another one.
    EXPECT_EQ(moreButton->normalSprite(), name);
    EXPECT_EQ(moreButton->hoverSprite(), name);
    EXPECT_EQ(moreButton->pressedSprite(), name);
}

// The scale falls in a straight line, 1.15 - 0.18 * distance, and never below 1: 0.5 gives 1.06,
// while 0.84 would give 0.9988 and is held at 1.
TEST_F(MainMenuTest, TheMagnifierScalesByHorizontalDistance) {
    struct Case {
        float distance;
        float scale;
    };
    for (Case c :
         {Case{0, 1.15f}, Case{0.5f, 1.06f}, Case{0.8f, 1.006f}, Case{0.84f, 1.0f}, Case{3, 1.0f}})
        EXPECT_NEAR(CenterEnter::ScaleAt(c.distance), c.scale, 1e-5) << c.distance;
}

TEST_F(MainMenuTest, AButtonInTheMagnifierGrowsAndShrinksBackWhenItLeaves) {
    GameObject* trigger = Make("Centre");
    trigger->AddComponent<BoxCollider>()->SetTrigger(true);
    auto* magnifier = trigger->AddComponent<CenterEnter>();
    GameObject* button = Make("Button");
    // The height of 0.3 shows that only the horizontal distance counts: 0.5 gives 1.06, whereas
    // the full distance of about 0.583 would give 1.045.
    button->transform().SetPosition({0.5f, 0.3f, 0});
    button->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    auto* body = button->AddComponent<Rigidbody>();
    // A kinematic body without gravity takes part in trigger detection but stays where the test
    // puts it.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    // Trigger contacts come from the physics step, so the engine needs some simulated time before
    // the scale is read.
    for (int i = 0; i < 5; ++i) engine.Tick(0.02);
    EXPECT_NEAR(button->transform().localScale().x, 1.06f, 1e-4);
    EXPECT_NEAR(button->transform().localScale().y, 1.06f, 1e-4);
    EXPECT_NEAR(magnifier->setVec.x, 1.06f, 1e-4);

    button->transform().SetPosition({5, 0, 0});
    for (int i = 0; i < 5; ++i) engine.Tick(0.02);
    // Leaving must restore exactly 1, not just something close to it.
    EXPECT_EQ(button->transform().localScale(), Vector3(1, 1, 1));
}

}  // namespace

// The menus as the content files wire them: the fixture scenes "StartScene",
// "MenuScene", "Loading" and "Level1" set every scene field of their menu by
// name and bind its handlers to buttons, and the tests play the game's scene
// order by clicking those buttons, as an input script does.
#include <algorithm>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/GameDataManager.h"
#include "game/menus/MenuTestSupport.h"
#include "menus/GameMenu.h"
#include "menus/LoadingScene.h"
#include "menus/MainMenu.h"
#include "menus/StartSceneMenu.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UITexture.h"

using namespace engine;
using game::CommonData;
using game::GameController;
using game::GameDataManager;

namespace {

// Paths name objects from the scene root down, such as "StartUI/Play". Tests act through Click and
// then wait with RunUntil or Seconds, since a scene change needs at least a frame to show.
struct MenuScenesTest : menutest::MenuTest {
    void TearDown() override {
        // GameState is static and outlives the test, so what one level left in it must not reach
        // the next test.
        GameController::GameState.Clear();
        menutest::MenuTest::TearDown();
    }
    // A missing object fails the test but does not stop it, and null is still returned; a caller
    // that dereferences the result directly relies on the object being there and active.
    GameObject* Get(const std::string& path) {
        GameObject* o = GameObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // False means either hidden or absent, so a mistyped path also passes a check that something
    // is not shown.
    bool Shown(const std::string& path) {
        GameObject* o = GameObject::Find(path);  // finds active objects only
        return o != nullptr;
    }
    // Runs the button's bound handlers at once, with no frame in between. The button must be
    // active to be found.
    void Click(const std::string& path) {
        if (GameObject* o = Get(path)) o->GetComponent<UIButton>()->Click();
    }
    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Frames(2);  // the scene replaces the old one, then its components start
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_EQ(ActiveScene(), scene);
    }
    // Frames until `scene` is active; false after `limit` frames.
    bool RunUntil(const std::string& scene, int limit, int* frames = nullptr) {
        int n = 0;
        // The scene is tested before each tick, so a scene that is already active costs no frames
        // and the count is 0.
        while (ActiveScene() != scene && n < limit) {
            Frames(1);
            ++n;
        }
        if (frames) *frames = n;
        return ActiveScene() == scene;
    }
    // Adding 0.5 rounds to the nearest whole frame: 0.25 s is 15 frames and 1.6 s is 96.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    int Count(const std::string& clip) const {
        int n = 0;
        for (const auto& c : ClipsPlayed()) n += c == clip;
        return n;
    }
    static std::string Picture(GameObject* o) {
        const auto& t = o->GetComponent<UITexture>()->mainTexture();
        return t ? t->file().stem().string() : "";
    }
};

// With nothing stored, Play skips the level select and loads level 0. The Settings button
// alternates the banner's parameter between 1 and 2.
TEST_F(MenuScenesTest, OnAFreshInstallPlayGoesThroughLoadingIntoTheTutorial) {
    Load("StartScene");
    auto* banner = Get("StartUI/Banner")->GetComponent<Animator>();
    Click("StartUI/Settings");
    EXPECT_EQ(banner->GetInteger("SetPar"), 1);
    Click("StartUI/Settings");
    EXPECT_EQ(banner->GetInteger("SetPar"), 2);
    for (const char* idle : {"StartUI/FaceBook", "StartUI/Google", "StartUI/Reward"}) Click(idle);
    // The full list proves the three idle buttons silent: one music clip and the two Settings
    // clicks are all that played.
    EXPECT_EQ(ClipsPlayed(),
              (std::vector<std::string>{"BackGroundAudio/Level1", "Sounds/Click", "Sounds/Click"}));

    Click("StartUI/Music");
    EXPECT_TRUE(Shown("StartUI/MusicOff"));
    // The stored value 1 means music is off, matching the icon just shown.
    EXPECT_EQ(GameDataManager::GetMusic(), 1);

    Click("StartUI/Play");
    // Fifteen frames fall short of the 18 that make 0.3 s; the ten allowed next reach past it.
    Seconds(0.25f);
    EXPECT_EQ(ActiveScene(), "StartScene");  // 0.3 s after the click
    ASSERT_TRUE(RunUntil("Loading", 10));
    // The new scene's components need a frame to fill in the pictures and the tip.
    Frames(1);
    EXPECT_EQ(CommonData::current_level, 0);
    EXPECT_EQ(Picture(Get("LoadingUI/Left")), "Load1");
    EXPECT_EQ(Picture(Get("LoadingUI/Middle")), "Load2");
    EXPECT_EQ(Picture(Get("LoadingUI/Right")), "Load3");
    const auto& tips = game::LoadingScene::Tips();
    EXPECT_NE(
        std::find(tips.begin(), tips.end(), Get("LoadingUI/Tip")->GetComponent<UILabel>()->text()),
        tips.end());
    int frames = 0;
    ASSERT_TRUE(RunUntil("Level0", 130, &frames));
    // The lower bound is below the hundred or so frames of a full load because some had passed
    // before this count began.
    EXPECT_GE(frames, 95);
    EXPECT_NE(GameObject::Find("Level0Marker"), nullptr);
}

// The finished tutorial is what sends Play to the level select instead of level 0.
TEST_F(MenuScenesTest, AfterTheTutorialPlayLeadsToTheLevelSelectAndItsButtonsIntoALevel) {
    GameDataManager::SetTutoralComplete();
    GameDataManager::AddCoin(120);
    Load("StartScene");
    Click("StartUI/Play");
    ASSERT_TRUE(RunUntil("MenuScene", 30));
    Frames(1);
    EXPECT_EQ(Get("MenuUI/Coins")->GetComponent<UILabel>()->text(), "120");
    EXPECT_FALSE(Shown("MenuUI/Buttons/Level1/Lock"));
    EXPECT_TRUE(Shown("MenuUI/Buttons/Level2/Lock"));
    EXPECT_EQ(Get("MenuUI/Buttons")->GetComponent<UIPanel>()->clipOffset(), Vector2(0, 28));

    // The more-games panel and its links.
    CommonData::moreGameUrl = {"market://a", "market://b", "market://c", "market://d"};
    Click("MenuUI/MoreButton");
    ASSERT_TRUE(Shown("MenuUI/More"));
    EXPECT_FALSE(Get("MenuUI/Centre")->GetComponent<BoxCollider>()->enabled());
    // Link2 carries index 2, counted from zero, hence the third address.
    Click("MenuUI/More/List/Link2");
    Click("MenuUI/More/CloseMore");
    EXPECT_FALSE(Shown("MenuUI/More"));
    ASSERT_EQ(links->links.size(), 1u);
    EXPECT_EQ(links->links[0], "market://c");

    Click("MenuUI/Buttons/Level2");  // locked
    Frames(1);
    EXPECT_EQ(ActiveScene(), "MenuScene");
    Click("MenuUI/Buttons/Level1");
    EXPECT_EQ(CommonData::current_level, 1);
    ASSERT_TRUE(RunUntil("Loading", 2));
    Frames(1);
    // The middle picture matches the chosen level, so the click's level reached the loading
    // screen.
    EXPECT_EQ(Picture(Get("LoadingUI/Middle")), "Load1");
    ASSERT_TRUE(RunUntil("Level1", 130));

    // The level: title, then play; pause and exit back to the level select.
    Seconds(1.6f);
    ASSERT_TRUE(Shown("LevelUI/Title"));
    Click("LevelUI/Title");
    EXPECT_TRUE(CommonData::isGameStart);
    EXPECT_FALSE(CommonData::isGameEnd);
    Click("LevelUI/PauseButton");
    EXPECT_TRUE(Shown("LevelUI/PausePanel"));
    EXPECT_EQ(Time::timeScale(), 0);
    Click("LevelUI/PausePanel/Exit");
    ASSERT_TRUE(RunUntil("MenuScene", 2));
    // The time scale is global, so leaving a paused level must set it back to 1 or the menu would
    // inherit the stopped clock.
    EXPECT_EQ(Time::timeScale(), 1);
    Click("MenuUI/Back");
    ASSERT_TRUE(RunUntil("StartScene", 2));
}

// Loads the level directly, with no menu or loading screen before it, and works through its pause,
// lose and no-coin panels.
TEST_F(MenuScenesTest, ALevelsPanelsRunTheirHandlersFromTheirButtons) {
    CommonData::apdroidAppUrl = "market://details?id=com.example.holdout";
    Load("Level1");
    EXPECT_EQ(CommonData::current_level, 1);
    EXPECT_FALSE(Shown("LevelUI/Kills"));  // level 2's counter
    EXPECT_EQ(Count("BackGroundAudio/Level1"), 1);
    Click("LevelUI/Share");
    ASSERT_EQ(shares->shared.size(), 1u);
    // The text is built from the app address set above and the current level, so both must be in
    // place before the click.
    EXPECT_EQ(shares->shared[0].text,
              "I found a Cool Bubble Game,the link is market://details?id=com.example.holdout, I "
              "was on 1 Stage. Wish play with you.Come join me!");

    Seconds(1.6f);
    Click("LevelUI/Title");
    Click("LevelUI/PauseButton");
    Click("LevelUI/PausePanel/Music");
    EXPECT_TRUE(Shown("LevelUI/PausePanel/MusicOff"));
    Click("LevelUI/PausePanel/Sound");
    EXPECT_TRUE(Shown("LevelUI/PausePanel/SoundOff"));
    Click("LevelUI/PausePanel/Continue");
    EXPECT_FALSE(Shown("LevelUI/PausePanel"));
    EXPECT_EQ(Time::timeScale(), 1);

    // Lost with no coins stored: the no-coin panel, then out.
    GameController::Instance->GameLose();
    ASSERT_TRUE(Shown("LevelUI/LosePanel"));
    // Paying needs coins and the fresh store has none, so the lose panel gives way to the no-coin
    // panel.
    Click("LevelUI/LosePanel/Pay");
    EXPECT_FALSE(Shown("LevelUI/LosePanel"));
    EXPECT_TRUE(Shown("LevelUI/NoCoinPanel"));
    Click("LevelUI/NoCoinPanel/Video");  // no ad manager: nothing
    EXPECT_TRUE(Shown("LevelUI/NoCoinPanel"));
    Click("LevelUI/NoCoinPanel/Exit");
    ASSERT_TRUE(RunUntil("MenuScene", 2));
}

// Follows one win across two scenes: the level stores coins and progress, and the menu then reads
// them to move its centre, drop a lock and ask for a rating.
TEST_F(MenuScenesTest, AFirstWinLeadsBackToTheNextLevelAndTheRatePrompt) {
    CommonData::apdroidAppUrl = "market://details?id=com.example.holdout";
    // Without this the menu would treat its visit as the first of the session.
    CommonData::FirstEnterGame = false;
    Load("Level1");
    Seconds(1.6f);
    Click("LevelUI/Title");
    // The controller instance comes with the loaded level, so these calls must follow Load.
    GameController::Instance->SetGameCoins(5);
    GameController::Instance->GameWin();
    // The win panel appears only after a delay, so the test waits a little over four seconds.
    Seconds(4.1f);
    ASSERT_TRUE(Shown("LevelUI/WinPanel"));
    EXPECT_EQ(GameDataManager::GetCoin(), 5);
    EXPECT_EQ(GameDataManager::GetLevel(), 2);
    Click("LevelUI/WinPanel/Next");
    ASSERT_TRUE(RunUntil("MenuScene", 2));
    Frames(1);
    // Level 2 is one button to the right of level 1, and one button is 230 units.
    EXPECT_EQ(Get("MenuUI/Buttons")->GetComponent<UIPanel>()->clipOffset(), Vector2(230, 28));
    EXPECT_FALSE(Shown("MenuUI/Buttons/Level2/Lock"));
    ASSERT_TRUE(Shown("MenuUI/Rate"));
    EXPECT_EQ(GameDataManager::RateGet(), 2);
    // Rating leaves the panel open; a separate button closes it.
    Click("MenuUI/Rate/RateMe");
    Click("MenuUI/Rate/CloseRate");
    EXPECT_FALSE(Shown("MenuUI/Rate"));
    ASSERT_EQ(links->links.size(), 1u);
    EXPECT_EQ(links->links[0], "market://details?id=com.example.holdout");
    EXPECT_EQ(GameDataManager::RateIsComplete(), 1);
}

}  // namespace

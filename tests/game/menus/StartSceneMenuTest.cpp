/*
 * Builds a small start-menu scene by hand, presses its buttons through direct calls, and reads
 * back the stored settings, the marker objects, the clips played, the active scene and the
 * recorded events. Tests that depend on a stored setting write it before MakeMenu, and a frame is
 * then run so that the menu can act on it. For both music and sound a stored 1 means off, and the
 * matching marker object is shown while the setting is off.
 */
#include <memory>
#include <string>

#include "core/GameDataManager.h"
#include "game/menus/MenuTestSupport.h"
#include "menus/StartSceneMenu.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

using namespace engine;
using game::CommonData;
using game::GameDataManager;
using game::StartSceneMenu;

namespace {

struct StartSceneMenuTest : menutest::MenuTest {
    GameObject *musicMarker = nullptr, *soundMarker = nullptr;
    AudioSource *click = nullptr, *music = nullptr;
    Animator* banner = nullptr;

    // Returns a menu whose fields are filled in but which has not yet had a frame. Callers run
    // Frames(1) before they check what the menu made of the stored settings.
    StartSceneMenu* MakeMenu() {
        GameObject* ui = Make("StartUI");
        musicMarker = Make("MusicOff", ui);
        // Both markers start hidden, so a marker found showing later was switched on by the menu.
        musicMarker->SetActive(false);
        soundMarker = Make("SoundOff", ui);
        soundMarker->SetActive(false);
        click = Make("Click", ui)->AddComponent<AudioSource>();
        click->playOnAwake = false;
        click->clip = AudioClip::Make("Click", 0.1f);
        music = Make("Music", ui)->AddComponent<AudioSource>();
        auto clip = engine.resources().Load<AudioClip>("BackGroundAudio/Level1");
        EXPECT_TRUE(clip && *clip);
        // A failed load is recorded as a test failure, but the scene is still built, with no clip
        // on the music source.
        if (clip) music->clip = *clip;
        music->loop = true;
        music->Play();  // the title music starts by itself with the scene
        auto controller = std::make_shared<AnimatorController>();
        controller->parameters.push_back({"SetPar", AnimatorParameterType::Int, {}});
        controller->states.push_back(AnimatorState{});
        GameObject* bannerObject = Make("Banner", ui);
        // The banner object stays inactive until its animator has a controller, so the animator
        // becomes active with the SetPar parameter already defined.
        bannerObject->SetActive(false);
        banner = bannerObject->AddComponent<Animator>();
        banner->controller = controller;
        bannerObject->SetActive(true);
        auto* menu = ui->AddComponent<StartSceneMenu>();
        menu->MusicSprite = musicMarker;
        menu->SoundSprite = soundMarker;
        menu->AudioSet = click;
        menu->AudioMusic = music;
        menu->BannerAnimator = banner;
        return menu;
    }
    int Clicks() const {
        int n = 0;
        for (const auto& clip : ClipsPlayed()) n += clip == "Click";
        return n;
    }
};

TEST_F(StartSceneMenuTest, StoredMusicOffPausesTheTitleMusicUntilSwitchedOn) {
    GameDataManager::SetMusic(1);
    StartSceneMenu* menu = MakeMenu();
    Frames(1);
    EXPECT_TRUE(musicMarker->activeSelf());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(Services::sleepTimeout(), Services::kNeverSleep);

    // Play() in MakeMenu may already have logged the title clip, so the search for a restart
    // begins after the entries that exist now.
    const int playsBefore = static_cast<int>(ClipsPlayed().size());
    menu->MusicBtnClick();
    EXPECT_EQ(GameDataManager::GetMusic(), 0);
    EXPECT_FALSE(musicMarker->activeSelf());
    EXPECT_TRUE(music->isPlaying());  // unpaused where it stopped, not restarted
    int musicPlays = 0;
    for (std::size_t i = playsBefore; i < ClipsPlayed().size(); ++i)
        musicPlays += ClipsPlayed()[i] == "BackGroundAudio/Level1";
    EXPECT_EQ(musicPlays, 0);

    menu->MusicBtnClick();
    EXPECT_EQ(GameDataManager::GetMusic(), 1);
    EXPECT_TRUE(musicMarker->activeSelf());
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(StartSceneMenuTest, WithSoundOffOnlyTheSwitchingOnClickIsHeard) {
    GameDataManager::SetSound(1);
    StartSceneMenu* menu = MakeMenu();
    Frames(1);
    EXPECT_TRUE(soundMarker->activeSelf());
    // Two different buttons are pressed while the sound is off, and neither may add a click.
    menu->SetBtnClick();
    menu->ShareButton();
    EXPECT_EQ(Clicks(), 0);
    // The new setting decides whether the press is heard: going from off to on clicks, going from
    // on to off does not, so the count stays at 1 after the second press.
    menu->SoundBtnClick();  // on
    EXPECT_FALSE(soundMarker->activeSelf());
    EXPECT_EQ(Clicks(), 1);
    menu->SoundBtnClick();  // off again: silent
    EXPECT_TRUE(soundMarker->activeSelf());
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(StartSceneMenuTest, PlayLeadsToTheTutorialOnAFreshInstallAndToTheLevelSelectAfterIt) {
    for (bool tutorialDone : {false, true}) {
        SCOPED_TRACE(tutorialDone);
        // Each pass needs a fresh game. This TearDown closes the set-up that came before it, and
        // the SetUp after it is closed by the next pass or by the framework, so the calls stay
        // paired.
        menutest::MenuTest::TearDown();
        menutest::MenuTest::SetUp();
        if (tutorialDone) GameDataManager::SetTutoralComplete();
        // Starting from 5 tells the two outcomes apart: the tutorial path resets the level to 0,
        // the level select leaves 5 alone.
        CommonData::current_level = 5;
        StartSceneMenu* menu = MakeMenu();
        Frames(1);
        const std::string before = ActiveScene();
        menu->StartPlay();
        Frames(15);  // 0.25 s: still waiting
        EXPECT_EQ(ActiveScene(), before);
        // With 15 frames being 0.25 s, 25 frames are about 0.42 s, so the scene has to change
        // between those two times.
        Frames(10);
        EXPECT_EQ(ActiveScene(), tutorialDone ? "MenuScene" : "Loading");
        EXPECT_EQ(CommonData::current_level, tutorialDone ? 5 : 0);
    }
}

TEST_F(StartSceneMenuTest, TheSettingsButtonAlternatesTheBannerStartingWithOpen) {
    StartSceneMenu* menu = MakeMenu();
    Frames(1);
    // An even number of presses ends on the closing value 2, which is why BannerOpen is false
    // afterwards.
    for (int expected : {1, 2, 1, 2}) {
        menu->SetBtnClick();
        EXPECT_EQ(banner->GetInteger("SetPar"), expected);
    }
    EXPECT_FALSE(menu->BannerOpen);
}

TEST_F(StartSceneMenuTest, TheBackKeyQuits) {
    MakeMenu();
    Frames(1);
    EXPECT_TRUE(Events("quit").empty());
    InputSystem::Get().PressBack();
    Frames(1);
    EXPECT_EQ(Events("quit").size(), 1u);
}

TEST_F(StartSceneMenuTest, ShareNamesTheHighestUnlockedLevel) {
    CommonData::apdroidAppUrl = "market://details?id=com.example.holdout";
    // The stored level goes into the text unchanged: 4 gives "4 Stage".
    GameDataManager::SetLevel(4);
    StartSceneMenu* menu = MakeMenu();
    Frames(1);
    menu->ShareButton();
    ASSERT_EQ(shares->shared.size(), 1u);
    EXPECT_EQ(shares->shared[0].subject, "Share to Friends");
    EXPECT_EQ(shares->shared[0].text,
              "I found a Cool  Game,the link is market://details?id=com.example.holdout, I was on "
              "4 Stage. Wish play with you.Come join me!");
    EXPECT_EQ(shares->shared[0].chooserTitle, "Share via...");
    EXPECT_EQ(Clicks(), 1);
}

}  // namespace

/*
 * Keeps the title screen in step with the stored music and sound switches, where 0 means on and
 * any other value means off. Start copies the stored state to the markers and the music source;
 * after that the button handlers read the store, write the new value and adjust marker and audio
 * themselves. StartPlay hands over to a coroutine that changes the scene after a short delay, and
 * the tutorial flag decides which scene that is.
 */
#include "menus/StartSceneMenu.h"

#include "core/CommonData.h"
#include "core/GameDataManager.h"
#include "platform/anim/Animator.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Services.h"

namespace game {

namespace {

// Switches a marker only when it differs, as the scene's markers expect.
void ShowIf(const engine::Ref<engine::GameObject>& marker, bool shown) {
    if (marker && marker->activeSelf() != shown) marker->SetActive(shown);
}

}  // namespace

void StartSceneMenu::Start() {
    engine::Services::SetSleepTimeout(engine::Services::kNeverSleep);
    BannerOpen = false;
    const int m = GameDataManager::GetMusic();
    const int s = GameDataManager::GetSound();
    if (m != 0) {
        ShowIf(MusicSprite, true);
        // Pausing instead of stopping keeps the playback position, so MusicBtnClick can resume the
        // track with UnPause.
        if (AudioMusic && AudioMusic->isPlaying()) AudioMusic->Pause();
    } else {
        ShowIf(MusicSprite, false);
    }
    ShowIf(SoundSprite, s != 0);
}

void StartSceneMenu::Update() {
    if (engine::Services::BackKeyPressed()) engine::Services::Quit();
}

void StartSceneMenu::StartPlay() {
    ClickButtonSound();
    StartCoroutine(EnterMenuScene());
}

// Runs as a coroutine, so StartPlay returns at once and the title screen stays live for the 0.3 s
// until the load.
engine::Routine StartSceneMenu::EnterMenuScene() {
    co_await engine::WaitForSeconds(kEnterDelay);
    if (GameDataManager::TutoralComplete() != 0) {
        engine::SceneManager::LoadScene("MenuScene");
    } else {
        // Level 0 is the tutorial. The number is set before the load so that it is in place when
        // the next scene starts.
        CommonData::current_level = 0;
        engine::SceneManager::LoadScene("Loading");
    }
}

void StartSceneMenu::SetBtnClick() {
    ClickButtonSound();
    // BannerOpen is this handler's own record of the banner and flips even when no animator is
    // set. From closed, the first click sends 1 and the second sends 2.
    if (BannerOpen) {
        BannerOpen = false;
        if (BannerAnimator) BannerAnimator->SetInteger("SetPar", 2);
    } else {
        BannerOpen = true;
        if (BannerAnimator) BannerAnimator->SetInteger("SetPar", 1);
    }
}

void StartSceneMenu::MusicBtnClick() {
    // The stored value is still the old one here: nonzero means music was off, so this branch
    // switches it on.
    if (GameDataManager::GetMusic() != 0) {
        ShowIf(MusicSprite, false);
        GameDataManager::SetMusic(0);
        if (AudioMusic) AudioMusic->UnPause();
    } else {
        ShowIf(MusicSprite, true);
        GameDataManager::SetMusic(1);
        if (AudioMusic && AudioMusic->isPlaying()) AudioMusic->Pause();
    }
    // Depends on the sound switch, not on the music switch just changed.
    ClickButtonSound();
}

void StartSceneMenu::SoundBtnClick() {
    if (GameDataManager::GetSound() != 0) {
        ShowIf(SoundSprite, false);
        GameDataManager::SetSound(0);
    } else {
        ShowIf(SoundSprite, true);
        GameDataManager::SetSound(1);
    }
    // Judged on the new setting: heard only when sound was just switched on.
    ClickButtonSound();
}

void StartSceneMenu::ClickButtonSound() {
    if (GameDataManager::GetSound() == 0 && AudioSet) AudioSet->Play();
}

std::string StartSceneMenu::ShareText() {
    return "I found a Cool  Game,the link is " + CommonData::apdroidAppUrl + ", I was on " +
           std::to_string(GameDataManager::GetLevel()) + " Stage. Wish play with you.Come join me!";
}

void StartSceneMenu::ShareButton() {
    ClickButtonSound();
    engine::Services::Share("Share to Friends", ShareText(), "Share via...");
}

// The social buttons of the title screen have no action.
void StartSceneMenu::FaceBookClick() {}
void StartSceneMenu::GoogleClick() {}
void StartSceneMenu::RewardClick() {}

// BannerOpen is not registered: it is run-time state that Start resets on each visit.
HOLDOUT_COMPONENT(StartSceneMenu) {
    t.base<engine::Behaviour>();
    t.field("MusicSprite", &StartSceneMenu::MusicSprite);
    t.field("SoundSprite", &StartSceneMenu::SoundSprite);
    t.field("AudioSet", &StartSceneMenu::AudioSet);
    t.field("AudioMusic", &StartSceneMenu::AudioMusic);
    t.field("BannerAnimator", &StartSceneMenu::BannerAnimator);
    t.method("StartPlay", &StartSceneMenu::StartPlay);
    t.method("SetBtnClick", &StartSceneMenu::SetBtnClick);
    t.method("MusicBtnClick", &StartSceneMenu::MusicBtnClick);
    t.method("SoundBtnClick", &StartSceneMenu::SoundBtnClick);
    t.method("ShareButton", &StartSceneMenu::ShareButton);
    t.method("FaceBookClick", &StartSceneMenu::FaceBookClick);
    t.method("GoogleClick", &StartSceneMenu::GoogleClick);
    t.method("RewardClick", &StartSceneMenu::RewardClick);
    t.method("ClickButtonSound", &StartSceneMenu::ClickButtonSound);
}

}  // namespace game

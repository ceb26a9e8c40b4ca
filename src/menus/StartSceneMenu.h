#pragma once
// The title screen "StartScene": keeps the screen awake, follows the stored
// music and sound switches on its settings banner, shares the app's link,
// quits on the back key, and starts play: the level select once the
// tutorial is complete, else the tutorial level through "Loading".
//
// Lifetime: one visit of the start scene.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
class AudioSource;
class Animator;
}  // namespace engine

namespace game {

class StartSceneMenu : public engine::Behaviour {
  public:
    // Set in the scene.
    engine::Ref<engine::GameObject> MusicSprite;  // shown while music is off
    engine::Ref<engine::GameObject> SoundSprite;  // shown while sound effects are off
    engine::Ref<engine::AudioSource> AudioSet;    // the button click
    // The title music; it starts by itself, this only pauses and unpauses it.
    engine::Ref<engine::AudioSource> AudioMusic;
    // The settings banner; integer parameter "SetPar": 1 opens, 2 closes.
    engine::Ref<engine::Animator> BannerAnimator;
    bool BannerOpen = false;

    // Seconds between the play button and the scene change.
    static constexpr float kEnterDelay = 0.3f;

    // Bound to controls in the scene.
    void StartPlay();
    void SetBtnClick();
    void MusicBtnClick();
    void SoundBtnClick();
    void ShareButton();
    void FaceBookClick();
    void GoogleClick();
    void RewardClick();

    void Start() override;
    // The back key quits.
    void Update() override;

    void ClickButtonSound();
    engine::Routine EnterMenuScene();

    static std::string ShareText();
};

}  // namespace game

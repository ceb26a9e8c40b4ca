#pragma once
// Plays audio clips on its object. Sound follows the run's clock (it goes on
// while the time scale is 0) and is made by the engine's audio backend.
//
//  - Play() starts `clip` from the start (or from `time` if that was set
//    while stopped), replacing what the source played; it is traced. No clip:
//    silent, nothing traced. A source that is off or on an inactive object
//    does not play (logged once).
//  - Pause() holds every voice of the source where it is; UnPause() goes on
//    from there (not traced: nothing new starts); UnPause of a source that
//    is not paused does nothing.
//  - Stop() ends every voice; isPlaying() is then false.
//  - isPlaying(): some voice of the source sounds (a paused one does not).
//    A clip that does not loop stops by itself once its length has passed;
//    one whose length is unknown plays until stopped.
//  - PlayOneShot(c) plays `c` once over whatever plays, without touching
//    `clip`; traced; ended by Stop and held by Pause like the rest.
//  - playOnAwake: Play() each time the source is enabled on an active object.
//    Disabling (or deactivating) stops everything.
// Changes to `loop`, `volume` and `mute` reach playing voices at the next frame.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
  public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;
    float volume = 1;  // 0..1
    bool mute = false;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

    // Seconds into the main clip; while stopped, where the next Play starts.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // Called by the audio system each frame while voices remain; false once
    // none does.
    bool Sync();

  private:
    float EffectiveVolume(float scale = 1) const;
    bool CanPlay();
    AudioSystem& System();
    void Track();

    AudioVoice main_;
    std::vector<std::pair<AudioVoice, float>> oneShots_;  // with their volume scale
    float startTime_ = 0;
    bool paused_ = false;
    bool tracked_ = false;  // in the audio system's sounding list
};

}  // namespace engine

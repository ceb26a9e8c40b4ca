#pragma once
// The engine's audio service: owns the output backend (a NullAudioBackend
// until the program installs another) and the listener's volume, starts
// voices for audio sources and traces each clip that starts playing. The
// trace is written here, at the seam, so every backend traces alike:
//   {"ev": "audio", "clip": <the clip's resource path>, "object": <path>}
// Once a frame (FrameBegin hook, before the game's code) it advances the
// backend with the unscaled frame time and lets each sounding source pick
// up changes to its loop, volume and mute fields and forget ended voices.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace engine {

class AudioSource;

// A voice of the backend that was current when it started: a voice from a
// backend that has since been replaced reads as stopped.
struct AudioVoice {
    VoiceId id = 0;
    std::uint32_t backend = 0;
    explicit operator bool() const { return id != 0; }
};

class AudioSystem : public Subsystem {
  public:
    static constexpr int kFrameBeginOrder = 500;

    AudioSystem();
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    // Replaces the backend; the old one's voices end with it. Meant for
    // program start-up, before anything plays.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    // Starts `clip` (not null) for `source` and traces it.
    AudioVoice Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                     const VoiceParams& params);
    VoiceState State(AudioVoice voice) const;
    void Stop(AudioVoice voice);
    void SetPaused(AudioVoice voice, bool paused);
    void SetLoop(AudioVoice voice, bool loop);
    void SetVolume(AudioVoice voice, float volume);
    float Position(AudioVoice voice) const;
    void Seek(AudioVoice voice, float seconds);

    // Puts a source that has started a voice on the per-frame list (once).
    void Track(AudioSource& source);

    // Master volume, 0..1, applied to every source's volume.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

  private:
    bool Current(AudioVoice voice) const { return voice.id != 0 && voice.backend == generation_; }
    void FrameBegin();

    std::unique_ptr<AudioBackend> backend_;
    std::uint32_t generation_ = 1;
    int hook_ = 0;
    float listenerVolume_ = 1;
    std::vector<Ref<AudioSource>> sounding_;
};

}  // namespace engine

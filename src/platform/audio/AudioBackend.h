#pragma once
// The seam between audio sources and what makes sound. A backend plays
// voices: one clip each, started, paused, stopped, looped, at a volume. It
// owns the voices' state (whether a voice still sounds, where it is), so
// that a source asks it rather than keeping a second clock. The null backend
// (the default) keeps that state headless; the desktop backend plays the
// voices through the sound device.
//
// Main thread only. Voice ids are the backend's own; 0 is never a voice.
// A voice that has ended (a non-looping clip reached its end, or it was
// stopped) reads Stopped for ever after; so does any id the backend does not
// know.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

using VoiceId = std::uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceParams {
    bool loop = false;
    float volume = 1;     // 0..1, mute and the listener's volume already applied
    float startTime = 0;  // seconds into the clip
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Starts `clip` (never null); 0 when it cannot be played, which is
    // silence and not an error.
    virtual VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip (0 for a stopped voice).
    virtual float Position(VoiceId voice) const = 0;
    virtual void Seek(VoiceId voice, float seconds) = 0;

    // Once a frame, before the frame's game code, with the frame's unscaled
    // seconds: sound follows the run's clock, not the game's time scale.
    virtual void Update(float unscaledDelta) = 0;
};

}  // namespace engine

#pragma once
// The headless backend: no sound, but every voice's state as a device would
// have it. A voice's position advances with the run's unscaled clock; a
// non-looping voice of known length ends once its length has passed; a
// looping one wraps; a clip of unknown length plays until it is stopped.
// Tests read the voices back through Find.
#include <map>
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
  public:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        bool paused = false;
        float volume = 1;
        double position = 0;  // seconds into the clip
    };

    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    VoiceState State(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void Seek(VoiceId voice, float seconds) override;
    void Update(float unscaledDelta) override;

    // The live voice, or nullptr once it has ended.
    const Voice* Find(VoiceId voice) const;
    std::size_t voiceCount() const { return voices_.size(); }

  private:
    Voice* Get(VoiceId voice);
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace engine

#pragma once
// The headless backend: no sound, but every voice's state as a device would
// have it. A voice's position advances with the run's unscaled clock; a
// non-looping voice of known length ends once its length has passed; a
// looping one wraps; a clip of unknown length plays until it is stopped.
// Tests read the voices back through Find.
#include <memory>
#include <vector>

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

    // The live voice, or nullptr once it has ended. Stays put until more
    // voices sound at once than ever before.
    const Voice* Find(VoiceId voice) const;
    std::size_t voiceCount() const { return live_; }

  private:
    // Sounds start every few frames in a fight: ended voices leave their slot
    // for the next one instead of going back to the heap.
    struct Slot {
        VoiceId id = 0;  // 0: free
        Voice voice;
    };
    Voice* Get(VoiceId voice);
    void Free(Slot& slot);
    std::vector<Slot> slots_;
    std::size_t live_ = 0;
    VoiceId next_ = 1;
};

}  // namespace engine

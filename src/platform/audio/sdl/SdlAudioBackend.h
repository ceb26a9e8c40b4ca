#pragma once
// The sound device, through SDL2_mixer. Music plays on a channel of its
// own, effects on the others:
//
//  - A clip under the music folder ("BackGroundAudio/...") is music: it
//    takes the music channel, and a new piece of music ends the one before.
//  - Other clips take a free effect channel; with none free, the oldest
//    effect that does not loop gives its channel up (it reads Stopped).
//
// Clips are decoded on first use from their file (WAV or OGG) into the
// device's format and kept for the backend's life; a clip without a file,
// or one that cannot be decoded, starts no voice (silence, logged once).
//
// Each channel's samples come from the voice's own play head, so a voice
// can be paused, looped, unlooped and moved while it plays, and its
// position is where the device has got to. The head is shared with the
// audio thread under a lock; no SDL_mixer call is made while it is held.
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
  public:
    static constexpr int kChannels = 32;
    static constexpr int kMusicChannel = 0;
    static constexpr const char* kMusicFolder = "BackGroundAudio/";

    // The default sound device, or nullptr (logged) when there is none or
    // another backend holds it: the game then runs silent.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    VoiceId Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    VoiceState State(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void Seek(VoiceId voice, float seconds) override;
    void Update(float unscaledDelta) override;

    // The device's frames per second and channels.
    int sampleRate() const { return rate_; }
    int deviceChannels() const { return frameBytes_ / 2; }
    // The mixer channel a live voice plays on, or -1.
    int ChannelOf(VoiceId voice) const;
    // Clips decoded so far (failures included).
    std::size_t decodedCount() const { return decoded_.size(); }

  private:
    struct Slot {
        VoiceId id = 0;
        const Uint8* samples = nullptr;
        std::uint64_t frames = 0;
        std::uint64_t head = 0;  // the next frame to play
        bool loop = false, paused = false, ended = false;
        std::uint64_t started = 0;  // start order, for giving channels up
    };

    SdlAudioBackend(int rate, int frameBytes);
    Mix_Chunk* Decode(const AudioClip& clip);
    int FindSlot(VoiceId voice) const;  // under the lock
    int ChannelFor(bool music);         // takes the lock itself
    static void Fill(int channel, void* stream, int len, void* self);

    int rate_;
    int frameBytes_;
    std::vector<Uint8> silence_;
    Mix_Chunk* carrier_ = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> decoded_;
    mutable std::mutex mutex_;
    std::array<Slot, kChannels> slots_{};
    VoiceId next_ = 1;
    std::uint64_t startCount_ = 0;
};

}  // namespace engine

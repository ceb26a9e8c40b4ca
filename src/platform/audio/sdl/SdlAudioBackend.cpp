/*
 * Plays clips through SDL_mixer by looping a silent chunk on a channel while the Fill effect
 * overwrites it with the voice's own samples. The calling thread decodes clips, assigns channels
 * and edits the slots, which are indexed by mixer channel; the audio thread reads a slot and moves
 * its head in Fill, both under mutex_. A voice that runs out there is only marked ended, and
 * Update or a new voice needing the channel clears its slot. Open comes first, since it settles
 * the sample format and rate that the rest counts in.
 */
#include "platform/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// SDL_mixer keeps one device for the process: a second backend would share
// its channels and effects.
std::atomic<bool> gDeviceTaken{false};

// Only the rate asked for: the device may pick another, so times are converted with rate_.
constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;

int MixerVolume(float volume) {
    // Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64; values outside are clamped.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    // exchange claims the device in one step, so of two callers just one goes on. The failures
    // below hand the claim back so that a later Open can try again.
    if (gDeviceTaken.exchange(true)) {
        Log::Warn("sound: the device is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("sound: no audio device (", SDL_GetError(), "); the game runs silent");
        gDeviceTaken = false;
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warn("sound: OGG files cannot be decoded (", Mix_GetError(), ")");
    // The samples are always 16-bit: the play heads copy them as they are.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        Log::Info("sound: cannot open the audio device (", Mix_GetError(),
                  "); the game runs silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gDeviceTaken = false;
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kChannels);
    // Nothing that picks a free channel by itself may take the music's.
    Mix_ReserveChannels(kMusicChannel + 1);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(rate, 2 * channels));
}

SdlAudioBackend::SdlAudioBackend(int rate, int frameBytes)
    : rate_(rate),
      frameBytes_(frameBytes),
      silence_(static_cast<std::size_t>(frameBytes) * kBufferFrames, 0) {
    // Every channel plays this silence for ever; its effect writes the
    // voice's samples over it (see Fill).
    carrier_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    // The audio thread is gone: the samples may go.
    for (auto& [file, chunk] : decoded_)
        if (chunk) Mix_FreeChunk(chunk);
    if (carrier_) Mix_FreeChunk(carrier_);
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDeviceTaken = false;
}

Mix_Chunk* SdlAudioBackend::Decode(const AudioClip& clip) {
    const std::string key = clip.file.string();
    if (auto it = decoded_.find(key); it != decoded_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (key.empty()) {
        Log::Warn("sound '", clip.path, "' has no file to play");
    } else {
        // The file is closed here: the mixer leaks it when it cannot decode it.
        if (SDL_RWops* file = SDL_RWFromFile(key.c_str(), "rb")) {
            chunk = Mix_LoadWAV_RW(file, 0);
            SDL_RWclose(file);
        }
        if (!chunk) Log::Warn("sound '", clip.path, "' cannot be decoded: ", Mix_GetError());
    }
    // A failure is stored as null too, so the same file is not tried again at each start.
    decoded_.emplace(key, chunk);
    return chunk;
}

int SdlAudioBackend::FindSlot(VoiceId voice) const {
    // 0 marks a free slot and must not match one. A voice that has ended is still found until its
    // slot is cleared, hence the callers' own checks of ended.
    if (voice == 0) return -1;
    for (int i = 0; i < kChannels; ++i)
        if (slots_[i].id == voice) return i;
    return -1;
}

// Empties a slot and returns its channel, or -1 when each effect channel holds a looping voice.
// Clearing the slot is what ends the previous voice: its id is no longer found, and Fill writes
// silence until Start fills the slot in.
int SdlAudioBackend::ChannelFor(bool music) {
    std::lock_guard lock(mutex_);
    if (music) {
        slots_[kMusicChannel] = {};
        return kMusicChannel;
    }
    for (int i = kMusicChannel + 1; i < kChannels; ++i) {
        if (slots_[i].id == 0 || slots_[i].ended) {
            slots_[i] = {};
            return i;
        }
    }
    // With starts 7 (looping), 9 and 12, for example, the voice started as 9 gives way.
    int oldest = -1;
    for (int i = kMusicChannel + 1; i < kChannels; ++i)
        if (!slots_[i].loop && (oldest < 0 || slots_[i].started < slots_[oldest].started))
            oldest = i;
    if (oldest >= 0) slots_[oldest] = {};
    return oldest;
}

VoiceId SdlAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) {
    Mix_Chunk* pcm = Decode(*clip);
    // Less than one frame of sound is refused, which keeps frames at 1 or more for the remainders
    // taken by it and for the copying loop in Fill.
    if (!pcm || pcm->alen < static_cast<Uint32>(frameBytes_)) return 0;
    const int channel = ChannelFor(clip->path.starts_with(kMusicFolder));
    if (channel < 0) return 0;
    const std::uint64_t frames = pcm->alen / static_cast<Uint32>(frameBytes_);
    const double start = std::isfinite(params.startTime) ? std::max(0.0f, params.startTime) : 0.0;
    std::uint64_t head = static_cast<std::uint64_t>(start * rate_);
    // Past the end, a loop wraps and a one-shot is marked ended at once. At 44100 Hz, 5 s into a 2
    // s loop is frame 220500 % 88200 = 44100, or 1 s in.
    if (params.loop) head %= frames;
    VoiceId id = 0;
    {
        std::lock_guard lock(mutex_);
        id = next_++;
        Slot& s = slots_[channel];
        s = {id,          pcm->abuf, frames,         std::min(head, frames),
             params.loop, false,     head >= frames, ++startCount_};
    }
    Mix_Volume(channel, MixerVolume(params.volume));
    // The -1 repeats the silent carrier without end, so it is the slot that decides when the voice
    // is over.
    if (Mix_PlayChannel(channel, carrier_, -1) < 0) {
        Log::Warn("sound '", clip->path, "' cannot start: ", Mix_GetError());
        std::lock_guard lock(mutex_);
        slots_[channel] = {};
        return 0;
    }
    // Starting a channel clears its effects: the head is attached after.
    Mix_RegisterEffect(channel, &SdlAudioBackend::Fill, nullptr, this);
    return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    int channel = -1;
    {
        std::lock_guard lock(mutex_);
        channel = FindSlot(voice);
        if (channel < 0) return;
        slots_[channel] = {};
    }
    // Called after the lock is released: the mixer holds its own lock while it runs Fill, which
    // waits for mutex_, so calling it with mutex_ held could deadlock.
    Mix_HaltChannel(channel);
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (int c = FindSlot(voice); c >= 0) slots_[c].paused = paused;
}

void SdlAudioBackend::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    // An ended voice is not revived, as its channel is already up for reuse.
    if (int c = FindSlot(voice); c >= 0 && !slots_[c].ended) slots_[c].loop = loop;
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    int channel = -1;
    {
        std::lock_guard lock(mutex_);
        channel = FindSlot(voice);
    }
    // Channels change hands on this thread only, so it is still the voice's.
    if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

VoiceState SdlAudioBackend::State(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const int c = FindSlot(voice);
    if (c < 0 || slots_[c].ended) return VoiceState::Stopped;
    return slots_[c].paused ? VoiceState::Paused : VoiceState::Playing;
}

float SdlAudioBackend::Position(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const int c = FindSlot(voice);
    if (c < 0 || slots_[c].ended) return 0;
    const Slot& s = slots_[c];
    // A loop whose last block stopped exactly at the end rests with head equal to frames; the
    // remainder reports that as 0.
    return static_cast<float>(static_cast<double>(s.head % s.frames) / rate_);
}

void SdlAudioBackend::Seek(VoiceId voice, float seconds) {
    std::lock_guard lock(mutex_);
    const int c = FindSlot(voice);
    if (c < 0 || slots_[c].ended) return;
    Slot& s = slots_[c];
    const double at = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    std::uint64_t head = static_cast<std::uint64_t>(at * rate_);
    if (s.loop) head %= s.frames;
    s.head = std::min(head, s.frames);
    if (head >= s.frames) s.ended = true;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const int c = FindSlot(voice);
    return c >= 0 && !slots_[c].ended ? c : -1;
}

void SdlAudioBackend::Update(float) {
    // Voices that ran out on the audio thread give their channels back.
    int ended[kChannels];
    int count = 0;
    {
        std::lock_guard lock(mutex_);
        for (int i = 0; i < kChannels; ++i) {
            if (slots_[i].id != 0 && slots_[i].ended) {
                slots_[i] = {};
                ended[count++] = i;
            }
        }
    }
    for (int i = 0; i < count; ++i) Mix_HaltChannel(ended[i]);
}

// Runs on the audio thread for each block of a channel. A loop of 44100 frames at head 44000,
// asked for 1024, copies 100, restarts and copies 924; a one-shot copies 100, is marked ended and
// leaves 924 to the silence below.
void SdlAudioBackend::Fill(int channel, void* stream, int len, void* self) {
    auto& b = *static_cast<SdlAudioBackend*>(self);
    auto* out = static_cast<Uint8*>(stream);
    const std::size_t frameBytes = static_cast<std::size_t>(b.frameBytes_);
    const std::size_t bytes = static_cast<std::size_t>(std::max(0, len));
    const std::uint64_t want = bytes / frameBytes;
    std::uint64_t done = 0;
    if (channel >= 0 && channel < kChannels) {
        std::lock_guard lock(b.mutex_);
        Slot& s = b.slots_[static_cast<std::size_t>(channel)];
        if (s.id != 0 && !s.paused && !s.ended) {
            while (done < want) {
                if (s.head >= s.frames) {
                    if (!s.loop) break;
                    s.head = 0;
                }
                const std::uint64_t n = std::min(want - done, s.frames - s.head);
                std::memcpy(out + done * frameBytes, s.samples + s.head * frameBytes,
                            static_cast<std::size_t>(n) * frameBytes);
                done += n;
                s.head += n;
            }
            // Checked after copying so that a clip ending exactly with the block is over now, not
            // one block later.
            if (!s.loop && s.head >= s.frames) s.ended = true;
        }
    }
    // Also covers free, paused and ended slots, where done is still 0, and any bytes short of a
    // whole frame.
    std::memset(out + done * frameBytes, 0, bytes - static_cast<std::size_t>(done) * frameBytes);
}

}  // namespace engine

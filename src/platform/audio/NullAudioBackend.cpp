/*
 * Simulates playback by counting time, with no device. Start puts a voice in a free slot under a
 * fresh id, Update moves it forward and frees it at its end, and the other calls look it up by
 * that id. An id that is no longer in a slot reads as stopped at position 0, and changes to it do
 * nothing.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace engine {

VoiceId NullAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) {
    const VoiceId id = next_++;
    auto slot = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.id; });
    if (slot == slots_.end()) slot = slots_.emplace(slots_.end());
    slot->id = id;
    // Replacing the whole voice clears what the slot's last user left, such as its pause and
    // position; a negative start time becomes 0.
    slot->voice = Voice{clip, params.loop, false, params.volume, std::max(0.0f, params.startTime)};
    ++live_;
    return id;
}

NullAudioBackend::Voice* NullAudioBackend::Get(VoiceId voice) {
    return const_cast<Voice*>(Find(voice));
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    // Free slots carry id 0, so a search for 0 would find one of them.
    if (!voice) return nullptr;
    for (const Slot& s : slots_)
        if (s.id == voice) return &s.voice;
    return nullptr;
}

void NullAudioBackend::Free(Slot& slot) {
    slot.id = 0;
    slot.voice.clip.reset();  // the clip may be unloaded meanwhile
    --live_;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (!voice) return;
    for (Slot& s : slots_)
        if (s.id == voice) return Free(s);
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (Voice* v = Get(voice)) v->paused = paused;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Get(voice)) v->loop = loop;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Get(voice)) v->volume = volume;
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return VoiceState::Stopped;
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

float NullAudioBackend::Position(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? static_cast<float>(v->position) : 0.0f;
}

void NullAudioBackend::Seek(VoiceId voice, float seconds) {
    if (Voice* v = Get(voice)) v->position = std::max(0.0f, seconds);
}

void NullAudioBackend::Update(float unscaledDelta) {
    for (Slot& s : slots_) {
        if (!s.id) continue;
        Voice& v = s.voice;
        if (!v.paused) v.position += unscaledDelta;
        const bool bounded = v.clip->lengthKnown;
        const double length = v.clip->length;
        if (bounded && v.position >= length) {
            // A zero length cannot wrap, as fmod by 0 gives NaN, so even a looping voice ends.
            if (!v.loop || length <= 0) {
                Free(s);
                continue;
            }
            // Keeps the overshoot: in a 2 s clip, 1.9 + 0.25 = 2.15 wraps to 0.15.
            v.position = std::fmod(v.position, length);
        }
    }
}

}  // namespace engine

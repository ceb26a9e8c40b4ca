#include "platform/audio/NullAudioBackend.h"

#include <cmath>

#include "platform/audio/AudioClip.h"

namespace engine {

VoiceId NullAudioBackend::Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) {
    const VoiceId id = next_++;
    voices_[id] = Voice{clip, params.loop, false, params.volume, std::max(0.0f, params.startTime)};
    return id;
}

NullAudioBackend::Voice* NullAudioBackend::Get(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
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
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused) v.position += unscaledDelta;
        const bool bounded = v.clip->lengthKnown;
        const double length = v.clip->length;
        if (bounded && v.position >= length) {
            if (!v.loop || length <= 0) {
                it = voices_.erase(it);
                continue;
            }
            v.position = std::fmod(v.position, length);
        }
        ++it;
    }
}

}  // namespace engine

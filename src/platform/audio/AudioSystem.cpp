/*
 * Passes playback calls to whichever backend is installed and stamps each voice with that
 * backend's generation. Start makes the stamp and the later calls check it through Current, so a
 * stale voice gets a default answer or no effect. Sources handed to Track are synced at the
 * beginning of each frame until they are gone or Sync returns false.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {
    hook_ =
        Engine::Get().AddHook(HookPhase::FrameBegin, kFrameBeginOrder, [this] { FrameBegin(); });
}

AudioSystem::~AudioSystem() {
    // The hook holds this object's address, so it must not outlive it; with no engine left there
    // is nothing to remove it from.
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hook_);
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // A new backend may hand out the same ids again; the raised number keeps an old voice from
    // steering a new one.
    ++generation_;
}

AudioVoice AudioSystem::Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                              const VoiceParams& params) {
    AudioVoice v{backend_->Start(clip, params), generation_};
    if (Trace::Get().enabled())
        Trace::Get().Emit("audio", {{"clip", clip->path}, {"object", source.gameObject().path()}});
    return v;
}

VoiceState AudioSystem::State(AudioVoice v) const {
    return Current(v) ? backend_->State(v.id) : VoiceState::Stopped;
}
void AudioSystem::Stop(AudioVoice v) {
    if (Current(v)) backend_->Stop(v.id);
}
void AudioSystem::SetPaused(AudioVoice v, bool paused) {
    if (Current(v)) backend_->SetPaused(v.id, paused);
}
void AudioSystem::SetLoop(AudioVoice v, bool loop) {
    if (Current(v)) backend_->SetLoop(v.id, loop);
}
void AudioSystem::SetVolume(AudioVoice v, float volume) {
    if (Current(v)) backend_->SetVolume(v.id, volume);
}
float AudioSystem::Position(AudioVoice v) const {
    return Current(v) ? backend_->Position(v.id) : 0.0f;
}
void AudioSystem::Seek(AudioVoice v, float seconds) {
    if (Current(v)) backend_->Seek(v.id, seconds);
}

void AudioSystem::Track(AudioSource& source) {
    sounding_.emplace_back(source);
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::FrameBegin() {
    backend_->Update(Time::unscaledDeltaTime());
    // Sync may not add to the list, but a source may be gone: indices and handles.
    for (std::size_t i = 0; i < sounding_.size();) {
        AudioSource* s = sounding_[i].get();
        if (s && s->Sync()) {
            ++i;
        } else {
            // The last entry fills the gap and i stays, since that entry has not been synced yet:
            // when B goes from A, B, C, index 1 is now C.
            sounding_[i] = sounding_.back();
            sounding_.pop_back();
        }
    }
}

}  // namespace engine

/*
 * Drives one main voice and a list of one-shot voices through the engine's audio system. Starting
 * a voice also puts the source on the system's tracked list; Sync then passes on loop and volume
 * changes, forgets ended voices and reports when none remain. Queries and changes to existing
 * voices go through FindSystem and accept that there is no system yet, while starting a voice goes
 * through System.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <unordered_set>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
// Without a system nothing has ever played, so there is nothing to change.
AudioSystem* FindSystem() {
    return Engine::Get().FindSubsystem<AudioSystem>();
}
}  // namespace

AudioSystem& AudioSource::System() {
    return Engine::Get().Subsystem<AudioSystem>();
}

void AudioSource::Track() {
    // Only Sync clears this flag. After Stop the source therefore stays listed until the next
    // Sync, and a Play in between does not list it twice.
    if (tracked_) return;
    System().Track(*this);
    tracked_ = true;
}

float AudioSource::EffectiveVolume(float scale) const {
    if (mute) return 0;
    const AudioSystem* sys = FindSystem();
    // The clamp comes before the listener's volume: volume 0.8 with scale 2 gives 1, and a
    // listener at 0.5 makes that 0.5.
    return std::clamp(volume * scale, 0.0f, 1.0f) * (sys ? sys->listenerVolume() : 1.0f);
}

bool AudioSource::CanPlay() {
    if (isActiveAndEnabled()) return true;
    // A content or script fault that would otherwise repeat on every call.
    static std::unordered_set<std::string> warned;
    // The set is shared by all sources and keyed by object path, so objects with the same path
    // warn once between them.
    const std::string path = gameObject().path();
    if (warned.insert(path).second)
        Log::Warn("AudioSource on '", path, "' cannot play while it is off or inactive");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    AudioSystem& sys = System();
    sys.Stop(main_);
    main_ = {};
    // The paused state covers the whole source, so one-shots held by an earlier Pause go on as
    // well; otherwise the new main voice would play while paused_ was still set.
    UnPause();
    const float start = startTime_;
    // The start position serves one Play: after SetTime(5) on a stopped source, the next Play
    // begins at 5 seconds and the one after it at 0. It is used up even when there is no clip.
    startTime_ = 0;
    if (!clip) return;
    main_ = sys.Start(*this, clip, VoiceParams{loop, EffectiveVolume(), start});
    Track();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay()) return;
    AudioVoice v =
        System().Start(*this, oneShot, VoiceParams{false, EffectiveVolume(volumeScale), 0});
    // A one-shot started on a paused source is held too, and goes on with the others at UnPause.
    if (paused_) System().SetPaused(v, true);
    oneShots_.emplace_back(v, volumeScale);
    Track();
}

void AudioSource::Pause() {
    AudioSystem* sys = FindSystem();
    if (paused_ || !sys) return;
    bool any = false;
    auto hold = [&](AudioVoice v) {
        if (sys->State(v) == VoiceState::Stopped) return;
        sys->SetPaused(v, true);
        any = true;
    };
    hold(main_);
    for (auto& [v, scale] : oneShots_) hold(v);
    // Stays false when nothing was sounding, so that pausing a silent source does not hold
    // one-shots started later.
    paused_ = any;
}

void AudioSource::UnPause() {
    AudioSystem* sys = FindSystem();
    if (!paused_ || !sys) return;
    paused_ = false;
    sys->SetPaused(main_, false);
    for (auto& [v, scale] : oneShots_) sys->SetPaused(v, false);
}

void AudioSource::Stop() {
    if (AudioSystem* sys = FindSystem()) {
        sys->Stop(main_);
        for (auto& [v, scale] : oneShots_) sys->Stop(v);
    }
    main_ = {};
    oneShots_.clear();
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    const AudioSystem* sys = FindSystem();
    if (!sys) return false;
    if (sys->State(main_) == VoiceState::Playing) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const auto& o) { return sys->State(o.first) == VoiceState::Playing; });
}

float AudioSource::time() const {
    const AudioSystem* sys = FindSystem();
    if (sys && sys->State(main_) != VoiceState::Stopped) return sys->Position(main_);
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    AudioSystem* sys = FindSystem();
    if (sys && sys->State(main_) != VoiceState::Stopped)
        sys->Seek(main_, std::max(0.0f, seconds));
    else
        startTime_ = std::max(0.0f, seconds);
}

bool AudioSource::Sync() {
    AudioSystem& sys = System();
    if (sys.State(main_) == VoiceState::Stopped) {
        main_ = {};
    } else {
        sys.SetLoop(main_, loop);
        sys.SetVolume(main_, EffectiveVolume());
    }
    // Ended one-shots must go before tracked_ is worked out below, or the source would stay listed
    // with nothing to play. Paused voices are not Stopped and so remain.
    std::erase_if(oneShots_,
                  [&](const auto& o) { return sys.State(o.first) == VoiceState::Stopped; });
    for (auto& [v, scale] : oneShots_) sys.SetVolume(v, EffectiveVolume(scale));
    tracked_ = main_ || !oneShots_.empty();
    // A pause must not outlive its voices, or the next one-shot would start held.
    if (!tracked_) paused_ = false;
    return tracked_;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// PlayOneShot cannot be bound with method(), which takes at most one parameter.
HOLDOUT_COMPONENT(AudioSource) {
    t.base<Behaviour>();
    t.field("clip", &AudioSource::clip);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("volume", &AudioSource::volume);
    t.field("mute", &AudioSource::mute);
    t.method("Play", &AudioSource::Play);
    t.method("Pause", &AudioSource::Pause);
    t.method("UnPause", &AudioSource::UnPause);
    t.method("Stop", &AudioSource::Stop);
    t.method("isPlaying", &AudioSource::isPlaying);
    t.method("time", &AudioSource::time);
    t.method("SetTime", &AudioSource::SetTime);
}

}  // namespace engine

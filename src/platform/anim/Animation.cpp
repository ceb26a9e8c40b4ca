/*
 * Drives one clip at a time over a small object tree. Starting a clip resolves its curve paths
 * into targets_ once; after that the animation system calls Advance every frame, which moves time_
 * on, writes the pose, sends the events passed and ends a finished Once clip. Event receivers may
 * start, stop or destroy this component in the middle of that, so generation_ and a Ref to itself
 * are checked before any member is used again.
 */
#include "platform/anim/Animation.h"

#include <cmath>
#include <unordered_set>

#include "platform/anim/AnimationSystem.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
void WarnOnce(const std::string& key, const std::string& message) {
    // Content faults (a clip name or a curve path that is not there) would
    // otherwise repeat on every play.
    static std::unordered_set<std::string> warned;
    // The set lasts for the whole run and its keys hold the object's path, so the same fault on
    // another object is still logged.
    if (warned.insert(key).second) Log::Warn(message);
}
}  // namespace

// The default clip wins over one of the same name in `clips`, and empty slots are skipped. The
// pointer aims into this component's own members, so it holds only until `clip` or `clips` is
// changed.
const std::shared_ptr<AnimationClip>* Animation::GetClip(std::string_view clipName) const {
    if (clip && clip->name == clipName) return &clip;
    for (const auto& c : clips)
        if (c && c->name == clipName) return &c;
    return nullptr;
}

bool Animation::Play() {
    if (!clip) return false;
    Begin(clip);
    return true;
}

bool Animation::Play(std::string_view clipName) {
    const auto* c = GetClip(clipName);
    if (!c) {
        WarnOnce(
            gameObject().path() + "#" + std::string(clipName),
            "Animation on '" + gameObject().path() + "': no clip '" + std::string(clipName) + "'");
        return false;
    }
    Begin(*c);
    return true;
}

// Paths are looked up here and not per frame, so a descendant added or renamed later is picked up
// only at the next start.
void Animation::Begin(const std::shared_ptr<AnimationClip>& c) {
    playing_ = c;
    time_ = 0;
    cursor_.Restart();
    ++generation_;
    targets_.clear();
    for (const ClipCurve& curve : c->curves) {
        Transform* t = curve.path.empty() ? &transform() : transform().Find(curve.path);
        if (!t)
            WarnOnce(gameObject().path() + "#" + c->name + "#" + curve.path,
                     "clip '" + c->name + "' on '" + gameObject().path() + "': no object '" +
                         curve.path + "'");
        // A missing object still gets its null slot: Sample pairs curves and targets by index, and
        // leaving one out would shift the later curves onto wrong objects.
        targets_.emplace_back(t);
    }
}

void Animation::Stop() {
    playing_.reset();
    time_ = 0;
    // Tells an Advance that is still sending events that its clip is over.
    ++generation_;
    targets_.clear();
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return playing_ && playing_->name == clipName;
}

// Maps the ever-growing time_ into the clip. With length 2 and time_ 3, Loop gives 1, PingPong
// gives 4 - 3 = 1 on its way back, and the other two modes stay at 2.
float Animation::LocalTime() const {
    const double length = playing_->length;
    if (length <= 0) return 0;
    switch (playing_->wrap) {
        case ClipWrap::Loop:
            return static_cast<float>(std::fmod(time_, length));
        case ClipWrap::PingPong: {
            const double p = std::fmod(time_, 2 * length);
            return static_cast<float>(p <= length ? p : 2 * length - p);
        }
        case ClipWrap::Once:
        case ClipWrap::ClampForever:
            break;
    }
    return static_cast<float>(std::min(time_, length));
}

void Animation::Sample(const AnimationClip& c) {
    const float t = LocalTime();
    for (std::size_t i = 0; i < c.curves.size() && i < targets_.size(); ++i)
        if (Transform* target = targets_[i].get()) c.curves[i].Apply(*target, t);
}

void Animation::FireEvents(const std::shared_ptr<AnimationClip>& c) {
    // Ping-pong passes an event on the way out only: its period is two lengths.
    const bool loops = c->wrap == ClipWrap::Loop || c->wrap == ClipWrap::PingPong;
    const double period = c->wrap == ClipWrap::PingPong ? 2.0 * c->length : c->length;
    Ref<Animation> self(this);
    const unsigned generation = generation_;
    cursor_.Advance(c->events, period, loops, time_, [&](const ClipEvent& e) {
        gameObject().SendMessage(e.method, e.arg);
        // self comes first, since the receiver may have destroyed this component and the other
        // tests read its members.
        return self && generation_ == generation && enabled() && gameObject().activeInHierarchy();
    });
}

void Animation::Advance(float deltaTime) {
    if (!playing_) return;
    std::shared_ptr<AnimationClip> c = playing_;  // an event may start another clip
    if (deltaTime > 0) time_ += deltaTime;
    // The pose goes out before the events, so receivers see the object where the clip has put it,
    // and a Once clip has written its last pose before it stops.
    Sample(*c);
    // Frozen time moves nothing on, so nothing fires or ends either.
    if (deltaTime <= 0) return;
    const unsigned generation = generation_;
    Ref<Animation> self(this);
    FireEvents(c);
    // A receiver may have restarted this very clip; without the generation test the Stop below
    // would end the new run.
    if (!self || generation_ != generation) return;
    if (c->wrap == ClipWrap::Once && time_ >= c->length) Stop();
}

void Animation::OnEnable() {
    Engine::Get().Subsystem<AnimationSystem>().Add(*this);
    if (playAutomatically) Play();
}

void Animation::OnDisable() {
    // The system may already be gone at shutdown, so it is looked up without being demanded.
    if (auto* sys = Engine::Get().FindSubsystem<AnimationSystem>()) sys->Remove(*this);
    Stop();
}

HOLDOUT_COMPONENT(Animation) {
    t.base<Behaviour>();
    t.field("clip", &Animation::clip);
    t.field("clips", &Animation::clips);
    t.field("playAutomatically", &Animation::playAutomatically);
    t.method("Play", static_cast<bool (Animation::*)()>(&Animation::Play));
    t.method("PlayClip", &Animation::PlayClip);
    t.method("Stop", &Animation::Stop);
    t.method("IsPlaying", static_cast<bool (Animation::*)() const>(&Animation::IsPlaying));
}

}  // namespace engine

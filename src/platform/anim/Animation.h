#pragma once
// Plays keyframed clips (AnimationClip) on its object's transform and its
// descendants: doors, gates, camera moves, vehicles. One clip plays at a
// time; playing another stops the first where it is. Runs in the animation
// system's pass (Update hook order 200) with scaled time: each frame the
// clip's pose is written, then the events it passed are sent to the
// components of this object (SendMessage), each once per pass.
//
// Clips are assets ("animations/GateOpen"): `clip` is the default one,
// `clips` are the others a Play(name) can pick (the default one counts too).
// A clip's name is its file's "name", else the file name.
//
// On enable, playAutomatically plays the default clip from its start; on
// disable (or deactivation) playback stops and the pose stays as it is.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {

class Transform;

class Animation : public Behaviour {
  public:
    std::shared_ptr<AnimationClip> clip;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;

    // Plays the default clip from its start; false (nothing changes) without one.
    bool Play();
    // Plays the named clip from its start; an unknown name is logged once and
    // gives false (the playing clip, if any, goes on).
    bool Play(std::string_view clipName);
    // Stops playing; the pose stays where the clip left it.
    void Stop();
    bool IsPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view clipName) const;
    // The clip by name among `clip` and `clips`, or nullptr.
    const std::shared_ptr<AnimationClip>* GetClip(std::string_view clipName) const;
    // Seconds since the playing clip started (0 when none plays).
    float time() const { return static_cast<float>(time_); }

    // One frame of the animation system; `deltaTime` is scaled seconds.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    // Registered under "PlayClip": a bound method has one name per signature.
    void PlayClip(const std::string& clipName) { Play(std::string_view(clipName)); }

  private:
    void Begin(const std::shared_ptr<AnimationClip>& c);
    float LocalTime() const;  // the clip time the pose is sampled at
    void Sample(const AnimationClip& c);
    void FireEvents(const std::shared_ptr<AnimationClip>& c);

    std::shared_ptr<AnimationClip> playing_;
    double time_ = 0;
    ClipEventCursor cursor_;
    unsigned generation_ = 0;              // bumped on every start and stop
    std::vector<Ref<Transform>> targets_;  // one per curve of the playing clip
};

}  // namespace engine

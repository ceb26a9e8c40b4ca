#pragma once
// A path tween set up in a scene: the object moves from where it is through
// `waypoints`, with the settings and callbacks the scene gives. With
// `autoPlay` it starts before the object's first frame; otherwise Play()
// starts it (game code plays a vehicle's route when its turn comes).
// Game code may also read `waypoints` alone to build its own tween.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenParams.h"

namespace engine {

class Transform;

class TweenPath : public Behaviour {
  public:
    std::vector<Vector3> waypoints;  // world points
    float duration = 1;              // seconds, unless speed > 0
    float speed = 0;                 // units per second; above 0 the duration follows the length
    Ease ease = kDefaultEase;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    TweenUpdate update = TweenUpdate::Frame;
    PathType pathType = PathType::CatmullRom;
    int resolution = 10;
    float lookAhead = 0;    // fraction of the path; 0: rotation left alone
    Ref<Transform> lookAt;  // face this object's position at the start instead
    float delay = 0;
    bool autoPlay = true;
    bool autoKill = true;
    TweenCallback onComplete;  // bound in the scene
    TweenCallback onWaypoint;  // called with the index of the point reached (0: the start)

    void Start() override;

    // Starts the tween if it has not been made yet, else resumes it.
    void Play();
    void Pause();
    // Kills the tween, first completing it when asked.
    void Kill(bool complete);
    // A new tween from where the object is now.
    void Restart();
    bool IsPlaying() const { return tween_.IsPlaying(); }

    const Tween& tween() const { return tween_; }

  private:
    void Make();
    Tween tween_;
    bool made_ = false;
};

}  // namespace engine

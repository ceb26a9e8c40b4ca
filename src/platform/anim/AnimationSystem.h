#pragma once
// Advances every switched-on Animator and Animation on an active object
// once a frame, from the engine's Update hook at order 200 (after the
// behaviours' Update and the frame tweens), with scaled time. Components
// join in OnEnable and leave in OnDisable, so the lists only ever hold live,
// active components; one that joins during the pass waits for the next frame.
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class Animator;
class Animation;

class AnimationSystem : public Subsystem {
  public:
    static constexpr int kUpdateOrder = 200;

    AnimationSystem();
    ~AnimationSystem() override;

    void Add(Animator& a) { animators_.push_back(&a); }
    void Add(Animation& a) { animations_.push_back(&a); }
    void Remove(Animator& a);
    void Remove(Animation& a);

    // One pass over both lists, `deltaTime` scaled seconds.
    void Update(float deltaTime);

  private:
    int hook_ = 0;
    bool updating_ = false;
    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
};

}  // namespace engine

#pragma once
// A plain follower: eases its own object after `target` every frame, at the
// offset it had before its first frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace game {

class CameraFollowMove : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> target;
    // Easing rate per second.
    float smoothing = 5;

    void Start() override;
    void Update() override;

  private:
    engine::Vector3 offset{0.0f};
};

}  // namespace game

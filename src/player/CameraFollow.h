#pragma once
// The level camera: follows the soldier every physics step and plays the
// scripted camera moves. In levels 1 to 8 the camera's parent follows, so
// that the clips can move the camera itself under it; in the tutorial the
// camera itself follows.
#include "platform/anim/Animation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace game {

class CameraFollow : public engine::Behaviour {
  public:
    // The followed object; when unset, the object tagged "Player".
    engine::Ref<engine::Transform> target;
    // Easing rate per second.
    float smoothing = 5;
    // Plays the camera clips.
    engine::Ref<engine::Animation> moveTOtarget;
    bool canFollow = true;

    void Start() override;
    void FixedUpdate() override;
    // Level 7 with GameEnd: nothing; level 7: "CameraMoveSeven"; any other
    // level: "CameraMove".
    void CameraMove(int level, bool GameEnd);
    // Level 7 with GameEnd: nothing; level 7: "CameraSevenReset"; any other
    // level: "CameraMoveReset".
    void CameraMoveReset(int level, bool GameEnd);

    // p += (goal - p) × clamp01(smoothing × dt), shared with CameraFollowMove.
    static void Ease(engine::Transform& moved, const engine::Vector3& goal, float smoothing,
                     float dt);

    engine::Transform* follower() const { return parent.get(); }
    const engine::Vector3& followOffset() const { return offset; }

  private:
    void PlayClip(const char* name);

    engine::Vector3 offset{0.0f};
    engine::Ref<engine::Transform> parent;
};

}  // namespace game

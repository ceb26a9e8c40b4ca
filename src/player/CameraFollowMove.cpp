/*
 * Eases its own object towards a target plus a fixed offset, using the easing of CameraFollow.
 */
#include "player/CameraFollowMove.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Time.h"
#include "player/CameraFollow.h"

namespace game {

void CameraFollowMove::Start() {
    // Without a target at this point the offset stays zero, and a target set later is followed
    // exactly.
    if (target) offset = transform().position() - target->position();
}

void CameraFollowMove::Update() {
    if (!target) return;
    CameraFollow::Ease(transform(), target->position() + offset, smoothing,
                       engine::Time::deltaTime());
}

HOLDOUT_COMPONENT(CameraFollowMove) {
    t.base<engine::Behaviour>();
    t.field("target", &CameraFollowMove::target);
    t.field("smoothing", &CameraFollowMove::smoothing);
}

}  // namespace game

/*
 * Validates the capsule's axis, describes its dimensions to physics before the object's scale, and
 * registers its properties and setters by name.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void CapsuleCollider::SetDirection(int axis) {
    if (axis < kXAxis || axis > kZAxis) {
        Log::Warn("capsule collider on '", gameObject().name, "': direction ", axis,
                  " is not 0, 1 or 2");
        // A refused axis keeps the old one and skips Edited, so physics has no reason to look for
        // changed shapes.
        return;
    }
    direction_ = axis;
    Edited();
}

ShapeDesc CapsuleCollider::shape() const {
    // The box size keeps its default, so capsules with equal radius, height and axis compare
    // equal.
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius_;
    d.height = height_;
    d.axis = direction_;
    return d;
}

HOLDOUT_COMPONENT(CapsuleCollider) {
    t.base<Collider>();
    t.property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius);
    t.property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight);
    t.property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
    t.method("SetRadius", &CapsuleCollider::SetRadius);
    t.method("SetHeight", &CapsuleCollider::SetHeight);
    t.method("SetDirection", &CapsuleCollider::SetDirection);
}

}  // namespace engine

/*
 * Describes the sphere to the physics code as a shape kind and an unscaled radius, and registers
 * the radius with its clamping setter.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/assets/TypeRegistry.h"

namespace engine {

ShapeDesc SphereCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius_;
    return d;
}

HOLDOUT_COMPONENT(SphereCollider) {
    t.base<Collider>();
    t.property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    t.method("SetRadius", &SphereCollider::SetRadius);
}

}  // namespace engine

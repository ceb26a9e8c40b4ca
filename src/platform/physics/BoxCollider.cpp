/*
 * Describes the box by its unscaled full size; BulletScene::BuildShape scales and halves it.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/assets/TypeRegistry.h"

namespace engine {

ShapeDesc BoxCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size_;
    return d;
}

HOLDOUT_COMPONENT(BoxCollider) {
    t.base<Collider>();
    // Writes go through SetSize, so negative components lose their sign.
    t.property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

}  // namespace engine

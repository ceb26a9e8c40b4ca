#pragma once
// A sphere collider. A scaled object scales the radius by its largest axis.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    // Negative values are taken as 0.
    void SetRadius(float r) {
        radius_ = r > 0.0f ? r : 0.0f;
        Edited();
    }

    ShapeDesc shape() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine

#pragma once
// A box collider: `size` is the full size along the object's local axes.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    const Vector3& size() const { return size_; }
    // Components are taken as their absolute values.
    void SetSize(const Vector3& s) {
        size_ = glm::abs(s);
        Edited();
    }

    ShapeDesc shape() const override;

  private:
    Vector3 size_{1.0f};
};

}  // namespace engine

#pragma once
// A capsule collider: a cylinder with hemispherical caps along one local
// axis. `height` is measured end to end, caps included; a height below twice
// the radius makes a sphere.
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  public:
    enum Direction : int { kXAxis = 0, kYAxis = 1, kZAxis = 2 };

    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r > 0.0f ? r : 0.0f;
        Edited();
    }
    float height() const { return height_; }
    void SetHeight(float h) {
        height_ = h > 0.0f ? h : 0.0f;
        Edited();
    }
    // 0 x, 1 y (default), 2 z; other values are refused with a warning.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ShapeDesc shape() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = kYAxis;
};

}  // namespace engine

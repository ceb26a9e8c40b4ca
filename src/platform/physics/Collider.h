#pragma once
// Base of the collider shapes (BoxCollider, SphereCollider, CapsuleCollider).
//
// A collider belongs to the nearest Rigidbody on its own object or an
// ancestor: the solid colliders of one body form a single compound shape
// that moves with it. A collider with no body above it is static; moving its
// object by hand moves it. A trigger never pushes anything: it reports
// enter, stay (every step) and exit for whatever overlaps it, to its own
// object and, if different, to its body's object.
//
// Switching a collider off, deactivating its object or destroying it ends
// its contacts: the other side reports exit at the next step (or at once,
// when the collider is being destroyed). Switching it on over something
// reports enter at the next step.
//
// Shape values (centre, sizes) are in the object's local units and follow
// its scale. Changes made by hand are picked up at the next physics step or
// query.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"
#include "platform/physics/Bounds.h"

namespace engine {

class Rigidbody;
class BulletScene;
class PhysicsWorld;
struct ColliderProxy;

// A collider's shape before the object's scale.
struct ShapeDesc {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 size{1.0f};   // box: full size along x, y, z
    float radius = 0.5f;  // sphere and capsule
    float height = 2.0f;  // capsule: end to end, caps included
    int axis = 1;         // capsule: 0 x, 1 y, 2 z
    bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Behaviour {
  public:
    ~Collider() override;

    // Offset of the shape's centre from the object's pivot, in local units.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) {
        center_ = c;
        Edited();
    }

    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool trigger) {
        trigger_ = trigger;
        Edited();
    }

    // The body this collider moves with, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape (a point at the centre while the
    // collider is not in the world).
    Bounds bounds() const;

    virtual ShapeDesc shape() const = 0;

    // Switched on, on an active object: taking part in physics.
    bool isInWorld() const { return proxy_ != nullptr; }
    // How many times it has entered the world.
    std::uint32_t entryCount() const { return entries_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A copy builds its Bullet side at once and keeps it out of the world
    // until it is switched on.
    void OnCloned() override;

    // Grows with every change to any collider's fields; physics looks for
    // changed shapes only after it grows.
    static std::uint64_t editCount() { return allEdits_; }

  protected:
    // Every setter of a field the physics world reads calls this.
    void Edited() {
        ++edits_;
        ++allEdits_;
    }

  private:
    friend class PhysicsWorld;
    friend class BulletScene;
    inline static std::uint64_t allEdits_ = 0;
    std::uint32_t edits_ = 0;
    Vector3 center_{0.0f};
    bool trigger_ = false;
    ColliderProxy* proxy_ = nullptr;   // owned by the world while switched on
    ColliderProxy* parked_ = nullptr;  // kept by world `parkedIn_` while switched off
    std::uint32_t parkedIn_ = 0;
    std::uint32_t serial_ = 0;   // given by the world on first use; orders contacts
    std::uint32_t entries_ = 0;  // times it has entered the world
};

}  // namespace engine

#pragma once
// What a collision enter tells each side (Component::OnCollisionEnter).
// Everything here is valid for the call only: pointers are not kept.
#include <span>

#include "platform/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    // World position of the contact (midway between the two surfaces).
    Vector3 point{0.0f};
    // Unit normal pointing from the other collider towards this one.
    Vector3 normal{0.0f};
    // Signed gap between the surfaces; negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    // The other side of the contact: its collider, the collider's object and
    // transform, and the rigid body it belongs to (nullptr for a static one).
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
    // Velocity of this side minus the other's, world units per second. A
    // body moved by hand counts with the velocity of that move.
    Vector3 relativeVelocity{0.0f};
    // At least one point; the first is the deepest.
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

}  // namespace engine

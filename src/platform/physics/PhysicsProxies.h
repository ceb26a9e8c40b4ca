#pragma once
// Internal to the physics module: the Bullet side of colliders and bodies,
// and conversions between the engine's math types and Bullet's. Nothing
// outside src/platform/physics includes this.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/Math.h"
#include "platform/physics/Collider.h"

namespace engine {

class BulletScene;
class Rigidbody;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform MakeBtPose(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// What a btCollisionObject's user pointer refers to (its user index says).
enum ProxyKind : int { kColliderProxy = 1, kBodyProxy = 2 };

struct BodyProxy;

// One switched-on collider. Its shape is either a child of its body's
// compound (solid colliders with a body) or held by an object of its own
// (triggers, static colliders).
struct ColliderProxy {
    Collider* collider = nullptr;
    const BulletScene* scene = nullptr;
    BodyProxy* body = nullptr;  // the body it moves with, if any
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object; null for a compound child
    // An own object out of the world, kept for the next home that needs one.
    std::unique_ptr<btCollisionObject> spareObject;
    int childIndex = -1;  // index in the body's compound
    // Pose in the body's pivot frame (compound children), before the shift
    // to the centre of mass.
    btTransform local = btTransform::getIdentity();
    // What the Bullet side was built from, to notice changes made by hand.
    ShapeDesc desc;
    Vector3 center{0.0f};
    Vector3 scale{1.0f};
    std::uint32_t version = 0;  // the transform's, when last synced
    std::uint32_t edits = 0;    // the collider's edit count, when last synced
    int layer = 0;
    bool trigger = false;
    float minExtent = 0.0f;  // smallest half size of the shape, world units
    float volume = 0.0f;
    std::uint32_t serial = 0;
    std::size_t listIndex = 0;
};

// One rigid body in the world.
struct BodyProxy {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> solids;                  // by compound child index
    std::vector<ColliderProxy*> triggers;                // triggers that move with it
    Vector3 com{0.0f};                                   // centre of mass in the pivot frame
    std::uint32_t version = 0;                           // the transform's, when last synced
    btTransform sweepFrom = btTransform::getIdentity();  // pose at the end of the last step
    Vector3 handVelocity{0.0f};                          // of this step's move by hand
    Vector3 stepVelocity{0.0f};                          // as the step began, moves included
    bool massDirty = true;
    // One part at the pivot frame's origin: the body uses that part's shape
    // itself, which spares Bullet the compound's work and allocations.
    bool single = false;
    bool refilter = false;     // a part's layer changed: pairs are found again
    bool handMoved = false;    // moved by hand since the last step
    bool teleported = false;   // ... by a teleport (not swept)
    bool steppedOnce = false;  // has taken part in a step
    bool wasActive = false;    // awake when the step began
    bool movedByCall = false;  // MovePosition/MoveRotation this step
    std::size_t listIndex = 0;
};

}  // namespace engine

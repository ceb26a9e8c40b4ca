/*
 * Forwards the static physics calls to the PhysicsWorld subsystem of the running engine, which
 * World() looks up on each call, so no state is held here. What is left to do is put the arguments
 * in the world's order, describe a sphere or box as a ShapeDesc, and turn a filled list into a
 * count. The two layer switches speak of ignored pairs while the world stores colliding ones, so
 * both invert the flag.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {
PhysicsWorld& World() {
    return Engine::Get().Subsystem<PhysicsWorld>();
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, RaycastHit& hit, bool queryTriggers) {
    return World().Raycast(origin, direction, maxDistance, layerMask, queryTriggers, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, bool queryTriggers) {
    return World().Raycast(origin, direction, maxDistance, layerMask, queryTriggers, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, bool queryTriggers) {
    // No hit record is passed, since the caller gets only the yes or no.
    return World().Raycast(origin, direction, maxDistance, layerMask, queryTriggers, nullptr);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                        int layerMask, std::vector<RaycastHit>& hits, bool queryTriggers) {
    World().RaycastAll(origin, direction, maxDistance, layerMask, queryTriggers, hits);
    return static_cast<int>(hits.size());
}

int Physics::OverlapSphere(const Vector3& centre, float radius, int layerMask,
                           std::vector<Collider*>& out, bool queryTriggers) {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Sphere;
    s.radius = radius;
    // A sphere is the same at any rotation, so the identity will do.
    World().Overlap(s, centre, math::Identity(), layerMask, queryTriggers, out);
    return static_cast<int>(out.size());
}

int Physics::OverlapBox(const Vector3& centre, const Vector3& halfExtents,
                        const Quaternion& rotation, int layerMask, std::vector<Collider*>& out,
                        bool queryTriggers) {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Box;
    // The shape takes full edge lengths, and a negative half extent counts by its size: (1, -2,
    // 0.5) becomes (2, 4, 1).
    s.size = glm::abs(halfExtents) * 2.0f;
    World().Overlap(s, centre, rotation, layerMask, queryTriggers, out);
    return static_cast<int>(out.size());
}

bool Physics::CheckSphere(const Vector3& centre, float radius, int layerMask, bool queryTriggers) {
    ShapeDesc s;
    s.kind = ShapeDesc::Kind::Sphere;
    s.radius = radius;
    // Runs the same search as OverlapSphere but keeps only whether it found anything.
    return World().Overlaps(s, centre, math::Identity(), layerMask, queryTriggers);
}

Vector3 Physics::gravity() {
    return World().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    World().SetGravity(g);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    World().SetLayerCollision(a, b, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !World().settings().Collides(a, b);
}

}  // namespace engine

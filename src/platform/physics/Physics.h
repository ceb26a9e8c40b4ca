#pragma once
// Queries against the running engine's physics world, and its global
// switches. Queries see every switched-on collider where its transform is
// now (moves by hand since the last step included). Layer masks select the
// colliders' layers (LayerMask.h); triggers are skipped unless asked for.
// Results with several colliders come in a fixed order (ray casts by
// distance, overlaps by the order colliders were first switched on).
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Transform* transform = nullptr;    // the collider's transform
    Rigidbody* rigidbody = nullptr;    // the collider's body, or nullptr
    Vector3 point{0.0f};               // world position of the hit
    Vector3 normal{0.0f};              // surface normal at the hit
    float distance = 0.0f;             // from the ray's origin
};

class Physics {
  public:
    // Rays are cut at this length (world units).
    static constexpr float kMaxRayDistance = 10000.0f;

    // The nearest collider along the ray within `maxDistance`. A ray that
    // starts inside a collider does not hit that collider. A zero direction
    // hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        int layerMask, RaycastHit& hit, bool queryTriggers = false);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kMaxRayDistance,
                        int layerMask = LayerMask::kDefaultRaycastLayers,
                        bool queryTriggers = false);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kMaxRayDistance,
                        int layerMask = LayerMask::kDefaultRaycastLayers,
                        bool queryTriggers = false);
    // Every collider along the ray, nearest first; returns how many.
    static int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                          int layerMask, std::vector<RaycastHit>& hits, bool queryTriggers = false);

    // Colliders overlapping the sphere or box (touching counts); `out` is
    // cleared first; returns how many.
    static int OverlapSphere(const Vector3& centre, float radius, int layerMask,
                             std::vector<Collider*>& out, bool queryTriggers = false);
    static int OverlapBox(const Vector3& centre, const Vector3& halfExtents,
                          const Quaternion& rotation, int layerMask, std::vector<Collider*>& out,
                          bool queryTriggers = false);
    static bool CheckSphere(const Vector3& centre, float radius,
                            int layerMask = LayerMask::kDefaultRaycastLayers,
                            bool queryTriggers = false);

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Changes the collision matrix for the running world (both orders).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine

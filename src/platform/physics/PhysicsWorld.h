#pragma once
// The physics world of an engine (Engine::Get().Subsystem<PhysicsWorld>()),
// made when the first collider or body is switched on, or on the first
// query. It runs at the engine's fixed step, order 300, after FixedUpdate,
// tweens and navigation:
//
//  1. Sync: transforms moved by hand and fields changed by hand go to the
//     bodies and colliders; pending moves and forces are applied; bodies
//     moved by hand are swept.
//  2. One Bullet step of 0.02 s.
//  3. Bodies write their poses to their transforms.
//  4. The touching pairs are gathered and compared with the last step's
//     (ContactTracker), making enter / stay / exit events.
//  5. Dispatch: first the exits of colliders that left the world since the
//     last step, then the events in pair order. Each goes to every
//     component of the collider's object and, if different, of its body's
//     object, switched on or not, but never to an inactive object. Trigger
//     events go to both sides; collision enters go to both sides of solid
//     pairs in which at least one collider has a body (kinematic included).
//
// Game code is only ever called in step 5, never inside Bullet; liveness is
// checked again after every call. The same inputs give the same results,
// bit for bit, within one build.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsSettings.h"

namespace engine {

class BulletScene;
class Collider;
class Rigidbody;
struct RaycastHit;
struct ShapeDesc;

class PhysicsWorld final : public Subsystem {
  public:
    // Reads the project file's layers and matrix from the engine's content
    // roots (defaults without one; a bad file is logged and the defaults used).
    PhysicsWorld();
    ~PhysicsWorld() override;

    const PhysicsSettings& settings() const;
    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    // Takes effect for contacts from the next step on.
    void SetLayerCollision(int a, int b, bool collide);

    // What the last step cost (seconds of the run's real clock) and held.
    struct StepStats {
        double sync = 0, simulate = 0, writeBack = 0, bookkeeping = 0, dispatch = 0;
        int bodies = 0, colliders = 0, manifolds = 0, pairs = 0, events = 0;
    };
    const StepStats& lastStep() const { return stats_; }

    // One physics step (the engine calls this from its fixed step).
    void Step();

    // The queries behind Physics.h.
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int mask,
                 bool triggers, RaycastHit* hit);
    void RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, int mask,
                    bool triggers, std::vector<RaycastHit>& out);
    void Overlap(const ShapeDesc& shape, const Vector3& centre, const Quaternion& rotation,
                 int mask, bool triggers, std::vector<Collider*>& out);
    // Whether anything overlaps, without a list of the caller's own.
    bool Overlaps(const ShapeDesc& shape, const Vector3& centre, const Quaternion& rotation,
                  int mask, bool triggers);

  private:
    friend class Collider;
    friend class Rigidbody;
    // From the components' hooks.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderDestroyed(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    // The component is being deleted: what was kept for its return goes.
    void DropParked(Collider& c);
    void DropParked(Rigidbody& rb);
    void BodySettingsChanged(Rigidbody& rb, bool kinematicChanged);
    Bounds BoundsOf(const Collider& c) const;

    void Dispatch();
    void DeliverTrigger(Collider& self, Collider& other, ContactEvent::Kind kind);
    void DeliverCollision(Collider& self, Collider& other, std::span<const ContactPoint> points,
                          const Vector3& relativeVelocity);

    std::unique_ptr<BulletScene> scene_;
    ContactTracker tracker_;
    std::vector<ContactEvent> events_;
    std::vector<PendingExit> exits_, exitsInFlight_;
    std::vector<ContactPoint> flipped_;
    std::vector<Collider*> overlapScratch_;  // Overlaps' list, kept for its capacity
    StepStats stats_;
    std::uint32_t nextSerial_ = 1;
    // Tells this world's parked proxies from those of a world since gone.
    std::uint32_t id_ = 0;
    int hookId_ = 0;
    bool stepping_ = false;
};

}  // namespace engine

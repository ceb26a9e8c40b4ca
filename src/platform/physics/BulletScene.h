#pragma once
// Internal to the physics module: the Bullet world and the Bullet side of
// every switched-on collider and body. PhysicsWorld drives it: Sync before
// a step (transforms and settings changed by hand go to Bullet), Simulate,
// WriteBack (bodies go to their transforms), then Gather (touching pairs go
// to the contact tracker). Queries run on it too. Game code is never called
// from here.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsProxies.h"
#include "platform/physics/PhysicsSettings.h"

namespace engine {

class ContactTracker;
struct RaycastHit;

class BulletScene {
  public:
    explicit BulletScene(const PhysicsSettings& settings);
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    // ----- membership (from the components' enable/disable hooks) -----
    // A proxy that leaves is parked, with its shape and Bullet objects, and
    // handed back to its component when it returns (`parked`, from this
    // scene, or null): pooled objects come and go without rebuilding.
    ColliderProxy& AddCollider(Collider& c, std::uint32_t serial, ColliderProxy* parked);
    ColliderProxy* RemoveCollider(ColliderProxy& p);
    void DropParked(ColliderProxy& parked);
    BodyProxy& AddBody(Rigidbody& rb, BodyProxy* parked);
    // `objectGoingInactive`: the body's whole subtree is leaving too, so its
    // colliders need no new home.
    BodyProxy* RemoveBody(BodyProxy& b, bool objectGoingInactive);
    void DropParked(BodyProxy& parked);
    // Mass, drag, gravity, kinematic switch or constraints changed.
    void ApplyBodySettings(BodyProxy& b, bool kinematicChanged);
    void SetGravity(const Vector3& g);
    // Changes the collision matrix; pairs are found again.
    void SetLayerCollision(int a, int b, bool collide);

    // ----- the step -----
    // Brings Bullet up to date with the transforms and fields. With
    // `forStep`, also applies pending moves and forces and sweeps bodies
    // moved by hand (their hits are kept for Gather). Without it, returns at
    // once when no transform, collider field, layer or membership has
    // changed since the last sync: a frame's many ray casts then cost one
    // walk. After it, every proxy's layer is its object's.
    void Sync(bool forStep);
    void Simulate(float dt);
    void WriteBack();
    // Touching pairs of the step (and sweep hits) into the tracker.
    void Gather(ContactTracker& tracker);

    // ----- queries (Sync(false) first) -----
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int mask,
                 bool triggers, RaycastHit* hit);
    void RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, int mask,
                    bool triggers, std::vector<RaycastHit>& out);
    // Colliders overlapping a sphere (radius) or box (half extents, rotation).
    void Overlap(const ShapeDesc& shape, const Vector3& centre, const Quaternion& rotation,
                 int mask, bool triggers, std::vector<Collider*>& out);

    Bounds BoundsOf(const ColliderProxy& p) const;
    const PhysicsSettings& settings() const { return settings_; }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    int manifoldCount() const;

    // Layer and structure rules for a pair; shared by the broadphase filter,
    // the compound child filter and the contact gathering.
    bool PairAllowed(const ColliderProxy& a, const ColliderProxy& b) const;

    struct Bt;  // the Bullet objects

    // ----- copies (from the components' OnCloned) -----
    // Builds the Bullet side of a collider or body that has never been in
    // the world (a fresh copy), parked as if it had left it: out of the
    // world until it is switched on, when it is handed back as any parked
    // proxy is, and its first entry allocates no more than a return does.
    // The lists of the world keep room for it.
    ColliderProxy& PrepareCollider(const Collider& c);
    BodyProxy& PrepareBody(Rigidbody& rb);

  private:
    struct SweepHit {
        ColliderProxy* mover;
        ColliderProxy* other;
        ContactPoint point;
        Vector3 velocity;
    };
    // Collider homes.
    void Home(ColliderProxy& p);
    void Unhome(ColliderProxy& p);
    void BuildShape(ColliderProxy& p);
    void MakeOwnObject(ColliderProxy& p);
    void MakeBody(BodyProxy& b);
    void AttachToBody(ColliderProxy& p, BodyProxy& b);
    void DetachFromBody(ColliderProxy& p);
    BodyProxy* FindBody(const Collider& c) const;
    btTransform LocalPose(const ColliderProxy& p, const BodyProxy& b) const;
    btTransform WorldPose(const ColliderProxy& p) const;
    void ForgetPairs(btCollisionObject& o);
    void Readd(btCollisionObject& o, bool isBody);
    void RefilterAll();

    // Sync phases.
    void SyncCollider(ColliderProxy& p, bool mayBeEdited, bool layerMayDiffer);
    bool UpToDate() const;
    void SyncBody(BodyProxy& b, bool forStep);
    void RecomputeMass(BodyProxy& b);
    // Picks the compound or the lone part's shape; true when pairs must be
    // found again.
    bool ChooseShape(BodyProxy& b);
    void ApplyPending(BodyProxy& b);
    void Sweep(BodyProxy& b);
    btTransform PivotPose(const BodyProxy& b) const;  // from the transform
    Vector3 PointVelocity(const ColliderProxy& p) const;

    PhysicsSettings settings_;
    std::unique_ptr<Bt> bt_;
    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    // Proxies out of the world, by listIndex while parked.
    std::vector<std::unique_ptr<ColliderProxy>> parkedColliders_;
    std::vector<std::unique_ptr<BodyProxy>> parkedBodies_;
    // Scratch lists of AddBody and RemoveBody, kept for their capacity.
    std::vector<Collider*> found_;
    std::vector<ColliderProxy*> parts_;
    std::vector<BodyProxy*> moving_;  // bodies whose transforms follow this step
    std::vector<SweepHit> sweepHits_;
    // Overlap's serials and sorting list, kept for their capacity.
    std::vector<std::uint32_t> overlapSerials_;
    std::vector<std::pair<std::uint32_t, Collider*>> overlapOrder_;
    // What the last walk over the colliders and bodies saw; `changed_` is
    // set by whatever changes membership or body settings in between.
    std::uint64_t syncedWrites_ = 0;
    std::uint64_t syncedEdits_ = 0;
    std::uint64_t syncedLayers_ = 0;
    bool changed_ = true;
};

}  // namespace engine

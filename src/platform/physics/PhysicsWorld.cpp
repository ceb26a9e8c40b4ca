/*
 * Runs a BulletScene from the engine's fixed-step hook and tells components about the contacts it
 * finds. Each step syncs the scene, simulates, writes poses back, lets tracker_ turn the gathered
 * contacts into events_, and delivers them. A collider that leaves the world queues its trigger
 * exits in exits_ for the next step, or for ColliderDestroyed if it dies first. Callbacks may
 * destroy or switch off what is being reported, so delivery holds Refs and tests them again after
 * each call. Queries sync the scene first and otherwise pass straight through.
 */
#include "platform/physics/PhysicsWorld.h"

#include <atomic>
#include <cassert>
#include <chrono>

#include "platform/assets/ContentRoots.h"
#include "platform/core/GameObject.h"
#include "platform/core/Internals.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// An unreadable project file does not stop the world from being made: the error is logged and the
// defaults are used whole, without the file's good entries.
PhysicsSettings LoadSettings() {
    auto s = PhysicsSettings::Load(Engine::Get().content());
    if (s) return *s;
    Log::Error(s.error(), "; using the default layers");
    return PhysicsSettings{};
}

// Calls `fn` on every component of `o` with the hook `hook`, stopping when
// the object (or the other collider of the contact) dies or goes inactive in
// a callback.
template <class Fn>
void ForEachReceiver(GameObject& o, std::uint8_t hook, const Ref<Collider>& other, Fn&& fn) {
    if (!(o.componentHooks() & hook) || !o.activeInHierarchy()) return;
    Ref<GameObject> self(o);
    // Walks by index and reads the size afresh each round, since a callback may change the
    // component list.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component& c = *o.components()[i];
        if (!(Component::Internal::hooks(c) & hook) || Component::Internal::destroying(c)) continue;
        fn(c);
        // `self` is tested first because `o` is a plain reference, and its object may be gone
        // after the callback.
        if (!self || !o.activeInHierarchy() || !other) return;
    }
}

// A contact of `self` reaches its object and, if different, its body's
// object. Most contacts reach objects none of whose components take them:
// those cost a look at two sets of flags.
template <class Fn>
void DeliverToReceivers(Collider& self, Collider& other, std::uint8_t hook, Fn&& fn) {
    Rigidbody* rb = self.attachedRigidbody();
    // Stays null when the body sits on the collider's own object, which would otherwise be told
    // twice.
    GameObject* body = rb && &rb->gameObject() != &self.gameObject() ? &rb->gameObject() : nullptr;
    if (!(self.gameObject().componentHooks() & hook) && !(body && body->componentHooks() & hook))
        return;
    // Taken before the first callback, while all of the objects are still known to exist.
    Ref<Collider> selfRef(self), otherRef(other);
    Ref<GameObject> bodyObject(body);
    ForEachReceiver(self.gameObject(), hook, otherRef, fn);
    // bodyObject is null both when there was no separate body and when a callback has destroyed
    // it, so one test covers both.
    if (selfRef && otherRef && bodyObject) ForEachReceiver(*bodyObject, hook, otherRef, fn);
}

// The staying side of a cut contact has not left the world since (a side
// that left has had its contacts ended already, and one that came back
// starts afresh).
bool StillThere(const PendingExit& e) {
    Collider* s = e.staying.get();
    // An exit stamped with entry 3 is dropped if the collider has since left and come back as
    // entry 4.
    return s && s->isInWorld() && s->entryCount() == e.stayingEntry;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<BulletScene>(LoadSettings())) {
    static std::atomic<std::uint32_t> worlds{0};
    // Ids start at 1, which leaves 0 in parkedIn_ to mean that nothing is parked.
    id_ = ++worlds;
    hookId_ = Engine::Get().AddHook(HookPhase::FixedStep, 300, [this] { Step(); });
    // A collider leaving (a zombie going back to its pool) ends each of its
    // trigger contacts at once; such departures can be rare enough that the
    // lists would first be needed deep in a fight. Room for a crowded one.
    constexpr std::size_t kExitRoom = 256;
    exits_.reserve(kExitRoom);
    exitsInFlight_.reserve(kExitRoom);
}

PhysicsWorld::~PhysicsWorld() {
    // The hook captures `this`, so it must not outlive the world.
    if (Engine::HasInstance()) Engine::Get().RemoveHook(hookId_);
}

const PhysicsSettings& PhysicsWorld::settings() const {
    return scene_->settings();
}
Vector3 PhysicsWorld::gravity() const {
    return scene_->settings().gravity;
}
void PhysicsWorld::SetGravity(const Vector3& g) {
    scene_->SetGravity(g);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    // A call that would change nothing stops here and never reaches the scene.
    if (scene_->settings().Collides(a, b) != collide) scene_->SetLayerCollision(a, b, collide);
}

// ----- membership -----

void PhysicsWorld::AddCollider(Collider& c) {
    assert(!c.proxy_);
    // Given on the first entry and kept through later exits and returns; 0 means none yet.
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    ++c.entries_;
    // A parked proxy belongs to the scene that parked it. If world 1 parked it and this is world
    // 2, the scene gets null, and the old mark is cleared all the same.
    ColliderProxy* parked = c.parkedIn_ == id_ ? c.parked_ : nullptr;
    c.parked_ = nullptr;
    c.parkedIn_ = 0;
    c.proxy_ = &scene_->AddCollider(c, c.serial_, parked);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c.proxy_) return;
    // Forget appends to exits_, so only entries from this index on belong to this removal. Earlier
    // ones must keep the stamps they have.
    std::size_t first = exits_.size();
    tracker_.Forget(c.serial_, exits_);
    for (std::size_t i = first; i < exits_.size(); ++i)
        exits_[i].stayingEntry = exits_[i].staying->entries_;
    // The collider remembers the parked proxy together with this world's id, so that AddCollider
    // can hand it back.
    c.parked_ = scene_->RemoveCollider(*c.proxy_);
    c.parkedIn_ = id_;
    c.proxy_ = nullptr;
}

void PhysicsWorld::DropParked(Collider& c) {
    // A pointer parked by another world is only forgotten, never passed to this scene.
    if (c.parked_ && c.parkedIn_ == id_) scene_->DropParked(*c.parked_);
    c.parked_ = nullptr;
    c.parkedIn_ = 0;
}

void PhysicsWorld::DropParked(Rigidbody& rb) {
    if (rb.parked_ && rb.parkedIn_ == id_) scene_->DropParked(*rb.parked_);
    rb.parked_ = nullptr;
    rb.parkedIn_ = 0;
}

void PhysicsWorld::ColliderDestroyed(Collider& c) {
    // The exits it caused cannot wait for the next step: it will be gone.
    for (std::size_t i = 0; i < exits_.size();) {
        if (exits_[i].leaving.get() != &c) {
            ++i;
            continue;
        }
        // Copied and erased before delivery, because the callback may itself add to exits_. `i`
        // stays put, as the next entry has moved into its place.
        PendingExit e = exits_[i];
        exits_.erase(exits_.begin() + static_cast<std::ptrdiff_t>(i));
        if (StillThere(e)) DeliverTrigger(*e.staying, c, ContactEvent::Kind::TriggerExit);
    }
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    assert(!rb.proxy_);
    BodyProxy* parked = rb.parkedIn_ == id_ ? rb.parked_ : nullptr;
    rb.parked_ = nullptr;
    rb.parkedIn_ = 0;
    scene_->AddBody(rb, parked);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    // Makes a second removal do nothing.
    if (!rb.proxy_) return;
    rb.parked_ = scene_->RemoveBody(*rb.proxy_, !rb.gameObject().activeInHierarchy());
    rb.parkedIn_ = id_;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rb, bool kinematicChanged) {
    if (rb.proxy_) scene_->ApplyBodySettings(*rb.proxy_, kinematicChanged);
}

Bounds PhysicsWorld::BoundsOf(const Collider& c) const {
    if (c.proxy_) {
        scene_->Sync(false);
        return scene_->BoundsOf(*c.proxy_);
    }
    // Outside the world there is no shape to measure, so the result is a box of zero size at the
    // collider's centre.
    Vector3 p = c.transform().TransformPoint(c.center());
    return Bounds{p, p};
}

// ----- the step -----

void PhysicsWorld::Step() {
    // A nested step would refill events_ while Dispatch is still walking it.
    assert(!stepping_ && "a physics step started from inside a contact callback");
    stepping_ = true;
    auto t0 = Clock::now();
    scene_->Sync(true);
    auto t1 = Clock::now();
    scene_->Simulate(Time::kFixedDeltaTime);
    auto t2 = Clock::now();
    // Comes before Dispatch, so callbacks find the transforms where the step left them.
    scene_->WriteBack();
    auto t3 = Clock::now();
    scene_->Gather(tracker_);
    tracker_.Finish(events_);
    auto t4 = Clock::now();
    // Counted now because Dispatch empties exits_.
    stats_.events = static_cast<int>(events_.size() + exits_.size());
    Dispatch();
    auto t5 = Clock::now();
    stats_.sync = Seconds(t0, t1);
    stats_.simulate = Seconds(t1, t2);
    stats_.writeBack = Seconds(t2, t3);
    stats_.bookkeeping = Seconds(t3, t4);
    stats_.dispatch = Seconds(t4, t5);
    stats_.bodies = static_cast<int>(scene_->bodyCount());
    stats_.colliders = static_cast<int>(scene_->colliderCount());
    stats_.manifolds = scene_->manifoldCount();
    stats_.pairs = static_cast<int>(tracker_.pairCount());
    stepping_ = false;
}

void PhysicsWorld::Dispatch() {
    using K = ContactEvent::Kind;
    // Exits of colliders that left since the last step come first. Callbacks
    // may add more; those wait for the next step.
    exitsInFlight_.swap(exits_);
    // The swap gave exits_ the other list's buffer, so both keep their reserved room. Callbacks
    // then add to exits_ while the loop below walks a list that does not grow.
    exits_.clear();
    for (const PendingExit& e : exitsInFlight_)
        if (e.leaving && StillThere(e)) DeliverTrigger(*e.staying, *e.leaving, K::TriggerExit);
    exitsInFlight_.clear();

    const std::vector<ContactPoint>& points = tracker_.points();
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // Both sides are tested before each delivery, as an earlier callback may have destroyed
        // either one.
        const ContactEvent e = events_[i];
        if (!e.a || !e.b) continue;
        if (e.kind == K::CollisionEnter) {
            // All contacts share one point array: firstPoint 4 and pointCount 2 select points[4]
            // and points[5].
            std::span<const ContactPoint> pts(points.data() + e.firstPoint, e.pointCount);
            DeliverCollision(*e.a, *e.b, pts, e.relativeVelocity);
            if (!e.a || !e.b) continue;
            // The second side sees the contact from its own view, with normals reversed, colliders
            // swapped and the velocity negated. A member holds the copy so its memory is reused.
            flipped_.assign(pts.begin(), pts.end());
            for (ContactPoint& p : flipped_) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
            DeliverCollision(*e.b, *e.a, flipped_, -e.relativeVelocity);
        } else {
            DeliverTrigger(*e.a, *e.b, e.kind);
            if (e.a && e.b) DeliverTrigger(*e.b, *e.a, e.kind);
        }
    }
}

void PhysicsWorld::DeliverTrigger(Collider& self, Collider& other, ContactEvent::Kind kind) {
    using K = ContactEvent::Kind;
    const std::uint8_t hook = kind == K::TriggerEnter  ? kHookTriggerEnter
                              : kind == K::TriggerStay ? kHookTriggerStay
                                                       : kHookTriggerExit;
    DeliverToReceivers(self, other, hook, [&](Component& c) {
        switch (kind) {
            case K::TriggerEnter:
                c.OnTriggerEnter(other);
                break;
            case K::TriggerStay:
                c.OnTriggerStay(other);
                break;
            // Only exits arrive here, since Dispatch sends CollisionEnter to DeliverCollision.
            default:
                c.OnTriggerExit(other);
                break;
        }
    });
}

void PhysicsWorld::DeliverCollision(Collider& self, Collider& other,
                                    std::span<const ContactPoint> points,
                                    const Vector3& relativeVelocity) {
    Collision col;
    col.collider = &other;
    col.gameObject = &other.gameObject();
    col.transform = &other.transform();
    col.rigidbody = other.attachedRigidbody();
    col.relativeVelocity = relativeVelocity;
    // A view, not a copy. flipped_ is overwritten by the next collision, so a receiver that needs
    // the points later must copy them.
    col.contacts = points;
    DeliverToReceivers(self, other, kHookCollisionEnter,
                       [&](Component& c) { c.OnCollisionEnter(col); });
}

// ----- queries -----

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int mask,
                           bool triggers, RaycastHit* hit) {
    // Brings in moves made by hand since the last step. Step passes true here, while queries pass
    // false.
    scene_->Sync(false);
    return scene_->Raycast(origin, dir, maxDistance, mask, triggers, hit);
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance,
                              int mask, bool triggers, std::vector<RaycastHit>& out) {
    scene_->Sync(false);
    scene_->RaycastAll(origin, dir, maxDistance, mask, triggers, out);
}

void PhysicsWorld::Overlap(const ShapeDesc& shape, const Vector3& centre,
                           const Quaternion& rotation, int mask, bool triggers,
                           std::vector<Collider*>& out) {
    scene_->Sync(false);
    scene_->Overlap(shape, centre, rotation, mask, triggers, out);
}

bool PhysicsWorld::Overlaps(const ShapeDesc& shape, const Vector3& centre,
                            const Quaternion& rotation, int mask, bool triggers) {
    // Collects the full list just to see whether it is empty; the member vector saves an
    // allocation per call.
    Overlap(shape, centre, rotation, mask, triggers, overlapScratch_);
    const bool any = !overlapScratch_.empty();
    overlapScratch_.clear();  // holds no pointer past the query
    return any;
}

}  // namespace engine

// The step of a BulletScene: hand changes in, simulation, bodies out,
// touching pairs gathered.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/BulletSceneBt.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Solid pairs count as touching up to this gap, so a body resting on the
// ground does not flicker in and out of contact; triggers need overlap.
constexpr float kSolidContactOffset = 0.01f;
constexpr float kTriggerContactOffset = 0.0f;

btTransform Shift(const Vector3& v) {
    return btTransform(btQuaternion::getIdentity(), ToBt(v));
}

// A scale read back from a turning object's matrix wobbles in its last
// bits; rebuilding the shape for that would lose its contact caches every
// step.
bool SameScale(const Vector3& a, const Vector3& b) {
    constexpr float kTolerance = 1e-5f;
    const Vector3 d = glm::abs(a - b);
    const Vector3 limit = kTolerance * glm::max(glm::abs(b), Vector3(1.0f));
    return d.x <= limit.x && d.y <= limit.y && d.z <= limit.z;
}

ColliderProxy* Resolve(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kColliderProxy)
        return static_cast<ColliderProxy*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyProxy) return nullptr;
    auto* b = static_cast<BodyProxy*>(o->getUserPointer());
    if (index >= 0 && static_cast<std::size_t>(index) < b->solids.size())
        return b->solids[static_cast<std::size_t>(index)];
    return b->solids.size() == 1 ? b->solids[0] : nullptr;
}

// The closest solid thing a body's part runs into along a move by hand.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const BulletScene* scene;
    const ColliderProxy* mover;
    const BodyProxy* body;
    ColliderProxy* hit = nullptr;
    btVector3 point, normal;

    SweepCallback(const BulletScene* s, const ColliderProxy* m, const BodyProxy* b)
        : scene(s), mover(m), body(b) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == body->body.get()) return false;
        if (o->getUserIndex() == kBodyProxy) return true;  // parts checked one by one below
        if (o->getUserIndex() != kColliderProxy) return false;
        auto* c = static_cast<const ColliderProxy*>(o->getUserPointer());
        return !c->trigger && scene->PairAllowed(*mover, *c);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = Resolve(r.m_hitCollisionObject, index);
        if (!c || c->trigger || !scene->PairAllowed(*mover, *c)) return m_closestHitFraction;
        hit = c;
        m_closestHitFraction = r.m_hitFraction;
        point = r.m_hitPointLocal;  // world space in a sweep
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

// ----- before the step -----

bool BulletScene::UpToDate() const {
    return !changed_ && syncedWrites_ == Transform::writeCount() &&
           syncedEdits_ == Collider::editCount() && syncedLayers_ == GameObject::layerChangeCount();
}

void BulletScene::Sync(bool forStep) {
    const bool current = UpToDate();
    if (!forStep && current) return;
    const bool layersChanged = syncedLayers_ != GameObject::layerChangeCount();
    const bool edited = syncedEdits_ != Collider::editCount();
    // Taken before the walk: anything written during it is looked at again.
    syncedWrites_ = Transform::writeCount();
    syncedEdits_ = Collider::editCount();
    syncedLayers_ = GameObject::layerChangeCount();
    changed_ = false;
    // Nothing moved, was edited or changed layer since the last walk (the
    // frame's queries had it): the step only needs its bodies.
    if (!current)
        for (std::size_t i = 0; i < colliders_.size(); ++i)
            SyncCollider(*colliders_[i], edited, layersChanged);
    for (auto& b : bodies_) SyncBody(*b, forStep);
    if (!forStep) return;
    // Once every body has its velocity for the step.
    sweepHits_.clear();
    for (auto& b : bodies_)
        if (b->handMoved && !b->teleported && b->steppedOnce) Sweep(*b);
}

// `mayBeEdited` and `layerMayDiffer`: whether any collider was edited or any
// object's layer changed since the last walk; without them the collider's
// own counts and its object's layer need no look.
void BulletScene::SyncCollider(ColliderProxy& p, bool mayBeEdited, bool layerMayDiffer) {
    const Collider& c = *p.collider;
    const Transform& t = c.transform();
    bool moved = t.version() != p.version;
    bool homeless = !p.object && p.childIndex < 0;
    const bool edited = mayBeEdited && c.edits_ != p.edits;
    bool kindChanged = layerMayDiffer && c.gameObject().layer() != p.layer;
    if (!moved && !homeless && !edited && !kindChanged) return;
    p.version = t.version();
    p.edits = c.edits_;
    // Setters do not compare: an edit that leaves every value as it was
    // changes nothing.
    ShapeDesc desc = p.desc;
    bool shapeChanged = false;
    if (edited) {
        desc = c.shape();
        shapeChanged = !(desc == p.desc) || c.center() != p.center;
        kindChanged = kindChanged || c.isTrigger() != p.trigger;
    }
    Vector3 scale = moved ? glm::abs(t.lossyScale()) : p.scale;
    shapeChanged = shapeChanged || !SameScale(scale, p.scale);
    // A move may have re-parented it under another body (or none). A part on
    // its body's object or right below it still belongs there: bodies that
    // come or go in between re-home it themselves.
    BodyProxy* body = p.body;
    if (homeless || (moved && !(body && (&t == &body->rb->transform() ||
                                         t.parent() == &body->rb->transform()))))
        body = FindBody(c);
    if (homeless || shapeChanged || kindChanged || body != p.body) {
        if (p.body && c.gameObject().layer() != p.layer) p.body->refilter = true;
        Unhome(p);
        p.trigger = c.isTrigger();
        p.layer = c.gameObject().layer();
        if (shapeChanged) {
            p.desc = desc;
            p.center = c.center();
            p.scale = scale;
            BuildShape(p);
        }
        Home(p);
        return;
    }
    if (p.object) {
        btTransform pose = WorldPose(p);
        p.object->setWorldTransform(pose);
        p.object->setInterpolationWorldTransform(pose);
        bt_->dispatcher.MarkMoved(*p.object);
        bt_->world.updateSingleAabb(p.object.get());
    } else if (btTransform local = LocalPose(p, *p.body); !(local == p.local)) {
        p.local = local;
        p.body->massDirty = true;
    }
}

void BulletScene::SyncBody(BodyProxy& b, bool forStep) {
    if (b.massDirty) RecomputeMass(b);
    btRigidBody& body = *b.body;
    const Transform& t = b.rb->transform();
    if (t.version() != b.version) {
        // Moved by hand: the body jumps there, keeping its velocity. Kinematic
        // bodies too: a move by hand carries no velocity (MovePosition does).
        btTransform pose = PivotPose(b) * Shift(b.com);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        bt_->world.updateSingleAabb(&body);
        body.activate(true);
        b.version = t.version();
        b.handMoved = true;
    }
    if (!forStep) return;
    b.handVelocity = Vector3(0.0f);
    if (b.handMoved && !b.teleported)
        b.handVelocity = FromBt(body.getWorldTransform().getOrigin() - b.sweepFrom.getOrigin()) /
                         Time::kFixedDeltaTime;
    b.wasActive = body.isActive();
    ApplyPending(b);
    // Contacts report how fast the sides met, before the solver stops them.
    if (!b.rb->isKinematic())
        b.stepVelocity = FromBt(body.getLinearVelocity()) + b.handVelocity;
    else if (b.movedByCall)
        b.stepVelocity = FromBt(body.getWorldTransform().getOrigin() - b.sweepFrom.getOrigin()) /
                         Time::kFixedDeltaTime;
    else
        b.stepVelocity = b.handVelocity;
}

void BulletScene::ApplyPending(BodyProxy& b) {
    Rigidbody::Pending& pd = b.rb->pending_;
    if (!pd.any) return;
    btRigidBody& body = *b.body;
    Rigidbody& rb = *b.rb;
    if (pd.hasMovePosition || pd.hasMoveRotation) {
        btTransform pivot = body.getWorldTransform() * Shift(-b.com);
        if (pd.hasMovePosition) pivot.setOrigin(ToBt(pd.movePosition));
        if (pd.hasMoveRotation) pivot.setRotation(ToBt(glm::normalize(pd.moveRotation)));
        btTransform pose = pivot * Shift(b.com);
        body.setWorldTransform(pose);
        // A kinematic body keeps where it was as its interpolation pose, so
        // Bullet gives it the velocity of the move and it pushes what it meets.
        if (!rb.isKinematic()) body.setInterpolationWorldTransform(pose);
        bt_->world.updateSingleAabb(&body);
        body.activate(true);
        b.movedByCall = true;
    }
    if (!rb.isKinematic()) {
        const float dt = Time::kFixedDeltaTime;
        const float inverseMass = 1.0f / std::max(rb.mass(), 1e-7f);
        Vector3 dv = pd.force * (inverseMass * dt) + pd.acceleration * dt +
                     pd.impulse * inverseMass + pd.velocityChange;
        if (dv != Vector3(0.0f)) {
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(dv) * body.getLinearFactor());
            body.activate(true);
        }
        btVector3 dw = body.getInvInertiaTensorWorld() * ToBt(pd.torque * dt + pd.angularImpulse) +
                       ToBt(pd.angularAcceleration * dt + pd.angularVelocityChange);
        if (!dw.isZero()) {
            body.setAngularVelocity(body.getAngularVelocity() + dw * body.getAngularFactor());
            body.activate(true);
        }
    }
    pd = Rigidbody::Pending{};
}

void BulletScene::Sweep(BodyProxy& b) {
    const btTransform& now = b.body->getWorldTransform();
    SweepHit best{};
    float bestFraction = 2.0f;
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderProxy& part = *b.solids[i];
        const btTransform& child = b.compound->getChildTransform(static_cast<int>(i));
        btTransform from = b.sweepFrom * child, to = now * child;
        float dist = from.getOrigin().distance(to.getOrigin());
        // Slow moves are caught by the ordinary contact test; long jumps are
        // teleports (a pooled object put back in play), not flights.
        if (dist < 0.5f * part.minExtent || dist > Rigidbody::kTeleportDistance) continue;
        SweepCallback cb(this, &part, &b);
        {
            // Trees of layers this part never meets hold nothing the callback
            // would take: a bullet's sweep through a crowd skips its sight
            // spheres.
            LayeredBroadphase::LayerScope layers(bt_->broadphase,
                                                 settings_.CollisionMask(part.layer));
            bt_->world.convexSweepTest(static_cast<const btConvexShape*>(part.shape.get()), from,
                                       to, cb);
        }
        if (!cb.hit || cb.m_closestHitFraction >= bestFraction) continue;
        bestFraction = cb.m_closestHitFraction;
        best.mover = &part;
        best.other = cb.hit;
        best.point.point = FromBt(cb.point);
        best.point.normal = math::Normalized(FromBt(cb.normal));
        best.point.separation = 0.0f;
        best.point.thisCollider = part.collider;
        best.point.otherCollider = cb.hit->collider;
    }
    if (best.mover) {
        best.velocity = b.stepVelocity - PointVelocity(*best.other);
        sweepHits_.push_back(best);
    }
}

// ----- the step -----

void BulletScene::Simulate(float dt) {
    // No sub-stepping: the engine already runs fixed steps.
    bt_->world.stepSimulation(dt, 0, dt);
    ++bt_->dispatcher.step;
}

void BulletScene::WriteBack() {
    for (auto& owned : bodies_) {
        BodyProxy& b = *owned;
        btRigidBody& body = *b.body;
        bool kinematic = b.rb->isKinematic();
        bool write = kinematic ? b.movedByCall : (b.wasActive || body.isActive());
        if (write) {
            btTransform pivot = body.getWorldTransform() * Shift(-b.com);
            Transform& t = b.rb->transform();
            t.SetPositionAndRotation(FromBt(pivot.getOrigin()), FromBt(pivot.getRotation()));
            // Our own write is not a move by hand: record the new versions.
            b.version = t.version();
            for (ColliderProxy* s : b.solids) s->version = s->collider->transform().version();
        }
    }
}

Vector3 BulletScene::PointVelocity(const ColliderProxy& p) const {
    return p.body ? p.body->stepVelocity : Vector3(0.0f);
}

// ----- after the step -----

namespace {

// A solid manifold's points as contacts, for a pair that starts touching.
struct ManifoldPoints final : ContactTracker::PointSource {
    void ReadPoints(const void* group, std::vector<ContactPoint>& out) const override {
        const auto* m = static_cast<const btPersistentManifold*>(group);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kSolidContactOffset) continue;
            ContactPoint& cp = out.emplace_back();
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = FromBt(pt.m_normalWorldOnB);  // from B towards A
            cp.separation = pt.getDistance();
        }
    }
};
const ManifoldPoints kManifoldPoints;

}  // namespace

void BulletScene::Gather(ContactTracker& tracker) {
    tracker.Begin(&kManifoldPoints);
    btDispatcher& dispatcher = bt_->dispatcher;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        // One manifold is one pair of parts: resolve once.
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderProxy* a = Resolve(m->getBody0(), first.m_index0);
        ColliderProxy* b = Resolve(m->getBody1(), first.m_index1);
        if (!a || !b || !PairAllowed(*a, *b)) continue;
        const bool trigger = a->trigger || b->trigger;
        const float offset = trigger ? kTriggerContactOffset : kSolidContactOffset;
        int k = 0;
        while (k < count && m->getContactPoint(k).getDistance() > offset) ++k;
        if (k == count) continue;
        if (trigger)
            tracker.Add(a->collider, a->serial, b->collider, b->serial, true, nullptr,
                        Vector3(0.0f));
        else
            tracker.AddGroup(a->collider, a->serial, b->collider, b->serial, m,
                             PointVelocity(*a) - PointVelocity(*b));
    }
    for (const SweepHit& h : sweepHits_)
        tracker.Add(h.mover->collider, h.mover->serial, h.other->collider, h.other->serial, false,
                    &h.point, h.velocity, true);
    sweepHits_.clear();
    // The step is over: where bodies are now is where the next sweep starts.
    for (auto& owned : bodies_) {
        BodyProxy& b = *owned;
        b.sweepFrom = b.body->getWorldTransform();
        b.handMoved = b.teleported = b.movedByCall = false;
        b.steppedOnce = true;
    }
}

}  // namespace engine

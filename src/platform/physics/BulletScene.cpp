#include "platform/physics/BulletScene.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Room.h"
#include "platform/physics/BulletSceneBt.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr float kMinSize = 1e-4f;
// Sleeping below these speeds for Bullet's deactivation time (2 s); Bullet's
// own defaults would put a slowly walking body to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr float kFriction = 0.6f;

float MaxOf(float a, float b) {
    return a > b ? a : b;
}

// Compound children meet other shapes here: each shape's user pointer is its
// collider, so layers are checked per collider even inside one compound.
bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderProxy*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderProxy*>(s1->getUserPointer());
    if (!a || !b || !a->scene) return true;
    return a->scene->PairAllowed(*a, *b);
}

}  // namespace

bool BulletScene::Bt::Filter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                      btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
    if (k0 == kBodyProxy && k1 == kBodyProxy) {
        auto* b0 = static_cast<const BodyProxy*>(o0->getUserPointer());
        auto* b1 = static_cast<const BodyProxy*>(o1->getUserPointer());
        if (b0->solids.empty() || b1->solids.empty()) return false;
        // A compound's parts are checked one by one later (ChildPairFilter).
        return !(b0->single && b1->single) || scene->PairAllowed(*b0->solids[0], *b1->solids[0]);
    }
    if (k0 == kBodyProxy || k1 == kBodyProxy) {
        auto* b = static_cast<const BodyProxy*>((k0 == kBodyProxy ? o0 : o1)->getUserPointer());
        auto* c = static_cast<const ColliderProxy*>((k0 == kBodyProxy ? o1 : o0)->getUserPointer());
        if (c->body == b || b->solids.empty()) return false;
        return !b->single || scene->PairAllowed(*b->solids[0], *c);
    }
    return scene->PairAllowed(*static_cast<const ColliderProxy*>(o0->getUserPointer()),
                              *static_cast<const ColliderProxy*>(o1->getUserPointer()));
}

LayerSet BulletScene::Bt::Filter::Classify(const btCollisionObject& o) const {
    LayerSet set;
    auto add = [&](const ColliderProxy& p) {
        set.layers |= 1u << p.layer;
        set.touches |= scene->settings_.CollisionMask(p.layer);
    };
    if (o.getUserIndex() == kColliderProxy)
        add(*static_cast<const ColliderProxy*>(o.getUserPointer()));
    else if (o.getUserIndex() == kBodyProxy)
        for (const ColliderProxy* s : static_cast<const BodyProxy*>(o.getUserPointer())->solids)
            add(*s);
    return set;
}

BulletScene::BulletScene(const PhysicsSettings& settings)
    : settings_(settings), bt_(std::make_unique<Bt>()) {
    bt_->primitives.RegisterWith(bt_->dispatcher);
    bt_->filter.scene = this;
    bt_->broadphase.SetClassifier(&bt_->filter);
    bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setGravity(ToBt(settings_.gravity));
    // Static colliders sleep and are updated by hand when they move.
    bt_->world.setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = &ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
}

BulletScene::~BulletScene() {
    // Components leave before the world goes; whatever is left is torn down
    // in an order Bullet accepts (objects out of the world, then shapes).
    for (auto& b : bodies_) bt_->world.removeRigidBody(b->body.get());
    for (auto& c : colliders_)
        if (c->object) bt_->world.removeCollisionObject(c->object.get());
}

bool BulletScene::PairAllowed(const ColliderProxy& a, const ColliderProxy& b) const {
    if (!settings_.Collides(a.layer, b.layer)) return false;
    // Two static solids never report anything and never move each other.
    if (!a.trigger && !b.trigger && !a.body && !b.body) return false;
    // Parts of one body, or of one static object, do not meet each other.
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body && &a.collider->gameObject() == &b.collider->gameObject()) return false;
    return true;
}

int BulletScene::manifoldCount() const {
    return bt_->dispatcher.getNumManifolds();
}

// ----- shapes -----

namespace {

// Pooled objects are kept, not deleted: build one afresh in the same memory,
// so that a reused object starts exactly as a new one would.
template <class T, class... Args>
std::unique_ptr<T> Renew(std::unique_ptr<T> spare, Args&&... args) {
    if (!spare) return std::make_unique<T>(std::forward<Args>(args)...);
    T* at = spare.release();
    at->~T();
    return std::unique_ptr<T>(new (at) T(std::forward<Args>(args)...));
}

// A shape whose kind stays is rebuilt in its own memory: a shrinking coin
// rescales its trigger every step, and a new shape each time would go to the
// heap in the middle of a fight.
template <class T, class... Args>
T& RenewShape(std::unique_ptr<btCollisionShape>& shape, Args&&... args) {
    std::unique_ptr<T> spare;
    if (shape && typeid(*shape) == typeid(T)) spare.reset(static_cast<T*>(shape.release()));
    std::unique_ptr<T> made = Renew(std::move(spare), std::forward<Args>(args)...);
    T& at = *made;
    shape = std::move(made);
    return at;
}

}  // namespace

void BulletScene::BuildShape(ColliderProxy& p) {
    const ShapeDesc& d = p.desc;
    const Vector3 s = p.scale;
    constexpr float kPi = math::kPi;
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            Vector3 half = glm::max(d.size * s * 0.5f, Vector3(kMinSize));
            float minHalf = std::min({half.x, half.y, half.z});
            btBoxShape& box = RenewShape<btBoxShape>(p.shape, ToBt(half));
            // Bullet keeps the margin inside the box; thin walls need a thin one.
            box.setMargin(std::min(0.04f, 0.2f * minHalf));
            p.minExtent = minHalf;
            p.volume = 8.0f * half.x * half.y * half.z;
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            float r = MaxOf(d.radius * std::max({s.x, s.y, s.z}), kMinSize);
            RenewShape<btSphereShape>(p.shape, r);
            p.minExtent = r;
            p.volume = 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            int axis = std::clamp(d.axis, 0, 2);
            float across = axis == 0   ? MaxOf(s.y, s.z)
                           : axis == 1 ? MaxOf(s.x, s.z)
                                       : MaxOf(s.x, s.y);
            float r = MaxOf(d.radius * across, kMinSize);
            float cylinder = MaxOf(d.height * s[axis] - 2.0f * r, 0.0f);
            if (axis == 0)
                RenewShape<btCapsuleShapeX>(p.shape, r, cylinder);
            else if (axis == 1)
                RenewShape<btCapsuleShape>(p.shape, r, cylinder);
            else
                RenewShape<btCapsuleShapeZ>(p.shape, r, cylinder);
            p.minExtent = r;
            p.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
    }
    p.shape->setUserPointer(&p);
}

// ----- poses -----

btTransform BulletScene::WorldPose(const ColliderProxy& p) const {
    const Transform& t = p.collider->transform();
    return MakeBtPose(t.TransformPoint(p.collider->center()), glm::normalize(t.rotation()));
}

// Built from the local transforms between the collider and its body, so the
// result is bit-for-bit the same while nothing in between changes: a body
// moving does not look like its parts moving.
btTransform BulletScene::LocalPose(const ColliderProxy& p, const BodyProxy& b) const {
    const Transform* bodyT = &b.rb->transform();
    Matrix4 m(1.0f);
    Quaternion q = math::Identity();
    for (const Transform* x = &p.collider->transform(); x && x != bodyT; x = x->parent()) {
        m = math::TRS(x->localPosition(), x->localRotation(), x->localScale()) * m;
        q = x->localRotation() * q;
    }
    Vector3 pos = bodyT->lossyScale() * Vector3(m * Vector4(p.collider->center(), 1.0f));
    return MakeBtPose(pos, glm::normalize(q));
}

btTransform BulletScene::PivotPose(const BodyProxy& b) const {
    const Transform& t = b.rb->transform();
    return MakeBtPose(t.position(), glm::normalize(t.rotation()));
}

BodyProxy* BulletScene::FindBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->proxy_)
            return rb->proxy_;
    return nullptr;
}

// ----- collider homes -----

void BulletScene::MakeOwnObject(ColliderProxy& p) {
    auto o = Renew(std::move(p.spareObject));
    o->setCollisionShape(p.shape.get());
    o->setUserPointer(&p);
    o->setUserIndex(kColliderProxy);
    btTransform pose = WorldPose(p);
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    o->setFriction(kFriction);
    if (p.trigger) {
        // Always awake, so a trigger notices sleeping bodies and statics.
        o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        o->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->forceActivationState(ISLAND_SLEEPING);
    }
    o->setUserIndex2(Bt::kUnboxed);
    bt_->world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
    p.object = std::move(o);
}

void BulletScene::AttachToBody(ColliderProxy& p, BodyProxy& b) {
    p.body = &b;
    p.local = LocalPose(p, b);
    btTransform shifted = p.local;
    shifted.setOrigin(p.local.getOrigin() - ToBt(b.com));
    p.childIndex = b.compound->getNumChildShapes();
    b.compound->addChildShape(shifted, p.shape.get());
    b.solids.push_back(&p);
    b.massDirty = true;
    ForgetPairs(*b.body);
    b.body->activate(true);
}

void BulletScene::DetachFromBody(ColliderProxy& p) {
    BodyProxy& b = *p.body;
    auto i = static_cast<std::size_t>(p.childIndex);
    // The body may be using this part's shape as its own; the part's shape
    // may be deleted next, so fall back to the compound at once.
    if (b.body->getCollisionShape() == p.shape.get()) {
        b.body->setCollisionShape(b.compound.get());
        b.single = false;
    }
    // Bullet moves the last child into the gap; the list follows.
    b.compound->removeChildShapeByIndex(p.childIndex);
    b.solids[i] = b.solids.back();
    b.solids[i]->childIndex = p.childIndex;
    b.solids.pop_back();
    b.massDirty = true;
    ForgetPairs(*b.body);
    b.body->activate(true);
    p.childIndex = -1;
    p.body = nullptr;
}

void BulletScene::Home(ColliderProxy& p) {
    BodyProxy* b = FindBody(*p.collider);
    if (b && !p.trigger) {
        AttachToBody(p, *b);
        return;
    }
    p.body = b;
    MakeOwnObject(p);
    if (b) b->triggers.push_back(&p);
}

void BulletScene::Unhome(ColliderProxy& p) {
    if (p.childIndex >= 0) {
        DetachFromBody(p);
        return;
    }
    if (p.body) std::erase(p.body->triggers, &p);
    if (p.object) {
        bt_->world.removeCollisionObject(p.object.get());
        p.spareObject = std::move(p.object);
    }
    p.body = nullptr;
}

void BulletScene::ForgetPairs(btCollisionObject& o) {
    // Cached contact algorithms refer to the old shapes; Bullet makes new
    // ones at the next step, so the pairs themselves (and contacts) go on.
    if (btBroadphaseProxy* h = o.getBroadphaseHandle())
        bt_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(h, &bt_->dispatcher);
}

void BulletScene::Readd(btCollisionObject& o, bool isBody) {
    if (isBody) {
        auto& rb = static_cast<btRigidBody&>(o);
        bt_->world.removeRigidBody(&rb);
        bt_->world.addRigidBody(&rb);
    } else {
        bt_->world.removeCollisionObject(&o);
        o.setUserIndex2(Bt::kUnboxed);
        bt_->world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
    }
}

void BulletScene::SetLayerCollision(int a, int b, bool collide) {
    settings_.SetCollides(a, b, collide);
    RefilterAll();
}

void BulletScene::RefilterAll() {
    for (auto& c : colliders_)
        if (c->object) Readd(*c->object, false);
    for (auto& b : bodies_) Readd(*b->body, true);
}

// ----- membership -----

namespace {

template <class P>
std::unique_ptr<P> TakeAt(std::vector<std::unique_ptr<P>>& list, std::size_t i) {
    assert(i < list.size());
    std::unique_ptr<P> owned = std::move(list[i]);
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->listIndex = i;
    }
    list.pop_back();
    return owned;
}

template <class P>
P& PutLast(std::vector<std::unique_ptr<P>>& list, std::unique_ptr<P> owned) {
    owned->listIndex = list.size();
    list.push_back(std::move(owned));
    return *list.back();
}

}  // namespace

ColliderProxy& BulletScene::AddCollider(Collider& c, std::uint32_t serial, ColliderProxy* parked) {
    std::unique_ptr<ColliderProxy> owned;
    if (parked) {
        assert(parkedColliders_[parked->listIndex].get() == parked);
        owned = TakeAt(parkedColliders_, parked->listIndex);
    } else {
        owned = std::make_unique<ColliderProxy>();
    }
    ColliderProxy& p = PutLast(colliders_, std::move(owned));
    p.collider = &c;
    p.scene = this;
    p.serial = serial;
    const Transform& t = c.transform();
    p.trigger = c.isTrigger();
    p.layer = c.gameObject().layer();
    const ShapeDesc desc = c.shape();
    const Vector3 scale = glm::abs(t.lossyScale());
    if (!p.shape || !(desc == p.desc) || c.center() != p.center || scale != p.scale) {
        p.desc = desc;
        p.center = c.center();
        p.scale = scale;
        BuildShape(p);
    }
    p.version = t.version();
    p.edits = c.edits_;
    Home(p);
    changed_ = true;
    return p;
}

ColliderProxy* BulletScene::RemoveCollider(ColliderProxy& p) {
    changed_ = true;
    Unhome(p);
    assert(p.listIndex < colliders_.size() && colliders_[p.listIndex].get() == &p);
    return &PutLast(parkedColliders_, TakeAt(colliders_, p.listIndex));
}

void BulletScene::DropParked(ColliderProxy& parked) {
    assert(parkedColliders_[parked.listIndex].get() == &parked);
    TakeAt(parkedColliders_, parked.listIndex);  // deletes the proxy, its shape and object
}

void BulletScene::MakeBody(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody::btRigidBodyConstructionInfo info(MaxOf(rb.mass(), 1e-7f), nullptr,
                                                  b.compound.get(), btVector3(1, 1, 1));
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    info.m_friction = kFriction;
    b.body = Renew(std::move(b.body), info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyProxy);
    // Gravity is per body (useGravity); no gyroscopic terms, which would make
    // a turning body drift off the axes it was told to turn about.
    b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
}

BodyProxy& BulletScene::AddBody(Rigidbody& rb, BodyProxy* parked) {
    std::unique_ptr<BodyProxy> owned;
    if (parked) {
        assert(parkedBodies_[parked->listIndex].get() == parked);
        owned = TakeAt(parkedBodies_, parked->listIndex);
        // Everything but the Bullet objects (and the lists' room) as new.
        std::unique_ptr<btCompoundShape> compound = std::move(owned->compound);
        std::unique_ptr<btRigidBody> body = std::move(owned->body);
        std::vector<ColliderProxy*> solids = std::move(owned->solids);
        std::vector<ColliderProxy*> triggers = std::move(owned->triggers);
        *owned = BodyProxy{};
        owned->compound = std::move(compound);
        owned->body = std::move(body);
        owned->solids = std::move(solids);
        owned->triggers = std::move(triggers);
    } else {
        owned = std::make_unique<BodyProxy>();
        // No dynamic AABB tree: bodies have a handful of parts.
        owned->compound = std::make_unique<btCompoundShape>(false);
    }
    BodyProxy& b = PutLast(bodies_, std::move(owned));
    changed_ = true;
    b.rb = &rb;
    MakeBody(b);
    btTransform pose = PivotPose(b);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.sweepFrom = pose;
    b.version = rb.transform().version();
    bt_->world.addRigidBody(b.body.get());
    ApplyBodySettings(b, true);
    rb.proxy_ = &b;
    // Colliders below that now belong to this body move into its compound.
    found_.clear();
    rb.gameObject().GetComponentsInChildren(found_);
    for (Collider* c : found_) {
        ColliderProxy* cp = c->proxy_;
        if (!cp || cp->body == &b || FindBody(*c) != &b) continue;
        Unhome(*cp);
        Home(*cp);
    }
    return b;
}

BodyProxy* BulletScene::RemoveBody(BodyProxy& b, bool objectGoingInactive) {
    changed_ = true;
    bt_->world.removeRigidBody(b.body.get());
    // Parts lose their home. When the whole subtree is going inactive they
    // are about to leave anyway; otherwise they find a new one now.
    parts_.assign(b.solids.begin(), b.solids.end());
    parts_.insert(parts_.end(), b.triggers.begin(), b.triggers.end());
    for (ColliderProxy* s : b.solids) {
        s->childIndex = -1;
        s->body = nullptr;
    }
    b.solids.clear();
    for (ColliderProxy* t : b.triggers) t->body = nullptr;
    b.triggers.clear();
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    b.rb->proxy_ = nullptr;
    if (!objectGoingInactive) {
        for (ColliderProxy* p : parts_) {
            Unhome(*p);
            Home(*p);
        }
    }
    assert(b.listIndex < bodies_.size() && bodies_[b.listIndex].get() == &b);
    return &PutLast(parkedBodies_, TakeAt(bodies_, b.listIndex));
}

void BulletScene::DropParked(BodyProxy& parked) {
    assert(parkedBodies_[parked.listIndex].get() == &parked);
    TakeAt(parkedBodies_, parked.listIndex);
}

void BulletScene::ApplyBodySettings(BodyProxy& b, bool kinematicChanged) {
    changed_ = true;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    body.setDamping(1.0f - std::exp(-rb.drag()), 1.0f - std::exp(-rb.angularDrag()));
    int c = rb.constraints();
    using RC = RigidbodyConstraints;
    body.setLinearFactor(btVector3((c & RC::FreezePositionX) ? 0 : 1,
                                   (c & RC::FreezePositionY) ? 0 : 1,
                                   (c & RC::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3((c & RC::FreezeRotationX) ? 0 : 1,
                                    (c & RC::FreezeRotationY) ? 0 : 1,
                                    (c & RC::FreezeRotationZ) ? 0 : 1));
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
    if (rb.isKinematic())
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (kinematicChanged) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.forceActivationState(rb.isKinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.activate(true);
    }
    // Mass and inertia (and the gravity force, which is scaled by mass).
    b.massDirty = true;
    RecomputeMass(b);
}

void BulletScene::SetGravity(const Vector3& g) {
    settings_.gravity = g;
    bt_->world.setGravity(ToBt(g));
    for (auto& b : bodies_) {
        ApplyBodySettings(*b, false);
        b->body->activate(true);
    }
}

namespace {

// Volume-weighted centre of the parts; exactly the part's centre for a lone
// part, so that it sits at the body's origin.
Vector3 CentreOfMass(const BodyProxy& b) {
    if (b.solids.size() == 1) return FromBt(b.solids[0]->local.getOrigin());
    Vector3 com(0.0f);
    float volume = 0.0f;
    for (const ColliderProxy* s : b.solids) {
        com += FromBt(s->local.getOrigin()) * s->volume;
        volume += s->volume;
    }
    return volume > 0.0f ? com / volume : Vector3(0.0f);
}

float SmallestPart(const BodyProxy& b) {
    float m = 0.0f;
    for (const ColliderProxy* s : b.solids)
        m = m == 0.0f ? s->minExtent : std::min(m, s->minExtent);
    return m;
}

}  // namespace

bool BulletScene::ChooseShape(BodyProxy& b) {
    btRigidBody& body = *b.body;
    const bool single =
        b.solids.size() == 1 && b.solids[0]->local.getRotation() == btQuaternion::getIdentity();
    btCollisionShape* shape = single ? b.solids[0]->shape.get() : b.compound.get();
    if (body.getCollisionShape() != shape) {
        body.setCollisionShape(shape);
        ForgetPairs(body);
    }
    // A lone part's layer is checked by the broadphase, which only asks when
    // a pair starts, and the broadphase files a body under its parts' layers:
    // changing mode or layers means finding pairs again.
    bool refilter = b.refilter || single != b.single;
    if (const btBroadphaseProxy* h = body.getBroadphaseHandle())
        refilter = refilter || !(LayeredBroadphase::LayersOf(*h) == bt_->filter.Classify(body));
    b.single = single;
    b.refilter = false;
    return refilter;
}

void BulletScene::RecomputeMass(BodyProxy& b) {
    btRigidBody& body = *b.body;
    Rigidbody& rb = *b.rb;
    const btTransform pivot =
        body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-b.com));
    const btTransform fromPivot =
        b.sweepFrom * btTransform(btQuaternion::getIdentity(), ToBt(-b.com));
    const Vector3 com = CentreOfMass(b);
    const bool refilter = ChooseShape(b);
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        btTransform shifted = b.solids[i]->local;
        shifted.setOrigin(shifted.getOrigin() - ToBt(com));
        b.compound->updateChildTransform(static_cast<int>(i), shifted, false);
    }
    b.compound->recalculateLocalAabb();
    b.com = com;
    if (rb.isKinematic()) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        float mass = MaxOf(rb.mass(), 1e-7f);
        btVector3 inertia(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        if (!b.solids.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    body.setGravity(rb.useGravity() && !rb.isKinematic() ? ToBt(settings_.gravity)
                                                         : btVector3(0, 0, 0));
    body.updateInertiaTensor();
    const btTransform shift(btQuaternion::getIdentity(), ToBt(com));
    body.setWorldTransform(pivot * shift);
    body.setInterpolationWorldTransform(pivot * shift);
    b.sweepFrom = fromPivot * shift;
    // Bullet's own sweep for fast dynamic bodies (grenades, shells).
    const float smallest = SmallestPart(b);
    body.setCcdMotionThreshold(rb.isKinematic() ? 0.0f : smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.4f);
    if (body.getBroadphaseHandle()) {
        if (refilter)
            Readd(body, true);
        else
            bt_->world.updateSingleAabb(&body);
    }
    b.massDirty = false;
}

Bounds BulletScene::BoundsOf(const ColliderProxy& p) const {
    btVector3 lo, hi;
    if (p.object) {
        p.shape->getAabb(p.object->getWorldTransform(), lo, hi);
    } else if (p.body && p.childIndex >= 0) {
        p.shape->getAabb(
            p.body->body->getWorldTransform() * p.body->compound->getChildTransform(p.childIndex),
            lo, hi);
    } else {
        Vector3 c = p.collider->transform().TransformPoint(p.collider->center());
        return Bounds{c, c};
    }
    return Bounds{FromBt(lo), FromBt(hi)};
}

// ----- copies -----

ColliderProxy& BulletScene::PrepareCollider(const Collider& c) {
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    // What AddCollider compares against: unchanged by the time it is
    // switched on, the shape is used as it is.
    p.desc = c.shape();
    p.center = c.center();
    p.scale = glm::abs(c.transform().lossyScale());
    BuildShape(p);
    // The home it will find, as far as a detached copy tells: a trigger or
    // a collider with no body above keeps an object of its own.
    if (c.isTrigger() || !c.gameObject().GetComponentInParent<Rigidbody>())
        p.spareObject = std::make_unique<btCollisionObject>();
    PutLast(parkedColliders_, std::move(owned));
    const std::size_t all = colliders_.size() + parkedColliders_.size();
    KeepRoom(colliders_, all);
    KeepRoom(parkedColliders_, all);
    return p;
}

BodyProxy& BulletScene::PrepareBody(Rigidbody& rb) {
    // Its parts: the colliders below whose nearest body is this one.
    found_.clear();
    rb.gameObject().GetComponentsInChildren(found_, true);
    int solids = 0, triggers = 0;
    for (const Collider* c : found_) {
        if (c->gameObject().GetComponentInParent<Rigidbody>() != &rb) continue;
        ++(c->isTrigger() ? triggers : solids);
    }
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& b = *owned;
    b.compound = std::make_unique<btCompoundShape>(false, solids);
    b.rb = &rb;
    MakeBody(b);  // built again on entry, in this memory
    b.rb = nullptr;
    b.solids.reserve(static_cast<std::size_t>(solids));
    b.triggers.reserve(static_cast<std::size_t>(triggers));
    PutLast(parkedBodies_, std::move(owned));
    const std::size_t all = bodies_.size() + parkedBodies_.size();
    KeepRoom(bodies_, all);
    KeepRoom(parkedBodies_, all);
    // RemoveBody's scratch list (AddBody's, found_, has room for all of
    // them now).
    KeepRoom(parts_, static_cast<std::size_t>(solids + triggers));
    return b;
}

}  // namespace engine

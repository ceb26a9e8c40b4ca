// Ray casts and overlap queries of a BulletScene.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletScene.h"
#include "platform/physics/BulletSceneBt.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Turns what Bullet hit into the collider behind it. An object tagged kColliderProxy carries its
// proxy directly; a body is looked up by child index, so its solids must stay in the order of the
// compound's children. Gives null for an untagged object, and for a body of several parts when the
// index names none of them.
ColliderProxy* PartOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kColliderProxy)
        return static_cast<ColliderProxy*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyProxy) return nullptr;
    auto* b = static_cast<BodyProxy*>(o->getUserPointer());
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->solids.size())
        return b->solids[static_cast<std::size_t>(childIndex)];
    return b->solids.size() == 1 ? b->solids[0] : nullptr;  // a body using its lone part's shape
}

struct QueryFilter {
    int mask;
    bool triggers;
    // Queries run right after a sync, which leaves every proxy on its
    // object's layer.
    bool Accepts(const ColliderProxy& c) const {
        return LayerMask::Contains(mask, c.layer) && (triggers || !c.trigger);
    }
    // Broadphase stage: bodies pass (their parts are checked one by one).
    bool MayAccept(const btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kBodyProxy) return true;
        if (o->getUserIndex() != kColliderProxy) return false;
        return Accepts(*static_cast<const ColliderProxy*>(o->getUserPointer()));
    }
};

struct RayHitRecord {
    ColliderProxy* collider;
    // Place of the hit along the ray: 0 at its start, 1 at its far end.
    float fraction;
    btVector3 normal;
};

// Nearest accepted hit, or every accepted hit with `all`.
struct RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool all;
    // Used only with `all`; Raycast passes null.
    std::vector<RayHitRecord>* hits;
    RayHitRecord best{nullptr, 1.0f, btVector3(0, 0, 0)};

    RayCallback(QueryFilter f, bool everyHit, std::vector<RayHitRecord>* out)
        : filter(f), all(everyHit), hits(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // Bullet's compound ray test reports the child it hit in m_triangleIndex; with no shape
        // info, -1 leaves PartOf to fall back on a lone part.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = PartOf(r.m_collisionObject, index);
        // A refused part must leave the fraction as it is, or it would hide an accepted one
        // farther along the ray.
        if (!c || !filter.Accepts(*c)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        RayHitRecord rec{c, r.m_hitFraction, n};
        if (all) {
            // The fraction stays at 1 here, so the ray is never shortened: hits at 0.6, 0.2 and
            // 0.9 are all kept, in the order Bullet finds them.
            hits->push_back(rec);
            return m_closestHitFraction;
        }
        best = rec;
        m_collisionObject = r.m_collisionObject;
        // Bullet drops candidates beyond this fraction, so each hit that gets here is nearer than
        // the last and can replace it without a comparison.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* query;
    std::vector<Collider*>* out;
    std::vector<std::uint32_t>* serials;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A point with a gap is no overlap; exact touching, at distance 0, counts.
        if (cp.getDistance() > 0) return 0;
        // The query object can be on either side of the pair.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        // Inside a compound the wrapper carries the part's own shape.
        auto* c = static_cast<ColliderProxy*>(other->getCollisionShape()->getUserPointer());
        if (!c || !filter.Accepts(*c)) return 0;
        // One pair can give several contact points, such as the corners of a resting box, but a
        // collider is listed once. Both lists grow together, so index i means the same collider in
        // each; Overlap's sorting relies on that.
        if (std::find(serials->begin(), serials->end(), c->serial) != serials->end()) return 0;
        serials->push_back(c->serial);
        out->push_back(c->collider);
        return 0;
    }
};

// For the length of one query, the broadphase walks only the trees of the
// layers it asks for: sight rays through a crowd never enter the crowd's.
LayeredBroadphase::LayerScope QueryLayers(LayeredBroadphase& broadphase, int mask) {
    // The caller must hold the scope in a named local until its query returns. A mask of -1
    // becomes 0xFFFFFFFF, every layer.
    return {broadphase, static_cast<std::uint32_t>(mask)};
}

// `length` must be the distance between `from` and `to`: on a ray of 20, fraction 0.25 gives
// distance 5.
void FillHit(const RayHitRecord& r, const btVector3& from, const btVector3& to, float length,
             RaycastHit& hit) {
    Collider& c = *r.collider->collider;
    hit.collider = &c;
    hit.gameObject = &c.gameObject();
    hit.transform = &c.transform();
    hit.rigidbody = r.collider->body ? r.collider->body->rb : nullptr;
    hit.point = FromBt(from.lerp(to, r.fraction));
    hit.normal = math::Normalized(FromBt(r.normal));
    hit.distance = r.fraction * length;
}

}  // namespace

// `hit` may be null when only the answer matters, and is left untouched on a miss.
bool BulletScene::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int mask,
                          bool triggers, RaycastHit* hit) {
    Vector3 d = math::Normalized(dir);
    float length = std::min(maxDistance, Physics::kMaxRayDistance);
    // Written as a negated test so that a NaN distance, which std::min passes on from its first
    // argument, is refused along with zero and negative ones.
    if (d == Vector3(0.0f) || !(length > 0.0f)) return false;
    btVector3 from = ToBt(origin), to = ToBt(origin + d * length);
    RayCallback cb(QueryFilter{mask, triggers}, false, nullptr);
    const auto layers = QueryLayers(bt_->broadphase, mask);
    bt_->world.rayTest(from, to, cb);
    if (!cb.best.collider) return false;
    if (hit) FillHit(cb.best, from, to, length, *hit);
    return true;
}

void BulletScene::RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, int mask,
                             bool triggers, std::vector<RaycastHit>& out) {
    // Cleared before the early return, so a refused ray leaves no old hits behind.
    out.clear();
    Vector3 d = math::Normalized(dir);
    float length = std::min(maxDistance, Physics::kMaxRayDistance);
    if (d == Vector3(0.0f) || !(length > 0.0f)) return;
    btVector3 from = ToBt(origin), to = ToBt(origin + d * length);
    std::vector<RayHitRecord> records;
    RayCallback cb(QueryFilter{mask, triggers}, true, &records);
    const auto layers = QueryLayers(bt_->broadphase, mask);
    bt_->world.rayTest(from, to, cb);
    // Nearest first, with equal fractions settled by serial so that the order does not hang on the
    // tree walk: (0.5, serial 9), (0.5, serial 4), (0.2, serial 7) come out as 7, 4, 9.
    std::sort(records.begin(), records.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : a.collider->serial < b.collider->serial;
    });
    for (const RayHitRecord& r : records) FillHit(r, from, to, length, out.emplace_back());
}

// Any kind other than Box is tested as a sphere. The scratch lists are members that keep their
// room between calls, so two overlaps on one scene must not run at once.
void BulletScene::Overlap(const ShapeDesc& shape, const Vector3& centre, const Quaternion& rotation,
                          int mask, bool triggers, std::vector<Collider*>& out) {
    out.clear();
    // Query shapes live on the stack: nothing is allocated for them.
    btSphereShape sphere(std::max(shape.radius, 1e-4f));
    // Bullet takes half extents, and the floor keeps a flat box from having none: size (2, 0, 1)
    // becomes (1, 0.0001, 0.5).
    btBoxShape box(ToBt(glm::max(shape.size * 0.5f, Vector3(1e-4f))));
    // The margin is a fifth of the thinnest half extent, at most 0.04, so it cannot swallow a thin
    // box: a thinnest side of 0.1 gives 0.01, while a side of 1 would give 0.1 and is capped.
    box.setMargin(std::min(
        0.04f,
        0.2f * std::max(std::min({shape.size.x, shape.size.y, shape.size.z}) * 0.5f, 1e-4f)));
    btCollisionObject query;
    query.setCollisionShape(shape.kind == ShapeDesc::Kind::Box
                                ? static_cast<btCollisionShape*>(&box)
                                : static_cast<btCollisionShape*>(&sphere));
    query.setWorldTransform(MakeBtPose(centre, glm::normalize(rotation)));
    std::vector<std::uint32_t>& serials = overlapSerials_;
    serials.clear();
    OverlapCallback cb;
    cb.filter = QueryFilter{mask, triggers};
    cb.query = &query;
    cb.out = &out;
    cb.serials = &serials;
    const auto layers = QueryLayers(bt_->broadphase, mask);
    bt_->world.contactTest(&query, cb);
    // Bullet's candidate order follows its tree; give a stable one instead.
    std::vector<std::pair<std::uint32_t, Collider*>>& order = overlapOrder_;
    order.clear();
    // Pairs sort by serial first, and no serial is listed twice, so the pointers never decide the
    // order. The sorted colliders then overwrite `out` in place.
    for (std::size_t i = 0; i < out.size(); ++i) order.emplace_back(serials[i], out[i]);
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i) out[i] = order[i].second;
}

}  // namespace engine

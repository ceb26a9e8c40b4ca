#include "platform/physics/PrimitiveCollision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::collide {
namespace {

// Below this a segment counts as touching the box or the other segment:
// the normal then comes from the overlap, not from the gap's direction.
constexpr btScalar kTouching = btScalar(1e-6);

btScalar SquaredDistanceToBox(const btVector3& p, const btVector3& h) {
    btScalar sum = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar excess = std::max(std::abs(p[i]) - h[i], btScalar(0));
        sum += excess * excess;
    }
    return sum;
}

// The parameter along a + t·d (t in [0, 1]) closest to the box, and the
// squared distance there. Between the parameters where the segment crosses
// one of the box's six planes every coordinate stays on one side, so the
// squared distance is a single quadratic there: minimise each piece exactly.
btScalar ClosestToBox(const btVector3& a, const btVector3& d, const btVector3& h, btScalar& best) {
    btScalar ts[8];
    int n = 0;
    ts[n++] = 0;
    ts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (btScalar side : {-h[i], h[i]}) {
            const btScalar t = (side - a[i]) / d[i];
            if (t > 0 && t < 1) ts[n++] = t;
        }
    }
    // At most eight: an insertion sort.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && ts[j] < ts[j - 1]; --j) std::swap(ts[j], ts[j - 1]);
    btScalar bestDistance = SIMD_INFINITY;
    best = 0;
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar t0 = ts[k], t1 = ts[k + 1];
        const btScalar mid = btScalar(0.5) * (t0 + t1);
        btScalar num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar p = a[i] + mid * d[i];
            if (p > h[i])
                num += d[i] * (a[i] - h[i]);
            else if (p < -h[i])
                num += d[i] * (a[i] + h[i]);
            else
                continue;
            den += d[i] * d[i];
        }
        const btScalar t = den > 0 ? std::clamp(-num / den, t0, t1) : t0;
        const btScalar dist = SquaredDistanceToBox(a + t * d, h);
        if (dist < bestDistance) {
            bestDistance = dist;
            best = t;
            if (dist == 0) break;
        }
    }
    return bestDistance;
}

}  // namespace

int CapsuleBox(const btVector3& a, const btVector3& b, btScalar r, const btVector3& h,
               btScalar maxSeparation, bool onePoint, Contact out[2]) {
    const btVector3 d = b - a;
    btScalar t = 0;
    const btScalar dist2 = ClosestToBox(a, d, h, t);
    const btScalar reach = r + maxSeparation;
    // Written so that a pose gone to NaN makes no contact (and picks no face).
    if (reach < 0 || !(dist2 <= reach * reach)) return 0;
    const btVector3 p = a + t * d;
    int axis = -1;
    btScalar sign = 1;
    if (dist2 > kTouching * kTouching) {
        const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                          std::clamp(p.z(), -h.z(), h.z()));
        int outside = 0;
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i]) > h[i]) {
                ++outside;
                axis = i;
                sign = p[i] > 0 ? 1 : -1;
            }
        if (outside != 1) {
            // Nearest to an edge or a corner: one point, whatever the tilt.
            const btScalar dist = std::sqrt(dist2);
            out[0] = Contact{q, (p - q) / dist, dist - r};
            return 1;
        }
    } else {
        // The segment itself reaches into the box: out through the face
        // that needs the shortest push.
        btScalar shortest = SIMD_INFINITY;
        for (int i = 0; i < 3; ++i)
            for (btScalar s : {btScalar(-1), btScalar(1)}) {
                const btScalar push = h[i] - std::min(s * a[i], s * b[i]);
                if (push < shortest) {
                    shortest = push;
                    axis = i;
                    sign = s;
                }
            }
    }
    // Nearest to a face: the gap to its plane changes linearly along the
    // segment, so the stretch over the face has its extremes at its two ends;
    // a capsule lying on the face touches at both.
    btScalar t0 = 0, t1 = 1;
    for (int j = 0; j < 3; ++j) {
        if (j == axis || d[j] == 0) continue;
        btScalar lo = (-h[j] - a[j]) / d[j], hi = (h[j] - a[j]) / d[j];
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
    }
    if (t0 > t1) t0 = t1 = t;  // rounding at a face's rim
    btVector3 normal(0, 0, 0);
    normal[axis] = sign;
    int count = 0;
    auto add = [&](btScalar at) {
        const btVector3 e = a + at * d;
        const btScalar separation = sign * e[axis] - h[axis] - r;
        if (separation > maxSeparation) return;
        btVector3 onFace = e;
        onFace[axis] = sign * h[axis];
        out[count++] = Contact{onFace, normal, separation};
    };
    add(t0);
    // Ends closer than this are one contact to the manifold anyway.
    constexpr btScalar kDistinct = btScalar(1e-3);
    if ((t1 - t0) * d.length() > kDistinct) add(t1);
    if (onePoint && count == 2) {
        if (out[1].separation < out[0].separation) out[0] = out[1];
        count = 1;
    }
    return count;
}

bool SphereCapsule(const btVector3& c, btScalar rc, const btVector3& a, const btVector3& b,
                   btScalar r, const btVector3& across, btScalar maxSeparation, Contact& out) {
    const btVector3 d = b - a;
    const btScalar len2 = d.length2();
    const btScalar t = len2 > 0 ? std::clamp((c - a).dot(d) / len2, btScalar(0), btScalar(1)) : 0;
    const btVector3 q = a + t * d;
    const btVector3 v = c - q;
    const btScalar dist2 = v.length2();
    const btScalar reach = rc + r + maxSeparation;
    if (reach < 0 || !(dist2 <= reach * reach)) return false;
    const btScalar dist = std::sqrt(dist2);
    const btVector3 n = dist > kTouching ? v / dist : across;
    out = Contact{q + n * r, n, dist - rc - r};
    return true;
}

namespace {

// Spheres first, then capsules, then boxes: a pair's first shape is the
// rounder one, which the functions above take as the first.
int Rank(const btCollisionObjectWrapper* w) {
    switch (w->getCollisionShape()->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return 0;
        case CAPSULE_SHAPE_PROXYTYPE:
            return 1;
        default:
            return 2;
    }
}

// A sphere or capsule as the segment its surface is round about, in world
// space.
struct Segment {
    btVector3 a, b;
    btScalar r;
};

Segment SegmentOf(const btCollisionObjectWrapper* w) {
    const btTransform& pose = w->getWorldTransform();
    const btCollisionShape* shape = w->getCollisionShape();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return {pose.getOrigin(), pose.getOrigin(),
                static_cast<const btSphereShape*>(shape)->getRadius()};
    auto* capsule = static_cast<const btCapsuleShape*>(shape);
    const btVector3 half =
        pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    return {pose.getOrigin() - half, pose.getOrigin() + half, capsule->getRadius()};
}

class PrimitiveAlgorithm : public btActivatingCollisionAlgorithm {
  public:
    PrimitiveAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
                       const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
        : btActivatingCollisionAlgorithm(ci, w0, w1), manifold_(shared) {
        if (!manifold_) {
            manifold_ =
                m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
            own_ = true;
        }
    }

    ~PrimitiveAlgorithm() override {
        if (own_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& /*info*/, btManifoldResult* result) override {
        if (!manifold_) return;
        result->setPersistentManifold(manifold_);
        const btCollisionObjectWrapper* first = w0;
        const btCollisionObjectWrapper* second = w1;
        if (Rank(first) > Rank(second)) std::swap(first, second);
        const btScalar maxSeparation =
            manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
        // A trigger only asks whether the two overlap.
        const bool onePoint = !first->getCollisionObject()->hasContactResponse() ||
                              !second->getCollisionObject()->hasContactResponse();
        const Segment s = SegmentOf(first);
        Contact contacts[2];
        int count = 0;
        if (Rank(second) == 2) {
            const btTransform& pose = second->getWorldTransform();
            const auto* box = static_cast<const btBoxShape*>(second->getCollisionShape());
            count = CapsuleBox(pose.invXform(s.a), pose.invXform(s.b), s.r,
                               box->getHalfExtentsWithMargin(), maxSeparation, onePoint, contacts);
            for (int i = 0; i < count; ++i) {
                contacts[i].pointOnB = pose * contacts[i].pointOnB;
                contacts[i].normalOnB = pose.getBasis() * contacts[i].normalOnB;
            }
        } else {
            const Segment other = SegmentOf(second);
            const auto* capsule = static_cast<const btCapsuleShape*>(second->getCollisionShape());
            const btVector3 across =
                second->getWorldTransform().getBasis().getColumn((capsule->getUpAxis() + 1) % 3);
            count = SphereCapsule(s.a, s.r, other.a, other.b, other.r, across, maxSeparation,
                                  contacts[0])
                        ? 1
                        : 0;
        }
        // Bullet takes the normal and point on the manifold's second body.
        const bool flip = manifold_->getBody1() != second->getCollisionObject();
        for (int i = 0; i < count; ++i) {
            const Contact& c = contacts[i];
            if (flip)
                result->addContactPoint(-c.normalOnB, c.pointOnB + c.normalOnB * c.separation,
                                        c.separation);
            else
                result->addContactPoint(c.normalOnB, c.pointOnB, c.separation);
        }
        if (own_ && manifold_->getNumContacts()) result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && own_) manifolds.push_back(manifold_);
    }

  private:
    btPersistentManifold* manifold_;
    bool own_ = false;
};

}  // namespace

btCollisionAlgorithm* PrimitiveAlgorithms::Create::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
    const btCollisionObjectWrapper* w1) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PrimitiveAlgorithm));
    return new (memory) PrimitiveAlgorithm(ci.m_manifold, ci, w0, w1);
}

void PrimitiveAlgorithms::RegisterWith(btCollisionDispatcher& dispatcher) {
    // Only the narrowphase of the step: queries keep Bullet's own tests.
    const std::pair<int, int> pairs[] = {
        {CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE},
        {SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE},
        {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE},
    };
    for (auto [x, y] : pairs) {
        dispatcher.registerCollisionCreateFunc(x, y, &create_);
        dispatcher.registerCollisionCreateFunc(y, x, &create_);
    }
}

}  // namespace engine::collide

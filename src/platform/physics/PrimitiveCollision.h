#pragma once
// Contacts for the pairs a crowd makes most: capsules and spheres against
// boxes (bodies on the ground, against walls) and spheres against capsules
// (sight and bite volumes on bodies). Bullet's general convex algorithm takes
// a capsule or sphere against a box through an iterative distance search and
// then a penetration search, the largest single cost of a step; these are
// closest points between a segment (a sphere is one of no length) and a box,
// which have an exact answer. A sphere against a capsule is the same with a
// second segment for the box, so trigger pairs of both kinds come here and
// make a single overlap point.
#include <btBulletCollisionCommon.h>

namespace engine::collide {

// A contact in Bullet's terms: the point on the second shape, the normal on
// the second shape pointing to the first, and the gap along it (negative
// while the two overlap).
struct Contact {
    btVector3 pointOnB;
    btVector3 normalOnB;
    btScalar separation = 0;
};

// A capsule (segment a-b, radius r) against a box with half extents h, both
// in the box's frame. Writes the contacts whose gap is at most maxSeparation
// and returns how many: two where a capsule lies along a face (its ends, cut
// to the face), else one. With onePoint, only the deepest contact.
int CapsuleBox(const btVector3& a, const btVector3& b, btScalar r, const btVector3& h,
               btScalar maxSeparation, bool onePoint, Contact out[2]);

// Closest points between a point and a segment, and the contact of a sphere
// (centre c, radius rc) against a capsule (segment a-b, radius r), the
// capsule being the second shape. Returns whether the gap is at most
// maxSeparation. `across` is a direction square to the segment, for a
// sphere centred on it.
bool SphereCapsule(const btVector3& c, btScalar rc, const btVector3& a, const btVector3& b,
                   btScalar r, const btVector3& across, btScalar maxSeparation, Contact& out);

// The creators of these contact algorithms, to be registered with a
// dispatcher that outlives none of them.
class PrimitiveAlgorithms {
  public:
    PrimitiveAlgorithms() = default;
    PrimitiveAlgorithms(const PrimitiveAlgorithms&) = delete;
    PrimitiveAlgorithms& operator=(const PrimitiveAlgorithms&) = delete;

    void RegisterWith(btCollisionDispatcher& dispatcher);

  private:
    struct Create : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override;
    };
    Create create_;
};

}  // namespace engine::collide

#pragma once
// Internal to the physics module: the Bullet objects behind a BulletScene.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletScene.h"
#include "platform/physics/LayeredBroadphase.h"

namespace engine {

struct BulletScene::Bt {
    // Which pairs the broadphase keeps (PairAllowed, per object), and which
    // layers each object is filed under.
    struct Filter : btOverlapFilterCallback, LayerClassifier {
        const BulletScene* scene = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
        LayerSet Classify(const btCollisionObject& o) const override;
    };

    // Bullet keeps contact algorithms and manifolds in fixed pools and goes
    // to the heap past them: room for the largest crowd's touching pairs.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 8192;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 8192;
        return info;
    }

    // Declaration order is construction order: each needs the ones above.
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    LayeredBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
};

}  // namespace engine

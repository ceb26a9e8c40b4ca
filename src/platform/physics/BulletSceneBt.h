#pragma once
// Internal to the physics module: the Bullet objects behind a BulletScene.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletScene.h"

namespace engine {

struct BulletScene::Bt {
    // Which pairs the broadphase keeps (PairAllowed, per object).
    struct Filter : btOverlapFilterCallback {
        const BulletScene* scene = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    // Declaration order is construction order: each needs the ones above.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
};

}  // namespace engine

#pragma once
// Internal to the physics module: the Bullet objects behind a BulletScene.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletScene.h"
#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/PrimitiveCollision.h"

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

    // The solver's working lists grow to exactly what a step needs, so a
    // crowd whose contacts creep up would make them grow step after step:
    // room for a large crowd from the start.
    struct Solver : btSequentialImpulseConstraintSolver {
        Solver() {
            constexpr int kBodies = 2048, kContacts = 4096, kJoints = 256;
            m_tmpSolverBodyPool.reserve(kBodies);
            m_tmpSolverContactConstraintPool.reserve(kContacts);
            m_tmpSolverContactFrictionConstraintPool.reserve(kContacts);
            m_tmpSolverNonContactConstraintPool.reserve(kJoints);
            m_orderTmpConstraintPool.reserve(kContacts);
            m_orderFrictionConstraintPool.reserve(kContacts);
            m_orderNonContactConstraintPool.reserve(kJoints);
            m_tmpConstraintSizesPool.reserve(kJoints);
            m_kinematicBodyUniqueIdToSolverBodyTable.reserve(kBodies);
        }
    };

    // Bullet's own version frees its list of sweep contacts every step and
    // grows it again; this one keeps the room. Bullet sweeps a fast body
    // against the world body by body (predictive contacts, then the motion
    // clamp), so each sweep walks only the trees its body's pairs may come
    // from: a bullet in a crowd skips the crowd's sight spheres.
    struct World : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void createPredictiveContacts(btScalar timeStep) override {
            for (int i = 0; i < m_predictiveManifolds.size(); ++i)
                m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
            m_predictiveManifolds.resize(0);
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                SweepingBody sweeping(*this, *m_nonStaticRigidBodies[i]);
                createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
            }
        }
        // Bullet's own also applies speculative restitution, which is never
        // switched on here.
        void integrateTransforms(btScalar timeStep) override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                SweepingBody sweeping(*this, *m_nonStaticRigidBodies[i]);
                integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
            }
        }

      private:
        class SweepingBody {
          public:
            SweepingBody(World& w, const btRigidBody& body)
                : broadphase_(static_cast<LayeredBroadphase&>(*w.getBroadphase())) {
                if (const btBroadphaseProxy* h = body.getBroadphaseHandle())
                    broadphase_.SetSweepLayers(LayeredBroadphase::LayersOf(*h).touches);
            }
            ~SweepingBody() { broadphase_.SetQueryLayers(~0u); }
            SweepingBody(const SweepingBody&) = delete;
            SweepingBody& operator=(const SweepingBody&) = delete;

          private:
            LayeredBroadphase& broadphase_;
        };
    };

    // Declaration order is construction order: each needs the ones above.
    btDefaultCollisionConfiguration config{PoolSizes()};
    collide::PrimitiveAlgorithms primitives;  // registered with the dispatcher
    btCollisionDispatcher dispatcher{&config};
    LayeredBroadphase broadphase;
    Solver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
};

}  // namespace engine

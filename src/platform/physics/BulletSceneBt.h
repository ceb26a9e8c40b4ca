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
    static constexpr int kPoolRoom = 8192;
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = kPoolRoom;
        info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolRoom;
        return info;
    }

    // The dispatcher's list of manifolds grows, like the pair cache, only at
    // a new peak: room for as many as the manifold pool holds.
    //
    // Two objects of their own (triggers, statics) that have not moved since
    // their pair was last tested would be tested to the same contacts again:
    // a crate's trigger on the ground, a spawner's volume over a nest. Their
    // manifold is kept as it stands. Each such object carries, in its third
    // user index, the number of the step its last move is for.
    struct Dispatcher : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* c, int room) : btCollisionDispatcher(c) {
            m_manifoldsPtr.reserve(room);
            setNearCallback(&NearCallback);
        }
        // The step the next dispatch is for.
        int step = 1;
        void MarkMoved(btCollisionObject& o) const { o.setUserIndex3(step); }

      private:
        static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                 const btDispatcherInfo& info) {
            const int step = static_cast<const Dispatcher&>(d).step;
            auto still = [step](const btBroadphaseProxy* p) {
                const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
                return o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT &&
                       o->getUserIndex3() != step;
            };
            if (pair.m_algorithm && still(pair.m_pProxy0) && still(pair.m_pProxy1)) return;
            defaultNearCallback(pair, d, info);
        }
    };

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

    // Objects of their own (statics, triggers) are boxed by hand whenever
    // they move (the sync); this marks, in their second user index, whether
    // the world has boxed one since it was put in the world.
    static constexpr int kUnboxed = 0, kBoxed = 1;

    // Bullet sweeps a fast body against the world body by body (predictive
    // contacts, then the motion clamp), so each sweep walks only the trees
    // its body's pairs may come from: a bullet in a crowd skips the crowd's
    // sight spheres.
    struct World : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

        // Bullet's own version boxes every awake object each step, every
        // trigger included though most have not moved; a trigger's first
        // box in the world is still made here, in the world's order, as
        // Bullet would.
        void updateAabbs() override {
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                btCollisionObject* o = m_collisionObjects[i];
                if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
                if (o->getInternalType() != btCollisionObject::CO_RIGID_BODY) {
                    if (o->getUserIndex2() == kBoxed) continue;
                    o->setUserIndex2(kBoxed);
                }
                updateSingleAabb(o);
            }
        }

        // Bullet's own version frees its list of sweep contacts every step
        // and grows it again; this one keeps the room.
        void createPredictiveContacts(btScalar timeStep) override {
            for (int i = 0; i < m_predictiveManifolds.size(); ++i)
                m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
            m_predictiveManifolds.resize(0);
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                const auto layers = SweepLayers(*m_nonStaticRigidBodies[i]);
                createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
            }
        }
        // Bullet's own also applies speculative restitution, which is never
        // switched on here.
        void integrateTransforms(btScalar timeStep) override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                const auto layers = SweepLayers(*m_nonStaticRigidBodies[i]);
                integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
            }
        }

      private:
        LayeredBroadphase::LayerScope SweepLayers(const btRigidBody& body) {
            auto& layered = static_cast<LayeredBroadphase&>(*getBroadphase());
            const btBroadphaseProxy* h = body.getBroadphaseHandle();
            if (!h) return {layered, ~0u};
            return {layered, LayeredBroadphase::LayersOf(*h).touches, true};
        }
    };

    // Declaration order is construction order: each needs the ones above.
    btDefaultCollisionConfiguration config{PoolSizes()};
    collide::PrimitiveAlgorithms primitives;  // registered with the dispatcher
    Dispatcher dispatcher{&config, kPoolRoom};
    LayeredBroadphase broadphase{kPoolRoom};
    Solver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
};

}  // namespace engine

#include "platform/physics/LayeredBroadphase.h"

#include <bit>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/core/Room.h"

namespace engine {
namespace {

// How far a leaf is fattened past its box, so that small moves neither
// touch the tree nor look for pairs again.
constexpr btScalar kLeafMargin = 0.05f;

bool Live(const btDbvtNode* leaf) {
    return static_cast<const btBroadphaseProxy*>(leaf->data)->m_clientObject != nullptr;
}

// The leaves of a tree that overlap one moved leaf, met in the order a
// tree-against-leaf walk meets them.
struct PairFinder : btDbvt::ICollide {
    btHashedOverlappingPairCache* cache;
    const btDbvtNode* leaf;
    void Process(const btDbvtNode* other) override {
        if (other == leaf || !Live(other) || !Live(leaf)) return;
        auto* p0 = static_cast<btBroadphaseProxy*>(other->data);
        auto* p1 = static_cast<btBroadphaseProxy*>(leaf->data);
        // Nearly every box a moved box meets was met before, and adding a
        // pair that is kept never drops it whatever the filter says: only
        // pairs not kept yet are worth the filter's question.
        if (cache->findPair(p0, p1)) return;
        cache->addOverlappingPair(p0, p1);
    }
};

struct RayTester : btDbvt::ICollide {
    btBroadphaseRayCallback* callback;
    void Process(const btDbvtNode* leaf) override {
        if (Live(leaf)) callback->process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
};

struct BoxTester : btDbvt::ICollide {
    btBroadphaseAabbCallback* callback;
    void Process(const btDbvtNode* leaf) override {
        if (Live(leaf)) callback->process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
};

}  // namespace

LayeredBroadphase::LayeredBroadphase(int pairRoom) {
    for (int i = 0; i < kMixed; ++i) treeLayers_[static_cast<std::size_t>(i)] = 1u << i;
    // Bullet's pair cache grows its list and hash tables only when a pair
    // comes past them, and never gives the room back: a fight reaching a new
    // peak of touching pairs would go to the heap mid-step. Filled once with
    // pairs of stand-in proxies and emptied, it keeps the room; the order of
    // pairs, which is the order contacts are worked in, is insertion order
    // whatever the room, so nothing else changes.
    int n = 0;
    while (n * (n - 1) / 2 < pairRoom) ++n;
    std::vector<btBroadphaseProxy> standIns(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < standIns.size(); ++i) {
        standIns[i].m_uniqueId = static_cast<int>(i) + 1;
        standIns[i].m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        standIns[i].m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    int added = 0;
    for (std::size_t i = 0; i < standIns.size() && added < pairRoom; ++i)
        for (std::size_t j = i + 1; j < standIns.size() && added < pairRoom; ++j, ++added)
            pairs_.addOverlappingPair(&standIns[i], &standIns[j]);
    btBroadphasePairArray& list = pairs_.getOverlappingPairArray();
    while (list.size() > 0) {
        const btBroadphasePair& last = list[list.size() - 1];
        pairs_.removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, nullptr);
    }
}

LayeredBroadphase::~LayeredBroadphase() {
    for (auto& t : trees_) t.clear();
    for (Proxy* p : all_) delete p;
}

LayerSet LayeredBroadphase::LayersOf(const btBroadphaseProxy& proxy) {
    return static_cast<const Proxy&>(proxy).set;
}

LayeredBroadphase::Proxy* LayeredBroadphase::NewProxy() {
    auto* p = new Proxy();
    all_.push_back(p);
    return p;
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin,
                                                  const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask,
                                                  btDispatcher* /*dispatcher*/) {
    LayerSet set{~0u, ~0u};
    if (classifier_ && userPtr)
        set = classifier_->Classify(*static_cast<btCollisionObject*>(userPtr));
    const int tree = std::popcount(set.layers) == 1 ? std::countr_zero(set.layers) : kMixed;
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // A proxy destroyed on the same tree keeps its leaf there, so objects
    // coming and going (pooled ones) move a leaf instead of making one.
    Proxy* p = nullptr;
    std::vector<Proxy*>& spare = spare_[static_cast<std::size_t>(tree)];
    if (!spare.empty()) {
        p = spare.back();
        spare.pop_back();
    }
    btDbvt& t = trees_[static_cast<std::size_t>(tree)];
    if (p) {
        btDbvtVolume v = box;
        t.update(p->leaf, v);
    } else {
        p = NewProxy();
        p->leaf = t.insert(box, p);
        // Every leaf of the tree may come back here at once; the room is
        // made now so that a proxy leaving mid-step never grows the list.
        KeepRoom(spare, static_cast<std::size_t>(t.m_leaves));
    }
    p->m_clientObject = userPtr;
    p->m_collisionFilterGroup = collisionFilterGroup;
    p->m_collisionFilterMask = collisionFilterMask;
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    p->m_uniqueId = nextId_++;
    p->set = set;
    p->tree = tree;
    p->compound = btBroadphaseProxy::isCompound(shapeType);
    compounds_[static_cast<std::size_t>(tree)] += p->compound;
    treeLayers_[static_cast<std::size_t>(tree)] |= set.layers;
    FindPairs(*p);
    return p;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    pairs_.removeOverlappingPairsContainingProxy(p, dispatcher);
    p->m_clientObject = nullptr;
    compounds_[static_cast<std::size_t>(p->tree)] -= p->compound;
    p->compound = false;
    spare_[static_cast<std::size_t>(p->tree)].push_back(p);
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                const btVector3& aabbMax, btDispatcher* /*dispatcher*/) {
    auto* p = static_cast<Proxy*>(proxy);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    btDbvt& t = trees_[static_cast<std::size_t>(p->tree)];
    if (Intersect(p->leaf->volume, box)) {
        // Still inside the fattened leaf: nothing new can touch it.
        if (!t.update(p->leaf, box, kLeafMargin)) return;
    } else {
        t.update(p->leaf, box);  // a jump: no fattening for where it came from
    }
    moved_ = true;
    FindPairs(*p);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin,
                                btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::FindPairs(Proxy& p) {
    PairFinder finder;
    finder.cache = &pairs_;
    finder.leaf = p.leaf;
    for (std::size_t i = 0; i < trees_.size(); ++i) {
        btDbvt& t = trees_[i];
        if (t.m_root && (p.set.touches & treeLayers_[i]))
            t.collideTVNoStackAlloc(t.m_root, p.leaf->volume, pairStack_, finder);
    }
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (moved_) {
        // Removing a pair moves the last one into its place.
        btBroadphasePairArray& list = pairs_.getOverlappingPairArray();
        for (int i = 0; i < list.size();) {
            auto* a = static_cast<Proxy*>(list[i].m_pProxy0);
            auto* b = static_cast<Proxy*>(list[i].m_pProxy1);
            if (Intersect(a->leaf->volume, b->leaf->volume)) {
                ++i;
                continue;
            }
            pairs_.removeOverlappingPair(a, b, dispatcher);
        }
        moved_ = false;
    }
    for (btDbvt& t : trees_)
        if (t.m_root) t.optimizeIncremental(1 + t.m_leaves / 100);
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                const btVector3& aabbMax) {
    RayTester tester;
    tester.callback = &rayCallback;
    for (std::size_t i = 0; i < trees_.size(); ++i)
        if (btDbvt& t = trees_[i]; t.m_root && Walks(i))
            t.rayTestInternal(t.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                              rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax,
                              stack_, tester);
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    BoxTester tester;
    tester.callback = &callback;
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (std::size_t i = 0; i < trees_.size(); ++i)
        if (btDbvt& t = trees_[i]; t.m_root && Walks(i))
            t.collideTVNoStackAlloc(t.m_root, box, stack_, tester);
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = false;
    btDbvtVolume all;
    for (const btDbvt& t : trees_) {
        if (!t.m_root) continue;
        if (any)
            Merge(all, t.m_root->volume, all);
        else
            all = t.m_root->volume;
        any = true;
    }
    if (!any) all = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    aabbMin = all.Mins();
    aabbMax = all.Maxs();
}

}  // namespace engine

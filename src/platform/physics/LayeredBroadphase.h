#pragma once
// Internal to the physics module: a broadphase with one bounding-volume tree
// per layer. An object's box is only ever tested against the trees of the
// layers it can touch, so a large volume that cares about a few layers (a
// sight sphere in a crowd) never walks the crowd at all. A single tree
// would hand every overlapping box to the pair filter first, and in a crowd
// those grow with its square.
//
// Pairs are found when a box moves out of its fattened leaf (or is added)
// and dropped once the two leaves stop overlapping; the pair cache's filter
// still has the last word on every pair.
#include <array>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

class btCollisionObject;

namespace engine {

// The layers an object is on, and the layers any of them may touch.
struct LayerSet {
    std::uint32_t layers = 0;
    std::uint32_t touches = 0;
    bool operator==(const LayerSet&) const = default;
};

class LayerClassifier {
  public:
    virtual LayerSet Classify(const btCollisionObject& o) const = 0;

  protected:
    ~LayerClassifier() = default;
};

class LayeredBroadphase final : public btBroadphaseInterface {
  public:
    // Room for `pairRoom` touching pairs from the start (see the constructor).
    explicit LayeredBroadphase(int pairRoom = 0);
    ~LayeredBroadphase() override;
    LayeredBroadphase(const LayeredBroadphase&) = delete;
    LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

    // Asked once when an object's proxy is made; objects whose layers change
    // are taken out of the world and added again.
    void SetClassifier(const LayerClassifier* c) { classifier_ = c; }
    // The layers a proxy was filed under.
    static LayerSet LayersOf(const btBroadphaseProxy& proxy);
    // For its lifetime, ray and box tests walk only the trees that may hold
    // objects on `layers` (all of them otherwise); the caller's own filter
    // still decides object by object. A sweep by one body (`sweep`) is
    // filtered as its pairs are: the trees of the layers it touches, and
    // every tree holding a compound, whose parts the pair filter lets
    // through to be checked one by one.
    class LayerScope {
      public:
        LayerScope(LayeredBroadphase& broadphase, std::uint32_t layers, bool sweep = false)
            : broadphase_(broadphase) {
            broadphase_.queryLayers_ = layers;
            broadphase_.sweep_ = sweep;
        }
        ~LayerScope() {
            broadphase_.queryLayers_ = ~0u;
            broadphase_.sweep_ = false;
        }
        LayerScope(const LayerScope&) = delete;
        LayerScope& operator=(const LayerScope&) = delete;

      private:
        LayeredBroadphase& broadphase_;
    };

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

  private:
    // Objects on more than one layer (a body whose parts differ) share one
    // tree, tested against every layer any of them touches.
    static constexpr int kMixed = 32;
    static constexpr int kTreeCount = 33;

    struct Proxy : btBroadphaseProxy {
        btDbvtNode* leaf = nullptr;
        LayerSet set;
        int tree = kMixed;
        bool compound = false;
    };

    bool Walks(std::size_t tree) const {
        return (treeLayers_[tree] & queryLayers_) || (sweep_ && compounds_[tree] > 0);
    }

    void FindPairs(Proxy& p);
    Proxy* NewProxy();

    btHashedOverlappingPairCache pairs_;
    std::array<btDbvt, kTreeCount> trees_;
    // Per tree: the layers of the objects filed in it (grows only).
    std::array<std::uint32_t, kTreeCount> treeLayers_{};
    // Per tree: how many compounds are filed in it.
    std::array<int, kTreeCount> compounds_{};
    // Per tree: destroyed proxies, whose leaves stay for the next proxy there.
    std::array<std::vector<Proxy*>, kTreeCount> spare_;
    std::vector<Proxy*> all_;  // every proxy ever made (owned)
    // Walk stacks: the queries', and the pair search's (which runs while a
    // box is set, never inside a query).
    btAlignedObjectArray<const btDbvtNode*> stack_, pairStack_;
    const LayerClassifier* classifier_ = nullptr;
    std::uint32_t queryLayers_ = ~0u;
    bool sweep_ = false;
    int nextId_ = 1;
    bool moved_ = false;  // a leaf moved since the last pass over the pairs
};

}  // namespace engine

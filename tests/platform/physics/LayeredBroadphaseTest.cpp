// The broadphase's room for pairs made ahead: it must change nothing but
// where the pairs are kept.
#include "platform/physics/LayeredBroadphase.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using engine::LayeredBroadphase;

using PairList = std::vector<std::pair<int, int>>;

// Lists the cached pairs as unique ids in array order. Ids rather than proxy pointers let the
// lists of two broadphases be compared, and the list is left unsorted so that a change of order
// shows up as well.
PairList Pairs(LayeredBroadphase& bp) {
    PairList out;
    const btBroadphasePairArray& list = bp.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < list.size(); ++i)
        out.emplace_back(list[i].m_pProxy0->m_uniqueId, list[i].m_pProxy1->m_uniqueId);
    return out;
}

// A row of overlapping boxes that drifts, spreads apart and loses members:
// pairs come, stay, go and come again. Returns the pair list after each stage.
std::vector<PairList> Play(LayeredBroadphase& bp) {
    constexpr int kCount = 24;
    // The proxies keep pointers into this vector, so it has its full size from the start and must
    // not grow while they live.
    std::vector<btCollisionObject> objects(kCount);
    std::vector<btBroadphaseProxy*> proxies;
    // Boxes are 1.5 wide but start 0.5 apart: box i spans 0.5i to 0.5i + 1.5, so it overlaps boxes
    // i+1 and i+2 and shares a face with i+3.
    auto box = [](float x) { return std::pair{btVector3(x, 0, 0), btVector3(x + 1.5f, 1, 1)}; };
    for (int i = 0; i < kCount; ++i) {
        auto [lo, hi] = box(0.5f * static_cast<float>(i));
        proxies.push_back(bp.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, &objects[i],
                                         btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter,
                                         nullptr));
    }
    std::vector<PairList> stages{Pairs(bp)};
    for (int step = 1; step <= 3; ++step) {
        for (int i = 0; i < kCount; i += 2) {
            // Even boxes move while odd ones stay, so old neighbours part and new ones meet. Box
            // 10 goes from 5 to 9, 13 and 17, while box 11 stays at 5.5.
            auto [lo, hi] = box((0.5f + 0.4f * static_cast<float>(step)) * static_cast<float>(i));
            bp.setAabb(proxies[static_cast<std::size_t>(i)], lo, hi, nullptr);
        }
        bp.calculateOverlappingPairs(nullptr);
        stages.push_back(Pairs(bp));
    }
    for (int i = 1; i < kCount; i += 3)
        bp.destroyProxy(proxies[static_cast<std::size_t>(i)], nullptr);
    stages.push_back(Pairs(bp));
    for (int i = 0; i < kCount; i += 2) {
        auto [lo, hi] = box(0.5f * static_cast<float>(i));
        bp.setAabb(proxies[static_cast<std::size_t>(i)], lo, hi, nullptr);
    }
    bp.calculateOverlappingPairs(nullptr);
    stages.push_back(Pairs(bp));
    for (btBroadphaseProxy* p : proxies)
        if (p->m_clientObject) bp.destroyProxy(p, nullptr);
    return stages;
}

TEST(LayeredBroadphaseTest, RoomMadeAheadKeepsThePairsAndTheirOrderAndIsNotOutgrown) {
    LayeredBroadphase cold;
    constexpr int kRoom = 100;
    LayeredBroadphase warm(kRoom);
    // A reference to the live array, so the size and capacity read after Play are the current
    // ones.
    const btBroadphasePairArray& warmList =
        warm.getOverlappingPairCache()->getOverlappingPairArray();
    EXPECT_EQ(warmList.size(), 0);
    // The array may hold more than was asked for, so later checks compare with the capacity it
    // really got. An array that had outgrown its room would show a larger one.
    const int room = warmList.capacity();
    EXPECT_GE(room, kRoom);

    const std::vector<PairList> expected = Play(cold);
    const std::vector<PairList> got = Play(warm);
    ASSERT_EQ(got.size(), expected.size());
    int peak = 0;
    for (std::size_t s = 0; s < got.size(); ++s) {
        EXPECT_EQ(got[s], expected[s]) << "stage " << s;
        peak = std::max(peak, static_cast<int>(got[s].size()));
    }
    // The play must reach well into the room for the capacity check to mean
    // anything.
    EXPECT_GT(peak, kRoom / 2);
    EXPECT_LE(peak, room);
    EXPECT_EQ(warmList.capacity(), room);
    EXPECT_EQ(warm.getOverlappingPairCache()->getNumOverlappingPairs(), 0);
}

}  // namespace

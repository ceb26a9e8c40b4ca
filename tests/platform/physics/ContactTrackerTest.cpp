// The contact bookkeeping on its own: which events come out of which pairs,
// and the points of a pair that starts touching, read only then.
#include "platform/physics/ContactTracker.h"

#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestSupport.h"

namespace {

using namespace physics_test;
using K = ContactEvent::Kind;

// Groups are lists of points given by the test; every read is counted.
struct FakeSource final : ContactTracker::PointSource {
    mutable int reads = 0;
    void ReadPoints(const void* group, std::vector<ContactPoint>& out) const override {
        ++reads;
        for (const ContactPoint& p : *static_cast<const std::vector<ContactPoint>*>(group))
            out.push_back(p);
    }
};

ContactPoint Point(float x, float separation) {
    ContactPoint p;
    p.point = Vector3(x, 0.0f, 0.0f);
    p.normal = Vector3(0.0f, 1.0f, 0.0f);
    p.separation = separation;
    return p;
}

struct ContactTrackerTest : PhysicsFixture {
    Collider* a = Make("A", Vector3(0.0f))->AddComponent<BoxCollider>();
    Collider* b = Make("B", Vector3(5.0f, 0.0f, 0.0f))->AddComponent<BoxCollider>();
    // a's serial is the higher, so what is handed in as (a, b) is kept as (b, a).
    static constexpr std::uint32_t kSerialA = 9, kSerialB = 4;
    ContactTracker tracker;
    FakeSource source;
    std::vector<ContactEvent> events;
};

TEST_F(ContactTrackerTest, APairStartingToTouchHasItsPointsReadOnceSweptFirstThenDeepest) {
    const std::vector<ContactPoint> first{Point(1, -0.01f), Point(2, -0.03f)};
    const std::vector<ContactPoint> second{Point(3, -0.03f)};
    ContactPoint swept = Point(4, 0.0f);
    swept.thisCollider = a;
    swept.otherCollider = b;
    const Vector3 velocity(1.0f, 2.0f, 3.0f);
    auto step = [&] {
        tracker.Begin(&source);
        tracker.AddGroup(a, kSerialA, b, kSerialB, &first, Vector3(7.0f));
        tracker.AddGroup(a, kSerialA, b, kSerialB, &second, Vector3(8.0f));
        tracker.Add(a, kSerialA, b, kSerialB, false, &swept, velocity, true);
        tracker.Finish(events);
    };
    step();
    ASSERT_EQ(events.size(), 1u);
    const ContactEvent& e = events[0];
    EXPECT_EQ(e.kind, K::CollisionEnter);
    ASSERT_EQ(e.a.get(), b);
    EXPECT_EQ(e.b.get(), a);
    // In b's view: velocities and normals turned round.
    EXPECT_EQ(e.relativeVelocity, -velocity);
    ASSERT_EQ(e.pointCount, 4u);
    const ContactPoint* p = tracker.points().data() + e.firstPoint;
    // Swept, then deepest; equal depths in the order handed in.
    const float xs[] = {4, 2, 3, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i].point.x, xs[i]) << i;
        EXPECT_EQ(p[i].normal, Vector3(0.0f, -1.0f, 0.0f)) << i;
        EXPECT_EQ(p[i].thisCollider, b) << i;
        EXPECT_EQ(p[i].otherCollider, a) << i;
    }
    EXPECT_EQ(source.reads, 2);

    // Touching on: no event, nothing read.
    step();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(source.reads, 2);
    EXPECT_EQ(tracker.pairCount(), 1u);
}

TEST_F(ContactTrackerTest, TriggerPairsEnterStayAndExitAndASolidTurnLeavesAndHits) {
    const std::vector<ContactPoint> group{Point(1, -0.02f)};
    enum class In { None, Trigger, Solid };
    struct Case {
        In in;
        std::vector<K> expected;
    };
    const Case cases[] = {
        {In::Trigger, {K::TriggerEnter}},
        {In::Trigger, {K::TriggerStay}},
        {In::None, {K::TriggerExit}},
        {In::Trigger, {K::TriggerEnter}},
        {In::Solid, {K::TriggerExit, K::CollisionEnter}},
        {In::Solid, {}},
        {In::None, {}},
    };
    int step = 0;
    for (const Case& c : cases) {
        tracker.Begin(&source);
        if (c.in == In::Trigger)
            tracker.Add(b, kSerialB, a, kSerialA, true, nullptr, Vector3(0.0f));
        else if (c.in == In::Solid)
            tracker.AddGroup(b, kSerialB, a, kSerialA, &group, Vector3(0.0f));
        tracker.Finish(events);
        std::vector<K> kinds;
        for (const ContactEvent& e : events) kinds.push_back(e.kind);
        EXPECT_EQ(kinds, c.expected) << "step " << step;
        ++step;
    }

    // A collider leaving the world ends its trigger pairs for the other.
    tracker.Begin(&source);
    tracker.Add(b, kSerialB, a, kSerialA, true, nullptr, Vector3(0.0f));
    tracker.Finish(events);
    std::vector<PendingExit> exits;
    tracker.Forget(kSerialA, exits);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].staying.get(), b);
    EXPECT_EQ(exits[0].leaving.get(), a);
    EXPECT_EQ(tracker.pairCount(), 0u);
}

}  // namespace

// The event bus: delivery after the steering step, the handled flag, and
// handlers that re-order their unit at once.
#include "platform/nav/NavSceneFixture.h"

using namespace engine;
using navtest::FlatDistance;
using navtest::NavScene;

namespace {

// Behaves as a zombie does: on each arrival of its own unit it orders the
// unit to where the chased object is now.
class Chaser : public Behaviour, public NavEventHandler {
  public:
    Ref<Transform> target;
    int depth = 0, deepest = 0, orders = 0;

    void OnEnable() override { NavEventBus::Get().Subscribe(*this); }
    void OnDisable() override { NavEventBus::Get().Unsubscribe(*this); }
    void OnNavEvent(NavEvent& e) override {
        if (e.gameObject != &gameObject() || e.handled) return;
        if (e.kind != NavEventKind::WaypointReached && e.kind != NavEventKind::DestinationReached)
            return;
        e.handled = true;
        ++depth;
        deepest = std::max(deepest, depth);
        GetUnit(*this).MoveTo(target->position(), false);
        ++orders;
        --depth;
    }
};

using NavEventsTest = NavScene;

TEST_F(NavEventsTest, HandlerReorderingOnEveryArrivalChasesAMovingTargetWithoutRecursion) {
    Grid({0, 0, 0}, 30, 30);
    GameObject* prey = engine.CreateGameObject("Prey");
    prey->transform().SetPosition({20, 0, 15});
    NavUnit& unit = Walker({3, 0, 3}, "Zombie");
    auto* chaser = unit.gameObject().AddComponent<Chaser>();
    chaser->target = &prey->transform();
    unit.MoveTo(prey->transform().position());

    // The prey circles at 1.5 units a second; the zombie walks at 3.5.
    for (int step = 0; step < 600; ++step) {
        const float t = static_cast<float>(step) * 0.02f;
        prey->transform().SetPosition(
            {15 + 5 * std::cos(t * 0.3f), 0, 15 + 5 * std::sin(t * 0.3f)});
        Steps(1);
    }
    EXPECT_EQ(chaser->deepest, 1);
    EXPECT_GT(chaser->orders, 20);
    EXPECT_LT(FlatDistance(unit.transform().position(), prey->transform().position()), 1.0f);
    // At most one arrival per unit per step.
    for (std::size_t i = 1; i < log.entries.size(); ++i)
        EXPECT_NE(log.entries[i].frame, log.entries[i - 1].frame);
    // Every event was an arrival that the zombie answered with a new order.
    EXPECT_EQ(static_cast<int>(log.entries.size()), chaser->orders);
}

// A handler that marks every event handled and counts what it saw.
struct Marker : NavEventHandler {
    int seen = 0, seenHandled = 0;
    NavEventHandler* dropOnFirst = nullptr;
    NavEventBus* bus = nullptr;
    void OnNavEvent(NavEvent& e) override {
        ++seen;
        seenHandled += e.handled;
        e.handled = true;
        if (dropOnFirst && seen == 1) bus->Unsubscribe(*dropOnFirst);
    }
};

TEST(NavEventBusTest, HandledFlagPassesAlongAndRemovalDuringDeliveryTakesEffectAtOnce) {
    NavEventBus bus;
    Marker first, second, third;
    first.bus = &bus;
    first.dropOnFirst = &third;
    bus.Subscribe(first);
    bus.Subscribe(second);
    bus.Subscribe(third);
    bus.Subscribe(second);  // twice is once
    EXPECT_EQ(bus.HandlerCount(), 3u);

    bus.Post(NavEvent{nullptr, NavEventKind::Stuck, Vector3(0.0f), false});
    bus.Post(NavEvent{nullptr, NavEventKind::NoRoute, Vector3(0.0f), false});
    EXPECT_EQ(first.seen, 0);  // nothing before delivery
    bus.Deliver();
    EXPECT_EQ(first.seen, 2);
    EXPECT_EQ(first.seenHandled, 0);
    EXPECT_EQ(second.seen, 2);
    EXPECT_EQ(second.seenHandled, 2);  // each event is one object passed along
    EXPECT_EQ(third.seen, 0);          // dropped before its turn
    EXPECT_EQ(bus.HandlerCount(), 2u);
    EXPECT_EQ(bus.Pending(), 0u);
}

}  // namespace

#pragma once
// Contact bookkeeping: the pairs of colliders touching after each step go
// in, enter / stay / exit events come out. Pairs are keyed by the two
// colliders' serials, sorted, and merged with the last step's sorted list,
// so the work grows with the number of touching pairs (n log n), never with
// the number of colliders squared. Buffers are reused from step to step.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"

namespace engine {

struct ContactEvent {
    enum class Kind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    Kind kind = Kind::TriggerEnter;
    Ref<Collider> a, b;
    // CollisionEnter: the contact points in a's view, in points().
    std::uint32_t firstPoint = 0, pointCount = 0;
    Vector3 relativeVelocity{0.0f};  // a's minus b's
};

// A trigger contact cut short because `leaving` left the world; `staying`
// is told at the next dispatch, if it has stayed in the world meanwhile
// (`stayingEntry` is its entry count when the contact was cut).
struct PendingExit {
    Ref<Collider> staying, leaving;
    std::uint32_t stayingEntry = 0;
};

class ContactTracker {
  public:
    // Starts a step's list of touching pairs.
    void Begin();
    // One touching point (or, for a trigger pair, just the pair). Either
    // order of a and b; `point` is in a's view and may be null for triggers.
    // A `swept` point (where a move by hand first met the other collider)
    // comes before the pair's other points; these come deepest first.
    void Add(Collider* a, std::uint32_t serialA, Collider* b, std::uint32_t serialB, bool trigger,
             const ContactPoint* point, const Vector3& relativeVelocity, bool swept = false);
    // Sorts and merges the step's pairs, compares them with the last step's
    // and fills `events` (cleared first) in pair order.
    void Finish(std::vector<ContactEvent>& events);
    // The points of the last Finish, for its CollisionEnter events.
    const std::vector<ContactPoint>& points() const { return points_; }

    // `serial` left the world: its pairs are dropped, and each trigger pair
    // adds an exit for the collider that stays.
    void Forget(std::uint32_t serial, std::vector<PendingExit>& exits);
    // Pairs touching after the last step.
    std::size_t pairCount() const { return pairs_.size(); }

  private:
    struct Raw {
        std::uint64_t key;
        std::uint32_t seq;
        bool trigger, hasPoint, swept;
        Collider* a;  // the collider with the lower serial
        Collider* b;
        ContactPoint point;
        Vector3 relativeVelocity;
    };
    struct Pair {
        std::uint64_t key;
        Ref<Collider> a, b;
        bool trigger;
    };
    void Group();
    static ContactEvent* Emit(std::vector<ContactEvent>& events, ContactEvent::Kind kind,
                              const Pair& p);

    // The order of raw_ as Group wants it, in two words a point, so the sort
    // moves 16 bytes, not a whole point.
    struct Order {
        std::uint64_t key;
        std::uint64_t rest;  // no point, not swept, separation, then seq
    };
    std::vector<Raw> raw_;
    std::vector<Order> order_;
    std::vector<Pair> pairs_, next_;
    std::vector<ContactPoint> points_;
    // Per pair of next_: the first point and count, and the relative velocity.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges_;
    std::vector<Vector3> velocities_;
};

}  // namespace engine

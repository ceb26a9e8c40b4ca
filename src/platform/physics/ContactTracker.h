#pragma once
// Contact bookkeeping: the pairs of colliders touching after each step go
// in, enter / stay / exit events come out. Pairs are keyed by the two
// colliders' serials, sorted, and merged with the last step's sorted list,
// so the work grows with the number of touching pairs (n log n), never with
// the number of colliders squared; points are looked at only for pairs that
// start touching. Buffers are reused from step to step.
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
    // Where the points of a group handed in by AddGroup are read from. Only
    // pairs that start touching need their points, and most pairs touch on
    // from step to step: their points are never read.
    class PointSource {
      public:
        // Appends the group's points: position, normal and separation, in
        // the view of the `a` the group was handed in with.
        virtual void ReadPoints(const void* group, std::vector<ContactPoint>& out) const = 0;

      protected:
        ~PointSource() = default;
    };

    // Starts a step's list of touching pairs; `source` reads the groups of
    // this step until its Finish.
    void Begin(const PointSource* source = nullptr);
    // One touching point (or, for a trigger pair, just the pair). Either
    // order of a and b; `point` is in a's view and may be null for triggers.
    // A `swept` point (where a move by hand first met the other collider)
    // comes before the pair's other points; these come deepest first.
    void Add(Collider* a, std::uint32_t serialA, Collider* b, std::uint32_t serialB, bool trigger,
             const ContactPoint* point, const Vector3& relativeVelocity, bool swept = false);
    // Touching points of a solid pair that share one relative velocity (at
    // least one), to be read from the source if the pair starts touching.
    void AddGroup(Collider* a, std::uint32_t serialA, Collider* b, std::uint32_t serialB,
                  const void* group, const Vector3& relativeVelocity);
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
    // What Add or AddGroup was given, turned so that a has the lower serial.
    struct Raw {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        const void* group;         // AddGroup's, else null
        Vector3 relativeVelocity;  // a's minus b's
        std::uint32_t point;       // Add's point in lone_, if hasPoint
        bool trigger, hasPoint, swept, turned;
    };
    struct Pair {
        std::uint64_t key;
        Ref<Collider> a, b;
        bool trigger;
    };
    void Group();
    // The points of next_[j] into points_, in the order Add describes;
    // returns the relative velocity that goes with its first point.
    Vector3 CollectPoints(std::size_t j);
    static ContactEvent* Emit(std::vector<ContactEvent>& events, ContactEvent::Kind kind,
                              const Pair& p);

    struct Order {
        std::uint64_t key;
        std::uint64_t seq;  // the raw's index, then whether it is a trigger's
    };
    // One point of a pair being collected: its rank (no point, not swept,
    // separation, then the order handed in) and where it came from.
    struct Candidate {
        std::uint64_t rest;
        ContactPoint point;
        std::uint32_t raw;
    };
    const PointSource* source_ = nullptr;
    std::vector<Raw> raw_;
    std::vector<ContactPoint> lone_;
    std::vector<Order> order_;
    std::vector<Pair> pairs_, next_;
    // Per pair of next_: its colliders (a Ref is made only for a new pair)
    // and its raws, a stretch of order_.
    std::vector<std::pair<Collider*, Collider*>> heads_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges_;
    std::vector<ContactPoint> points_, read_;
    std::vector<Candidate> candidates_;
};

}  // namespace engine

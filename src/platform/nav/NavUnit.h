#pragma once
// A navigation unit: the scene-settable steering settings of one object and
// its orders. The handle game code keeps is a NavUnitHandle (a weak Ref):
// get it with GetUnit(component), which adds the unit when the object has
// none.
//
// Orders take effect at the next steering step (FixedStep hook order 200,
// see Engine.h): paths are planned there, over the built grids only, and
// every event is delivered after that step (see NavEventBus), never from
// inside an order. A unit's mover (see NavMover) is called only by the
// steering step.
//
// The unit is the object's steering component: switching it off (or
// deactivating its object) ends every mover call at once; its order is kept
// and goes on, planned again from where it stands, when it is switched on.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {

class NavMover;
class NavWorld;

enum class NavUnitState : std::uint8_t {
    Idle,     // no order
    Moving,   // following an order (or planning it)
    Blocked,  // has an order without a route; plans again when the grids change
};

class NavUnit : public Behaviour {
  public:
    // --- settings (scene fields) ------------------------------------------
    float speed = 3.5f;            // world units per second
    float angularSpeed = 6.2832f;  // radians per second, handed to NavMover::Rotate
    float radius = 0.4f;           // world units; other units are kept this far plus theirs
    float arrivalDistance = 0.3f;  // world units from an order point that count as reached
    float stuckTime = 2.0f;        // seconds without progress before reporting stuck
    float separation = 1.0f;       // weight of the push away from nearby units (0: none)

    // --- orders ------------------------------------------------------------
    // Walk to `point` (world; its y is ignored for arrival). append false:
    // replaces the current order (any waypoints queued too). append true:
    // `point` is queued after the current destination; reaching a point that
    // has another after it reports WaypointReached, reaching the last one
    // DestinationReached. Appending to an idle unit starts a new order.
    void MoveTo(const Vector3& point, bool append = false);
    // Stops following the path with no time limit; the mover's Move keeps
    // being called every step (with a zero velocity) until Resume or Stop.
    void Wait();
    // Ends a wait: the current order goes on from where the unit stands.
    void Resume();
    // Ends the order (and a wait); the mover is told Stop at the next step.
    void Stop();

    // --- state ---------------------------------------------------------------
    NavUnitState state() const { return state_; }
    bool waiting() const { return waiting_; }
    bool hasOrder() const { return next_ < points_.size(); }
    // The order points not reached yet, the current target first.
    std::vector<Vector3> remainingPoints() const;
    // The destination (the last order point); the unit's position when idle.
    Vector3 destination() const;
    // The world waypoints of the path to the current order point (smoothed;
    // the first is the next corner to walk to). Empty while idle or blocked.
    const std::vector<Vector3>& path() const { return path_; }
    std::size_t pathIndex() const { return pathIndex_; }
    // The velocity the last step gave (world units per second).
    const Vector3& velocity() const { return velocity_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavWorld;

    NavMover* FindMover();

    std::vector<Vector3> points_;  // order points; [next_, end) are still to reach
    std::size_t next_ = 0;
    std::vector<Vector3> path_;  // world waypoints to points_[next_]
    std::size_t pathIndex_ = 0;
    float pathRemaining_ = 0.0f;  // path length after path_[pathIndex_]
    Vector3 velocity_{0.0f};
    NavUnitState state_ = NavUnitState::Idle;
    bool waiting_ = false;
    bool needsPlan_ = false;
    bool stopPending_ = false;
    std::uint64_t plannedRevision_ = 0;  // lattice revision of a Blocked plan
    float bestDistance_ = 0.0f;          // progress watch for stuck
    float sinceProgress_ = 0.0f;
    std::int32_t slot_ = -1;  // index in the world's unit list
    Ref<Component> moverComponent_;
    NavMover* mover_ = nullptr;  // valid while moverComponent_ is live
    bool moverSearched_ = false;
};

// Weak handle to a unit; empty once the unit or its object is gone.
using NavUnitHandle = Ref<NavUnit>;

// The unit of the component's (or object's) scene object, added when missing.
NavUnit& GetUnit(Component& component);
NavUnit& GetUnit(GameObject& object);

}  // namespace engine

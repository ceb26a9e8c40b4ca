#pragma once
// The role of a component that moves a unit's object for the steering
// (a rigid body mover, a character controller, ...). A unit uses the first
// component on its object that implements this role; a unit without one
// moves its transform itself. A mover that is a switched-off Behaviour gets
// no calls, and then the unit does not move its transform either.
//
// All calls come from the steering step (a physics step, main thread).
#include "platform/math/Math.h"

namespace engine {

class NavMover {
  public:
    // Every step while the unit follows a path or waits: the velocity the
    // unit should have (world units per second; y is 0, zero while waiting)
    // for this step of deltaTime seconds.
    virtual void Move(Vector3 velocity, float deltaTime) = 0;
    // Every step while the unit follows a path: turn towards the direction
    // targetOrientation (world, y 0; zero: keep the heading) by at most
    // angularSpeed (radians per second) x deltaTime.
    virtual void Rotate(Vector3 targetOrientation, float angularSpeed, float deltaTime) = 0;
    // Once, when the unit arrives with no further order or is stopped.
    virtual void Stop() = 0;

    virtual ~NavMover() = default;
};

}  // namespace engine

#pragma once
// Ties one zombie to navigation: chooses where it walks (the player or an
// assigned target), re-orders its unit at every waypoint or destination
// reached, pauses it for a push and resumes it, and is the unit's mover -
// steering calls Move and Rotate every tick and the zombie's rigid body is
// moved and turned accordingly.
//
// A zombie asks for a path only when the level starts, when it spots the
// player, when its animation lets it walk and when it arrives somewhere;
// it never polls the player's position.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class ZombieMove : public engine::Behaviour {
  public:
    // Nothing reads it.
    bool moveState = false;
    // true: chase targetPosition; false: chase the player.
    bool target = false;
    engine::Ref<engine::Transform> targetPosition;
    // The zombie starts with its climb animation.
    bool CanClimb = false;
    engine::Ref<engine::Rigidbody> _rigidBody;
    // A dormant pooled copy: EnemyHealth ignores hits and pushes.
    bool IsSleep = false;

    void OnEnable() override;
    void OnDisable() override;

    void StartMove();
    // Orders the unit to the chased object's position now.
    void SetTargetMove();
    // Starts a push at ForceVec (world units per second, flattened to y 0).
    void PauseMove(engine::Vector3 ForceVec);
    void ContinueMove();
    void StopMove();

    // The mover role, called by steering every tick; angularSpeed in rad/s.
    void Move(engine::Vector3 velocity, float deltaTime);
    void Rotate(engine::Vector3 targetOrientation, float angularSpeed, float deltaTime);
    void Stop();

    // Orders the unit to `destination`: replacing its order, or (append)
    // as a further waypoint after its current destination.
    void OrderUnitTo(const engine::Vector3& destination, bool append);

  private:
    bool moveByForce = false;
    // Push velocity; y always 0.
    engine::Vector3 MoveSet{0, 0, 0};
};

}  // namespace game

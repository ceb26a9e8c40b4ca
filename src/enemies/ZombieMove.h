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
#include "platform/nav/NavEventHandler.h"
#include "platform/nav/NavMover.h"
#include "platform/nav/NavUnit.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class ZombieMove : public engine::Behaviour,
                   public engine::NavMover,
                   public engine::NavEventHandler {
  public:
    // The zombie's unit, taken each time this is enabled; EnemyAIReturn
    // orders it directly too.
    engine::NavUnitHandle _unit;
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
    // For a zombie made after play began: the level-start event has passed
    // and its walking clip never calls MoveStart, so it would stand for
    // good. A climber starts from its climb clip instead.
    void StartIfLevelStarted();
    // Orders the unit to the chased object's position now.
    void SetTargetMove();
    // Starts a push at ForceVec (world units per second, flattened to y 0).
    void PauseMove(engine::Vector3 ForceVec);
    void ContinueMove();
    void StopMove();

    // The mover role, called by steering every tick; angularSpeed in rad/s.
    void Move(engine::Vector3 velocity, float deltaTime) override;
    void Rotate(engine::Vector3 targetOrientation, float angularSpeed, float deltaTime) override;
    void Stop() override;

    // Every arrival of this zombie's unit re-orders it to where the chased
    // object is now; other zombies' events and handled ones are left alone.
    void OnNavEvent(engine::NavEvent& event) override;

  private:
    bool moveByForce = false;
    // Push velocity; y always 0.
    engine::Vector3 MoveSet{0, 0, 0};
};

}  // namespace game

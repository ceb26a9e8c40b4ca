#include "enemies/ZombieMove.h"

#include "core/CommonData.h"
#include "core/GameController.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/nav/NavEventBus.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using engine::Vector3;

// Radians to degrees, as steering gives angular speed in radians per second.
static constexpr float kRadToDeg = 57.29578f;

void ZombieMove::OnEnable() {
    _unit = &engine::GetUnit(*this);
    engine::NavEventBus::Get().Subscribe(*this);
}

// Disabled at death: no more re-orders. Destruction disables first, so the
// bus, which does not own its handlers, never keeps a dead one.
void ZombieMove::OnDisable() {
    engine::NavEventBus::Get().Unsubscribe(*this);
}

void ZombieMove::OnNavEvent(engine::NavEvent& event) {
    if (event.gameObject != &gameObject() || event.handled) return;
    if (event.kind != engine::NavEventKind::WaypointReached &&
        event.kind != engine::NavEventKind::DestinationReached)
        return;
    event.handled = true;
    SetTargetMove();
}

void ZombieMove::StartMove() {
    SetTargetMove();
}

void ZombieMove::StartIfLevelStarted() {
    if (CommonData::isGameStart && !CanClimb) StartMove();
}

void ZombieMove::SetTargetMove() {
    Vector3 destination{0, 0, 0};
    if (target) {
        // 1. An assigned target that is gone gives no new order: the unit
        // finishes what it was doing.
        if (!targetPosition) return;
        destination = targetPosition->position();
    } else {
        // 2. The player, where he is now.
        GameController* controller = GameController::Instance.get();
        if (!controller || !controller->player) return;
        destination = controller->player->position();
    }
    // 3.
    if (_unit) _unit->MoveTo(destination, false);
}

void ZombieMove::PauseMove(Vector3 ForceVec) {
    MoveSet = Vector3{ForceVec.x, 0, ForceVec.z};
    // The unit keeps calling Move while it waits; that is what slides the body.
    if (_unit) _unit->Wait();
    moveByForce = true;
}

void ZombieMove::ContinueMove() {
    moveByForce = false;
    if (_unit) _unit->Resume();
}

void ZombieMove::StopMove() {
    if (_unit) _unit->Stop();
}

void ZombieMove::Move(Vector3 velocity, float deltaTime) {
    if (!_rigidBody) return;
    if (moveByForce) {
        // 1. A push overrides steering.
        velocity = MoveSet;
    } else if (!_rigidBody->isKinematic()) {
        // 2. Steering alone moves the body; contacts must not add drift.
        _rigidBody->SetVelocity(Vector3{0, 0, 0});
        _rigidBody->SetAngularVelocity(Vector3{0, 0, 0});
    }
    // 3.
    _rigidBody->MovePosition(_rigidBody->position() + velocity * deltaTime);
}

void ZombieMove::Rotate(Vector3 targetOrientation, float angularSpeed, float deltaTime) {
    if (!_rigidBody) return;
    if (targetOrientation == Vector3{0, 0, 0}) return;
    const engine::Quaternion look = engine::math::LookRotation(targetOrientation);
    _rigidBody->MoveRotation(engine::math::RotateTowards(_rigidBody->rotation(), look,
                                                         angularSpeed * kRadToDeg * deltaTime));
}

void ZombieMove::Stop() {
    if (!_rigidBody || _rigidBody->isKinematic()) return;
    _rigidBody->SetVelocity(Vector3{0, 0, 0});
    _rigidBody->Sleep();
}

HOLDOUT_COMPONENT(ZombieMove) {
    t.base<engine::Behaviour>();
    t.field("moveState", &ZombieMove::moveState);
    t.field("target", &ZombieMove::target);
    t.field("targetPosition", &ZombieMove::targetPosition);
    t.field("CanClimb", &ZombieMove::CanClimb);
    t.field("_rigidBody", &ZombieMove::_rigidBody);
    t.field("IsSleep", &ZombieMove::IsSleep);
    t.method("StartMove", &ZombieMove::StartMove);
    t.method("SetTargetMove", &ZombieMove::SetTargetMove);
    t.method("ContinueMove", &ZombieMove::ContinueMove);
    t.method("StopMove", &ZombieMove::StopMove);
    t.method("Stop", &ZombieMove::Stop);
}

}  // namespace game

#pragma once
// Keeps a scene-placed zombie asleep (deactivated) while the player is
// outside a sphere around it, and wakes it 1 s after he walks in. Sits on
// a direct child of the zombie: while the zombie sleeps the sphere object
// is moved up beside it and holds it; while awake it hangs under it again.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
class SphereCollider;
}  // namespace engine

namespace game {

class EnemyHealth;

class DisableOutsideRadius : public engine::Behaviour {
  public:
    // false: the component does nothing.
    bool isCanReturn = true;
    // Played when the zombie wakes.
    engine::Ref<engine::AudioSource> audioSet;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void Enable();
    void Disable();
    // Delayed call: the zombie wakes.
    void DelayShow();

  private:
    bool ZombieAlive() const;

    engine::Ref<EnemyHealth> health;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::SphereCollider> sphereCollider;
    // Radius while the zombie sleeps; awake it is 10 % larger.
    float activeRadius = 0;
};

}  // namespace game

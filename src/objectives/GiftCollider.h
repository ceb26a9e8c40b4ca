#pragma once
// A weapon gift lying in the level; the soldier takes its weapon by walking
// into it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

namespace game {

class GiftCollider : public engine::Behaviour {
  public:
    // Weapon number handed to the soldier.
    int WeaponType = 1;
    // Its material's main texture shows the weapon.
    engine::Ref<engine::MeshRenderer> render;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

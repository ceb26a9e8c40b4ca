#pragma once
// The level-7 goal: the soldier walking in ends the fighting at once; the
// win is declared once the tower light has grown to range 260, one unit
// per physics step.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Light;
}  // namespace engine

namespace game {

class WinColliderSeven : public engine::Behaviour {
  public:
    engine::Ref<engine::Light> TowerLight;
    // The light is growing.
    bool TowerLightOpen = false;

    static constexpr float kWinRange = 260.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void FixedUpdate() override;
};

}  // namespace game

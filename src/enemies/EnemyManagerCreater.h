#pragma once
// A zombie nest: a destructible object with health and a floating bar.
// Destroying it stops the spawner it belongs to (DestroySelf sent up the
// hierarchy).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class UIProgressBar;
}  // namespace engine

namespace game {

class EnemyManagerCreater : public engine::Behaviour {
  public:
    // Full health.
    int bloodMax = 0;
    // Health left, never below 0.
    int current = 0;
    // The nest's bar; its object also carries a BloodSlideFollow.
    engine::Ref<engine::UIProgressBar> sliderSet;

    void Start() override;
    // A hit of `damage` (shots and flames on a "Creater" collider).
    void attackCreater(int damage);
};

}  // namespace game

#pragma once
// The level-4 car the soldier holds out in; its loss loses the level.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class UIProgressBar;
}  // namespace engine

namespace game {

class LevelFourCarMove : public engine::Behaviour {
  public:
    int bloodMax = 0;
    // Read by the zombie attack.
    int current = 0;
    engine::Ref<engine::UIProgressBar> sliderSet;

    void Start() override;

    // `point` is not used.
    void takeDamege(int damage, engine::Vector3 point);
    void Revival();
    // The soldier sits in the car: bar shown, vehicle aiming on.
    void CanMove();
};

}  // namespace game

#pragma once
// The level-6 aeroplane the zombies wear down; its loss loses the level.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class UIProgressBar;
}  // namespace engine

namespace game {

class GameController;

class WinSaveAirplane : public engine::Behaviour {
  public:
    int bloodMax = 0;
    // Read by the zombie attack.
    int current = 0;
    engine::Ref<engine::UIProgressBar> sliderSet;
    engine::Ref<GameController> control;

    void Start() override;

    void Damage(int damage, engine::Vector3 position);
    void Revival();
};

}  // namespace game

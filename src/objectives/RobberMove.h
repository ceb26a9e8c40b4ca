#pragma once
// The level-3 robber: shot down, it drops robberCube where it stood.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class UIProgressBar;
}  // namespace engine

namespace game {

class RobberMove : public engine::Behaviour {
  public:
    int bloodMax = 0;
    int current = 0;
    engine::Ref<engine::UIProgressBar> sliderSet;
    // What the robber drops (the last key).
    engine::Ref<engine::GameObject> robberCube;

    void Start() override;

    void Damage(int damage, engine::Vector3 position);
};

}  // namespace game

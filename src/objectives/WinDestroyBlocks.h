#pragma once
// A destructible block: the level-4 fence, a level-5 engine set, the
// level-7 barrier or a plain block. What breaking it does depends on
// currentLevel.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class UIProgressBar;
}  // namespace engine

namespace game {

class LevelFiveControl;
class LevelFourControl;
class TruckMove;

class WinDestroyBlocks : public engine::Behaviour {
  public:
    int bloodMax = 0;
    int current = 0;
    engine::Ref<engine::UIProgressBar> sliderSet;
    int currentLevel = 3;
    // Level 7: resumed when barrier block 0 breaks.
    engine::Ref<TruckMove> moveSet;
    // Level 5: the engine set; level 7: only block 0 resumes the truck.
    int DestroyTime = 0;
    engine::Ref<LevelFiveControl> controlFive;
    engine::Ref<LevelFourControl> controlFour;

    void Start() override;

    void Damage(int damage, engine::Vector3 position);
};

}  // namespace game

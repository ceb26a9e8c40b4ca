#pragma once
// The countdown of levels 4 and 6, in whole seconds of game time; at zero
// the level is won. Other levels switch it off.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class UILabel;
}  // namespace engine

namespace game {

class GameController;

class TimeUpdate : public engine::Behaviour {
  public:
    engine::Ref<engine::UILabel> TextSet;
    // Seconds left.
    float MaxTime = 0;
    // Seconds gathered towards the next whole second.
    float timeTemp = 0;
    // The one on this object, taken before the first frame.
    engine::Ref<GameController> control;

    void Start() override;
    void Update() override;

    // The shortest decimal text of `value` ("2", "1.5").
    static std::string FloatText(float value);
};

}  // namespace game

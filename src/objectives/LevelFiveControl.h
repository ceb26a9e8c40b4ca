#pragma once
// Level 5: three engine sets, each with a tower that sinks in three stages
// as the set's health falls; the third broken set wins.
#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace game {

class GameController;

class LevelFiveControl : public engine::Behaviour {
  public:
    // Engine sets broken.
    int DestroyEngine = 0;
    engine::Ref<GameController> control;
    // By set number.
    std::vector<engine::Ref<engine::GameObject>> Fire;
    std::vector<engine::Ref<engine::Transform>> towers;
    std::vector<engine::Ref<engine::Transform>> towerBase;
    // Parent of the stage rubble effects.
    engine::Ref<engine::Transform> Dynamic;
    // The fire of set 0, 1, 2 is not lit yet.
    bool isFirtShow = true;
    bool isSecondShow = true;
    bool isThirdShow = true;
    // [set][stage]: played.
    std::array<std::array<bool, 3>, 3> TowerEffect{};
    engine::Ref<engine::GameObject> FX_Explosion_Rubble2;
    engine::Ref<engine::GameObject> FX_Explosion_Rubble3;

    static constexpr int kSetsToWin = 3;

    void Start() override;

    void MoveEngineSet(int current, int max, int number);
    void DestroyEngineSet(int number);
};

}  // namespace game

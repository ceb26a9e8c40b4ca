#pragma once
// Builds the grids of one list one after another: the first 3 s after the
// scene starts, then one every 5 s.
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class NavGrid;
}  // namespace engine

namespace game {

class InitGrids : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::NavGrid>> InitGridSet;
    // Index of the next grid to build.
    int i = 0;

    void Start() override;
    // Repeating delayed call.
    void Init();
};

}  // namespace game

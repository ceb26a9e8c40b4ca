#pragma once
// Builds the navigation grids of an escort level in three stages, when the
// escort reaches each stage. Each Init* returns a routine that the caller
// starts on its own component; it builds its list one physics step later,
// all in one frame, in list order. Building a built grid does nothing.
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class NavGrid;
}  // namespace engine

namespace game {

class GridsInitControl : public engine::Behaviour {
  public:
    // Truck starts.
    std::vector<engine::Ref<engine::NavGrid>> GridsSetSecond;
    // Truck moves on.
    std::vector<engine::Ref<engine::NavGrid>> GridsSetSecond2;
    // Boat leaves.
    std::vector<engine::Ref<engine::NavGrid>> GridsSetThird;

    engine::Routine InitSecond();
    engine::Routine InitSecond2();
    engine::Routine InitThird();

  private:
    using GridList = std::vector<engine::Ref<engine::NavGrid>>;
    // Reads the list through the component when it builds, so a list the
    // stage changed meanwhile is built as it is then.
    static engine::Routine BuildAfterStep(engine::Ref<GridsInitControl> self,
                                          GridList GridsInitControl::*list);
};

}  // namespace game

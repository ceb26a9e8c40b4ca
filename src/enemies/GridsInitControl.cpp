#include "enemies/GridsInitControl.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/nav/NavGrid.h"

namespace game {

engine::Routine GridsInitControl::InitSecond() {
    return BuildAfterStep(this, &GridsInitControl::GridsSetSecond);
}

engine::Routine GridsInitControl::InitSecond2() {
    return BuildAfterStep(this, &GridsInitControl::GridsSetSecond2);
}

engine::Routine GridsInitControl::InitThird() {
    return BuildAfterStep(this, &GridsInitControl::GridsSetThird);
}

engine::Routine GridsInitControl::BuildAfterStep(engine::Ref<GridsInitControl> self,
                                                 GridList GridsInitControl::*list) {
    // 1. Not in the caller's frame: one physics step later.
    co_await engine::WaitForFixedUpdate();
    // 2. The whole stage in this frame, in list order; the length is read
    // as it is now, at every index.
    for (size_t index = 0; self && index < ((*self).*list).size(); ++index) {
        if (engine::NavGrid* grid = ((*self).*list)[index].get()) grid->Initialize();
    }
}

HOLDOUT_COMPONENT(GridsInitControl) {
    t.base<engine::Behaviour>();
    t.field("GridsSetSecond", &GridsInitControl::GridsSetSecond);
    t.field("GridsSetSecond2", &GridsInitControl::GridsSetSecond2);
    t.field("GridsSetThird", &GridsInitControl::GridsSetThird);
}

}  // namespace game

/*
 * Spreads grid building over time: a repeating call initialises one grid per turn and cancels
 * itself when the index reaches the end of the list.
 */
#include "enemies/InitGrids.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/nav/NavGrid.h"

namespace game {

void InitGrids::Start() {
    InvokeRepeating("Init", 3.0f, 5.0f);
}

void InitGrids::Init() {
    if (i >= static_cast<int>(InitGridSet.size())) {
        CancelInvoke("Init");
        return;
    }
    // An empty slot still uses its turn.
    if (engine::NavGrid* grid = InitGridSet[static_cast<size_t>(i)].get()) grid->Initialize();
    i += 1;
}

HOLDOUT_COMPONENT(InitGrids) {
    t.base<engine::Behaviour>();
    t.field("InitGridSet", &InitGrids::InitGridSet);
    t.field("i", &InitGrids::i);
    t.method("Init", &InitGrids::Init);
}

}  // namespace game

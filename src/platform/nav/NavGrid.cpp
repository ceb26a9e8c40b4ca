/*
 * Ties a scene grid's lifetime to the navigation world, which does the cell work. Start builds the
 * grid if buildOnLoad is set, otherwise it waits for a call to Initialize, and OnDestroy withdraws
 * a built one.
 */
#include "platform/nav/NavGrid.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavWorld.h"

namespace engine {

void NavGrid::Initialize() {
    if (built_) return;
    NavWorld::Get().BuildGrid(*this);
}

void NavGrid::Start() {
    if (buildOnLoad) Initialize();
}

void NavGrid::OnDestroy() {
    if (!built_ || !Engine::HasInstance()) return;
    // Finds an existing world instead of calling NavWorld::Get(), so that teardown does not ask
    // for a new one.
    if (NavWorld* world = Engine::Get().FindSubsystem<NavWorld>()) world->RemoveGrid(*this);
}

HOLDOUT_COMPONENT(NavGrid) {
    t.base<Behaviour>();
    t.field("cellsX", &NavGrid::cellsX);
    t.field("cellsZ", &NavGrid::cellsZ);
    t.field("cellSize", &NavGrid::cellSize);
    t.field("blockingLayers", &NavGrid::blockingLayers);
    t.field("clearance", &NavGrid::clearance);
    t.field("stepHeight", &NavGrid::stepHeight);
    t.field("probeHeight", &NavGrid::probeHeight);
    t.field("buildOnLoad", &NavGrid::buildOnLoad);
    t.field("connectToAdjacent", &NavGrid::connectToAdjacent);
    t.method("Initialize", &NavGrid::Initialize);
}

}  // namespace engine

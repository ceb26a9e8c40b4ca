#pragma once
// Ad network B: ads by placement id, reported through listener callbacks
// (Listeners.h) on the main thread. It acts on the current engine's
// simulator: each test's engine starts with an uninitialised network.
//
// A placement is loaded once and shown once: Show uses the loaded ad up,
// and the placement must be loaded again before its next show.
#include <string>
#include <string_view>

#include "platform/services/ads/netB/Listeners.h"

namespace engine::ads::netB {

// Starts the network with the game's id (decimal digits). Completion or
// failure reaches `listener` (may be null) after the network's delay; a
// malformed id fails at the next frame. The network initialises once:
// later calls are traced and otherwise ignored, even after a failure.
void Initialize(std::string gameId, bool testMode, InitializationListener* listener);
bool IsInitialized();

// Asks for an ad for `placementId`; OnLoaded or OnLoadFailed follows
// after the placement's delay (at the next frame when the network has not
// finished initialising or the id is empty).
void Load(std::string placementId, LoadListener* listener);
// The placement has an ad loaded and not yet shown.
bool IsReady(std::string_view placementId);

// Shows the placement's loaded ad: OnShowStarted at the next frame (with
// OnShowClicked after it when the viewer clicks), then OnShowEnded when the
// viewer leaves it: completed when watched to the end, skipped when skipped,
// unknown when closed early. Without a loaded ad, before initialisation, or
// when the show fails, OnShowFailed comes at the next frame instead.
void Show(std::string placementId, ShowListener* listener);

}  // namespace engine::ads::netB

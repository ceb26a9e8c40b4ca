#pragma once
// Ad network A: the network-wide calls. Ads are objects (Banner,
// Interstitial, RewardedAd) that load and show themselves and report
// through events; events are delivered on the ad worker thread, never on
// the main thread (see AdSimulator.h for when), so game code that touches
// the scene hands them to MainThread::Post.
//
// All of it acts on the current engine's simulator: each test's engine
// starts with an uninitialised network.
#include <functional>

#include "platform/services/ads/netA/AdTypes.h"

namespace engine::ads::netA {

// Starts the network. `onComplete` (may be empty) is called on the ad
// worker once initialisation has finished, after the network's delay; its
// status says whether it succeeded. Loads made before a successful
// completion fail with NotInitialized. Calling again once initialised
// reports completion again at the next frame.
void Initialize(std::function<void(const InitStatus&)> onComplete);

// True once an Initialize has completed successfully.
bool IsInitialized();

void SetRequestConfiguration(RequestConfiguration configuration);
RequestConfiguration GetRequestConfiguration();

}  // namespace engine::ads::netA

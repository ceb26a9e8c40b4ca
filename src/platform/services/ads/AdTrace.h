#pragma once
// The `ad` events of the run's trace: every call the game makes into an ad
// network and every event a network reports, with the ad unit (network A)
// or placement (network B) they concern. Calls and events share the `call`
// key ("load", "loaded", "closed", ...); docs/ADS.md has the list.
#include <string_view>

#include "platform/core/Trace.h"
#include "platform/services/ads/AdSimSettings.h"

namespace engine::ads {

// Emits {"network": "A"|"B", "call": call, then `fields`} when tracing.
void TraceAd(Network network, std::string_view call, const Trace::Fields& fields = {});

}  // namespace engine::ads

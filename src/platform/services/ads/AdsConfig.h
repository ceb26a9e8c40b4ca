#pragma once
// The ad settings of the game, read from content/ads.json: network A's ad
// unit ids, request settings and test device, network B's game id and test
// mode, and the simulator's default behaviour (overridden item by item by
// the program's --ads option). Ids live only in that file, never in code.
//
// {
//   "networkA": { "bannerId": "...", "interstitialId": "...", "rewardedId": "...",
//                 "testDeviceId": "<32 uppercase hex digits>", "childDirected": true },
//   "networkB": { "gameId": "<6 decimal digits>", "testMode": false },
//   "simulator": "<ad settings, docs/ADS.md>"
// }
#include <filesystem>
#include <string>

#include "platform/core/Result.h"
#include "platform/services/ads/AdSimSettings.h"

namespace engine {
class ContentRoots;
}

namespace engine::ads {

struct AdsConfig {
    std::string bannerId, interstitialId, rewardedId;
    std::string testDeviceId;
    bool childDirected = true;
    std::string gameId;
    bool testMode = false;
    AdSimSettings simulator;

    // Every missing or malformed entry is an error naming the file and the entry.
    static Result<AdsConfig> Load(const std::filesystem::path& file);
    // Load of "ads.json" from the first content root that has it.
    static Result<AdsConfig> LoadFromContent(const ContentRoots& roots);
};

}  // namespace engine::ads

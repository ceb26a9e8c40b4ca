#pragma once
// A network-A rewarded ad: a full-screen video that grants a reward when
// watched to the end. One object shows one ad per load.
#include <memory>
#include <string>

#include "platform/services/ads/netA/AdObject.h"

namespace engine::ads::netA {

class RewardedAd final : public AdObject {
  public:
    static std::shared_ptr<RewardedAd> Create(std::string unitId);

    // Shows the loaded ad: Opening at the next frame; when the viewer
    // leaves it (the kind's length after the opening when watched),
    // EarnedReward (only if watched to the end) and then Closed,
    // in the same frame. The ad is used up at once: IsLoaded is
    // false from the call on. Without a loaded ad, or when the show fails,
    // FailedToShow comes at the next frame and nothing else.
    void Show();

    AdEvent<> Opening;
    AdEvent<const AdError&> FailedToShow;
    AdEvent<const Reward&> EarnedReward;
    AdEvent<> Closed;

  private:
    explicit RewardedAd(std::string unitId);
    void FailShow(AdError error);
    void ScheduleEnd(const ShowOutcome& outcome, const Reward& reward);
};

}  // namespace engine::ads::netA

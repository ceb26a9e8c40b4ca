/*
 * Turns one Show call into a chain of delayed events. Show either ends in FailShow or queues the
 * opening, and the opening queues the ending through ScheduleEnd, so Show itself raises no event.
 * The outcome and the reward are fixed when Show is called and travel by value in the queued
 * callbacks.
 */
#include "platform/services/ads/netA/RewardedAd.h"

namespace engine::ads::netA {

RewardedAd::RewardedAd(std::string unitId) : AdObject("rewarded", std::move(unitId)) {}

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string unitId) {
    // The constructor is private and std::make_shared could not reach it, so the object is built
    // with new.
    std::shared_ptr<RewardedAd> ad(new RewardedAd(std::move(unitId)));
    ad->TraceCall("create");
    return ad;
}

void RewardedAd::FailShow(AdError error) {
    Later<RewardedAd>(AdDelay{}, [error = std::move(error)](RewardedAd& ad) {
        ad.TraceCall("failed_to_show", {{"error", ToString(error.code)}});
        ad.FailedToShow.Raise(error);
    });
}

void RewardedAd::ScheduleEnd(const ShowOutcome& outcome, const Reward& reward) {
    const AdDelay end{outcome.closeAfter, 0};
    if (outcome.watched) {
        // Its own event, so that a reward handler that destroys the ad also
        // cancels the close: a destroyed ad reports nothing more.
        Later<RewardedAd>(end, [reward](RewardedAd& ad) {
            ad.TraceCall("earned_reward", {{"type", reward.type}, {"amount", reward.amount}});
            ad.EarnedReward.Raise(reward);
        });
    }
    // Queued second with the same delay, which is what puts Closed after EarnedReward.
    Later<RewardedAd>(end, [](RewardedAd& ad) {
        ad.TraceCall("closed");
        ad.Closed.Raise();
    });
}

void RewardedAd::Show() {
    TraceCall("show");
    if (destroyed()) return;
    if (!IsLoaded()) return FailShow({AdErrorCode::NotReady, "the rewarded ad is not loaded"});
    // Cleared before the outcome is looked at, so a show that fails also uses up the ad.
    loaded_ = false;
    const AdBehaviour b = behaviour();
    const ShowOutcome outcome = b.Outcome();
    if (outcome.failed)
        return FailShow({AdErrorCode::Internal, "the ad could not be shown (simulated)"});

    Later<RewardedAd>(AdDelay{},
                      [outcome, reward = Reward{b.rewardType, b.rewardAmount}](RewardedAd& ad) {
                          // The viewer's time starts when the ad is on screen.
                          ad.ScheduleEnd(outcome, reward);
                          ad.TraceCall("opening");
                          ad.Opening.Raise();
                      });
}

}  // namespace engine::ads::netA

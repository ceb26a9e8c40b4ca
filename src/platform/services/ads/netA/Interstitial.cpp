/*
 * Shows a loaded interstitial as a chain of worker deliveries: Show queues the opening, and the
 * opening queues the close.
 */
#include "platform/services/ads/netA/Interstitial.h"

namespace engine::ads::netA {

Interstitial::Interstitial(std::string unitId) : AdObject("interstitial", std::move(unitId)) {}

std::shared_ptr<Interstitial> Interstitial::Create(std::string unitId) {
    std::shared_ptr<Interstitial> ad(new Interstitial(std::move(unitId)));
    ad->TraceCall("create");
    return ad;
}

void Interstitial::Show() {
    TraceCall("show");
    if (!IsLoaded()) return;
    // Cleared before anything is queued, so a second Show returns at the check above.
    loaded_ = false;
    const ShowOutcome outcome = behaviour().Outcome();
    if (outcome.failed) {
        Later<Interstitial>(AdDelay{}, [](Interstitial& ad) {
            ad.TraceCall("failed_to_show", {{"error", ToString(AdErrorCode::Internal)}});
            ad.TraceCall("closed");
            ad.Closed.Raise();
        });
        return;
    }
    // With a closeAfter of 3, a Show in frame 10 opens in frame 11 and closes at the first frame
    // start at least 3 seconds after that.
    Later<Interstitial>(AdDelay{}, [closeAfter = outcome.closeAfter](Interstitial& ad) {
        // The viewer's time starts when the ad is on screen.
        ad.Later<Interstitial>(AdDelay{closeAfter, 0}, [](Interstitial& shown) {
            shown.TraceCall("closed");
            shown.Closed.Raise();
        });
        ad.TraceCall("opening");
        ad.Opening.Raise();
    });
}

}  // namespace engine::ads::netA

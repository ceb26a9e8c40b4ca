/*
 * Runs the load cycle that network A's ad kinds share. Load settles the answer at once, then
 * queues it on the simulator; the worker later delivers it as an event. Every queued delivery
 * passes through ScheduleOnWorker, which drops it if the object has been released or destroyed by
 * then.
 */
#include "platform/services/ads/netA/AdObject.h"

#include <optional>

#include "platform/services/ads/AdSimulator.h"
#include "platform/services/ads/AdTrace.h"
#include "platform/services/ads/netA/NetworkA.h"

namespace engine::ads::netA {

AdObject::AdObject(std::string_view kind, std::string unitId)
    : kind_(kind), unitId_(std::move(unitId)) {}

AdBehaviour AdObject::behaviour() const {
    return AdSimulator::Get().Behaviour(Network::A, kind_);
}

void AdObject::TraceCall(std::string_view call, const Trace::Fields& extra) const {
    if (!Trace::Get().enabled()) return;
    Trace::Fields f{{"unit", unitId_}, {"kind", kind_}};
    f.insert(f.end(), extra.begin(), extra.end());
    TraceAd(Network::A, call, f);
}

void AdObject::ScheduleOnWorker(AdDelay delay, std::function<void(AdObject&)> fn) {
    // Capturing a weak pointer keeps the queue from owning the ad; a shared one would keep it
    // alive until delivery.
    AdSimulator::Get().Schedule(Network::A, delay, [weak = weak_from_this(), fn = std::move(fn)] {
        // Held for the whole delivery, so a handler may drop the last
        // outside reference without pulling the object from under us.
        std::shared_ptr<AdObject> self = weak.lock();
        if (self && !self->destroyed_) fn(*self);
    });
}

void AdObject::Load(const Request& request) {
    TraceCall("load", {{"keywords", request.keywords}});
    if (destroyed_) return;
    loaded_ = false;
    // Each load takes a new number. If a second load raises loadTicket_ from 1 to 2, the first
    // one's answer still carries 1 and is dropped on arrival.
    const int ticket = ++loadTicket_;

    std::optional<AdError> error;
    AdDelay delay = behaviour().delay;
    if (unitId_.empty()) {
        error = AdError{AdErrorCode::InvalidRequest, "the ad unit id is empty"};
    } else if (!IsInitialized()) {
        error = AdError{AdErrorCode::NotInitialized, "network A is not initialised"};
    }
    // The zero delay still means the next frame, as Schedule waits at least one. NextFill is asked
    // only when there is no error, so a refused load does not use up a turn in the fill count.
    if (error)
        delay = AdDelay{};
    else if (!AdSimulator::Get().NextFill(Network::A, kind_))
        error = AdError{AdErrorCode::NoFill, "no ad to show (simulated no fill)"};

    ScheduleOnWorker(delay, [ticket, error](AdObject& ad) {
        if (ad.loadTicket_ != ticket) return;
        if (error) {
            ad.TraceCall("failed_to_load", {{"error", ToString(error->code)}});
            ad.FailedToLoad.Raise(*error);
        } else {
            ad.loaded_ = true;
            ad.TraceCall("loaded");
            ad.Loaded.Raise();
        }
    });
}

// Nothing is taken out of the simulator's queue: pending deliveries still come due, find
// destroyed_ set and do nothing.
void AdObject::Destroy() {
    TraceCall("destroy");
    destroyed_ = true;
    loaded_ = false;
}

}  // namespace engine::ads::netA

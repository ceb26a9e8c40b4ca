#pragma once
// What network A's ad objects share: an ad unit id, a load with its
// loaded / failed-to-load events, and destruction.
//
// Lifetime: ad objects are made by their Create functions and owned by
// whoever holds the returned pointer. The network keeps only weak
// references, so releasing the last pointer cancels the object's pending
// events like Destroy does; an object whose events are being delivered is
// kept alive until its handlers return, so a handler may release it.
//
// Threads: call from the main thread (or from a handler, on the ad worker);
// events arrive on the ad worker. The two never run at once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Trace.h"
#include "platform/services/ads/AdEvent.h"
#include "platform/services/ads/AdSimSettings.h"
#include "platform/services/ads/netA/AdTypes.h"

namespace engine::ads::netA {

class AdObject : public std::enable_shared_from_this<AdObject> {
  public:
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& unitId() const { return unitId_; }
    // "banner", "interstitial" or "rewarded".
    std::string_view kind() const { return kind_; }

    // Asks for an ad; the answer is Loaded or FailedToLoad after the
    // kind's delay (failures that need no network, such as an empty unit id
    // or an uninitialised network, at the next frame). A new load drops the
    // answer of one still under way and any ad loaded but not shown.
    void Load(const Request& request);
    // An ad has loaded and has not been shown since.
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    // Cancels everything pending; later calls on the object do nothing
    // (they are still traced).
    void Destroy();
    bool destroyed() const { return destroyed_; }

    AdEvent<> Loaded;
    AdEvent<const AdError&> FailedToLoad;

  protected:
    AdObject(std::string_view kind, std::string unitId);

    AdBehaviour behaviour() const;
    void TraceCall(std::string_view call, const Trace::Fields& extra = {}) const;
    // Runs `fn` at a frame start `delay` from now, on the ad worker, unless
    // the object is destroyed or released first.
    template <class Self>
    void Later(AdDelay delay, std::function<void(Self&)> fn);
    void ScheduleOnWorker(AdDelay delay, std::function<void(AdObject&)> fn);

    bool loaded_ = false;

  private:
    std::string kind_, unitId_;
    int loadTicket_ = 0;  // tells a current load's answer from a dropped one's
    bool destroyed_ = false;
};

template <class Self>
void AdObject::Later(AdDelay delay, std::function<void(Self&)> fn) {
    ScheduleOnWorker(delay, [fn = std::move(fn)](AdObject& self) { fn(static_cast<Self&>(self)); });
}

}  // namespace engine::ads::netA

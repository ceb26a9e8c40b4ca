#pragma once
// A network-A interstitial: a full-screen ad shown between screens. One
// object shows one ad per load; load it again (or make a new one) for the
// next.
#include <memory>
#include <string>

#include "platform/services/ads/netA/AdObject.h"

namespace engine::ads::netA {

class Interstitial final : public AdObject {
  public:
    static std::shared_ptr<Interstitial> Create(std::string unitId);

    // Shows the loaded ad: Opening at the next frame, Closed when the
    // viewer leaves it (the kind's length after the opening when watched). The ad is used
    // up at once: IsLoaded is false from the call on. Without a loaded ad
    // nothing happens. An ad that fails to show closes at the next frame
    // without opening, so a caller waiting for the close is not left hanging.
    void Show();

    AdEvent<> Opening;
    AdEvent<> Closed;

  private:
    explicit Interstitial(std::string unitId);
};

}  // namespace engine::ads::netA

#pragma once
// What the simulated ad networks do with each request: whether a load
// fills, how long it takes, whether initialisation succeeds, and what the
// viewer does with an ad once it is on screen. The text form is the
// `--ads` option of the program and the "simulator" entry of
// content/ads.json; docs/ADS.md describes it.
//
// Values live in layers: built-in defaults, then a network's own values
// ("a.fill=0"), then a kind's or placement's ("a.rewarded.fill=1"). The
// narrower layer wins whatever the order of the items, and a later text
// applied on top replaces single values, not whole layers.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace engine::ads {

enum class Network { A, B };

// A wait measured on the run's unscaled clock (so a frozen game still gets
// its ads) and in frames; both must have passed. Events never arrive in the
// frame that asked for them: the earliest is the next frame.
struct AdDelay {
    double seconds = 0;
    int frames = 0;
};

enum class ViewerAction {
    Watch,     // watches to the end
    Skip,      // presses skip after `seconds`
    Close,     // leaves the ad after `seconds` (back key, app switch)
    FailShow,  // the ad cannot be shown at all
};

struct Viewer {
    ViewerAction action = ViewerAction::Watch;
    double seconds = 0;  // Skip and Close only
};

// How a shown ad ends, worked out from the viewer and the ad's length.
struct ShowOutcome {
    bool failed = false;    // nothing was shown
    double closeAfter = 0;  // seconds from the start to the close
    bool watched = false;   // seen to the end (rewards are earned)
    bool skipped = false;   // ended by the skip button before the end
};

// Everything the simulator needs for one network and kind/placement.
struct AdBehaviour {
    bool initOk = true;     // network scope only
    double fill = 1;        // share of loads that fill, 0..1
    AdDelay delay{0.5, 0};  // from a load (or initialise) to its result
    double length = 3;      // seconds an ad runs when watched to the end
    Viewer viewer;
    bool click = false;  // network B: the viewer clicks the ad once it starts
    std::string rewardType = "coins";
    double rewardAmount = 1;

    ShowOutcome Outcome() const;
};

class AdSimSettings {
  public:
    // Parses a whole settings text over the built-in defaults.
    static Result<AdSimSettings> Parse(std::string_view text);
    // Applies a settings text over these settings. On an error nothing is
    // changed and the message is one line naming the bad item.
    Result<void> Apply(std::string_view text);

    // The resolved values for a scope: for network A "banner",
    // "interstitial" or "rewarded"; for network B a placement id; "" for the
    // network's own values (initialisation).
    AdBehaviour Resolve(Network network, std::string_view scope) const;

  private:
    struct Layer {
        std::optional<bool> initOk;
        std::optional<double> fill;
        std::optional<AdDelay> delay;
        std::optional<double> length;
        std::optional<Viewer> viewer;
        std::optional<bool> click;
        std::optional<std::string> rewardType;
        std::optional<double> rewardAmount;
        void OverlayOnto(AdBehaviour& b) const;
    };
    struct NetworkLayers {
        Layer own;
        std::map<std::string, Layer, std::less<>> scopes;
    };
    Result<void> ApplyItem(std::string_view item);

    NetworkLayers a_, b_;
};

}  // namespace engine::ads

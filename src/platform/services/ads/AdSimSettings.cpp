/*
 * Parses a comma-separated list of key=value items into simulated ad behaviour for two networks.
 * Each network has a layer of its own plus one per scope (a kind for network a, a placement id for
 * b), and a layer holds only the values that were set. Apply checks and stores the items one by
 * one through ApplyItem; Resolve later stacks the layers over the defaults, and Outcome turns the
 * resulting viewer action and length into what happens when the ad is shown.
 */
#include "platform/services/ads/AdSimSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace engine::ads {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole text must be a number, so "0.5x" and an empty string are refused. from_chars also
// reads "inf" and "nan", hence the isfinite test.
std::optional<double> Number(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<AdDelay> Delay(std::string_view s) {
    AdDelay d;
    // An 'f' suffix selects frames, so "12f" gives 12 frames, while "0.5s" and "0.5" both give
    // half a second. A lone "f" is refused.
    if (!s.empty() && s.back() == 'f') {
        s.remove_suffix(1);
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d.frames);
        if (s.empty() || ec != std::errc() || end != s.data() + s.size() || d.frames < 0)
            return std::nullopt;
        return d;
    }
    if (!s.empty() && s.back() == 's') s.remove_suffix(1);
    auto v = Number(s);
    if (!v || *v < 0) return std::nullopt;
    d.seconds = *v;
    return d;
}

std::optional<Viewer> ViewerFrom(std::string_view s) {
    if (s == "watch") return Viewer{ViewerAction::Watch, 0};
    if (s == "fail") return Viewer{ViewerAction::FailShow, 0};
    // A bare "skip" presses the button as soon as it appears.
    if (s == "skip") return Viewer{ViewerAction::Skip, 1};
    // Only skip and close take a time: "skip:5" is a skip at 5 seconds, while "watch:5" and a bare
    // "close" are refused.
    const auto colon = s.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto word = s.substr(0, colon);
    auto v = Number(s.substr(colon + 1));
    if (!v || *v < 0) return std::nullopt;
    if (word == "skip") return Viewer{ViewerAction::Skip, *v};
    if (word == "close") return Viewer{ViewerAction::Close, *v};
    return std::nullopt;
}

std::optional<bool> Flag(std::string_view s) {
    if (s == "1" || s == "true" || s == "on") return true;
    if (s == "0" || s == "false" || s == "off") return false;
    return std::nullopt;
}

bool IsNetworkAKind(std::string_view s) {
    return s == "banner" || s == "interstitial" || s == "rewarded";
}

bool IsPlacementId(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// Returns at least one part and keeps empty ones: "a.fill" gives two parts, "" gives one empty
// part. The parts are views into s and live only as long as its text.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = s.find(sep);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

}  // namespace

// With a length of 30, skip:5 closes after 5 as skipped, close:5 closes after 5 without the
// skipped mark, and skip:40 closes after 30 as watched. With a length of 0, any skip or close
// counts as watched.
ShowOutcome AdBehaviour::Outcome() const {
    ShowOutcome o;
    switch (viewer.action) {
        case ViewerAction::FailShow:
            o.failed = true;
            break;
        case ViewerAction::Watch:
            o.closeAfter = length;
            o.watched = true;
            break;
        case ViewerAction::Skip:
        case ViewerAction::Close:
            // Leaving at or after the end is the same as watching it.
            o.closeAfter = std::min(viewer.seconds, length);
            o.watched = viewer.seconds >= length;
            o.skipped = !o.watched && viewer.action == ViewerAction::Skip;
            break;
    }
    return o;
}

// Each test asks whether a value was set, not whether it is true or non-zero, so an explicit
// init=fail or fill=0 still replaces what b holds.
void AdSimSettings::Layer::OverlayOnto(AdBehaviour& b) const {
    if (initOk) b.initOk = *initOk;
    if (fill) b.fill = *fill;
    if (delay) b.delay = *delay;
    if (length) b.length = *length;
    if (viewer) b.viewer = *viewer;
    if (click) b.click = *click;
    if (rewardType) b.rewardType = *rewardType;
    if (rewardAmount) b.rewardAmount = *rewardAmount;
}

Result<AdSimSettings> AdSimSettings::Parse(std::string_view text) {
    AdSimSettings s;
    if (auto r = s.Apply(text); !r) return MakeError(r.error());
    return s;
}

Result<void> AdSimSettings::Apply(std::string_view text) {
    // Work on a copy so that a bad item leaves the settings as they were.
    AdSimSettings next = *this;
    for (std::string_view item : Split(text, ',')) {
        item = Trim(item);
        // Empty items are skipped, so a trailing comma is harmless and an empty text changes
        // nothing. When a key is repeated, the last item wins.
        if (item.empty()) continue;
        if (auto r = next.ApplyItem(item); !r) return r;
    }
    *this = std::move(next);
    return {};
}

Result<void> AdSimSettings::ApplyItem(std::string_view item) {
    auto bad = [&](std::string_view why) {
        return MakeError("bad ad setting '" + std::string(item) + "': " + std::string(why));
    };
    // Only the first '=' separates key from value; any later one belongs to the value.
    const auto eq = item.find('=');
    if (eq == std::string_view::npos) return bad("expected key=value");
    const auto value = Trim(item.substr(eq + 1));
    // The key is trimmed only at its ends, so spaces around the dots make the item fail.
    const auto key = Split(Trim(item.substr(0, eq)), '.');
    if (key.size() < 2 || key.size() > 3)
        return bad("keys are <network>.<name> or <network>.<kind>.<name>");

    const std::string_view net = key[0], prop = key.back();
    const std::string_view scope = key.size() == 3 ? key[1] : std::string_view();
    const bool isA = net == "a" || net == "A";
    if (!isA && net != "b" && net != "B") return bad("the networks are a and b");
    if (isA && !scope.empty() && !IsNetworkAKind(scope))
        return bad("network a has the kinds banner, interstitial and rewarded");
    if (!isA && key.size() == 3 && !IsPlacementId(scope))
        return bad("a placement id is letters, digits, '_' and '-'");

    NetworkLayers& layers = isA ? a_ : b_;
    // Indexing creates the scope's layer before the value has been checked. That relies on Apply
    // working on a copy, which it drops when an item is refused. The scope is copied into a string
    // because the view points into the caller's text.
    Layer& layer = scope.empty() ? layers.own : layers.scopes[std::string(scope)];

    if (prop == "init") {
        // Later values go to whichever layer the key named, but init is accepted only on the
        // network's own layer.
        if (!scope.empty()) return bad("init belongs to the network, not to a kind or placement");
        auto f = value == "ok"     ? std::optional(true)
                 : value == "fail" ? std::optional(false)
                                   : std::nullopt;
        if (!f) return bad("init is ok or fail");
        layer.initOk = f;
    } else if (prop == "fill") {
        auto v = Number(value);
        if (!v || *v < 0 || *v > 1) return bad("fill is a number from 0 to 1");
        layer.fill = v;
    } else if (prop == "delay") {
        auto d = Delay(value);
        if (!d) return bad("delay is seconds (0.5 or 0.5s) or frames (12f), not negative");
        layer.delay = d;
    } else if (prop == "length") {
        auto v = Number(value);
        if (!v || *v < 0) return bad("length is seconds, not negative");
        layer.length = v;
    } else if (prop == "show") {
        if (scope == "banner") return bad("banners are not watched");
        auto v = ViewerFrom(value);
        if (!v) return bad("show is watch, skip, skip:<seconds>, close:<seconds> or fail");
        layer.viewer = v;
    } else if (prop == "click") {
        if (isA) return bad("network a reports no clicks");
        auto f = Flag(value);
        if (!f) return bad("click is 1 or 0");
        layer.click = f;
    } else if (prop == "reward") {
        if (!isA || (!scope.empty() && scope != "rewarded"))
            return bad("only network a's rewarded ads have a reward");
        // "coins:10" gives type coins and amount 10. A missing colon, an empty type (":10") and an
        // empty amount ("coins:") are all refused.
        const auto colon = value.find(':');
        auto amount =
            colon == std::string_view::npos ? std::nullopt : Number(value.substr(colon + 1));
        if (!amount || colon == 0) return bad("reward is <type>:<amount>");
        layer.rewardType = std::string(value.substr(0, colon));
        layer.rewardAmount = amount;
    } else {
        return bad("unknown setting '" + std::string(prop) +
                   "' (init, fill, delay, length, show, click, reward)");
    }
    return {};
}

// The scope goes on last, so it beats the network whatever the order in the text: after
// "a.banner.fill=1,a.fill=0.5" a banner resolves to 1 and a rewarded ad to 0.5. A scope without
// settings gets the network's values, and anything unset keeps the AdBehaviour default.
AdBehaviour AdSimSettings::Resolve(Network network, std::string_view scope) const {
    const NetworkLayers& layers = network == Network::A ? a_ : b_;
    AdBehaviour b;
    layers.own.OverlayOnto(b);
    if (auto it = layers.scopes.find(scope); it != layers.scopes.end()) it->second.OverlayOnto(b);
    return b;
}

}  // namespace engine::ads

/*
 * Runs a simulated ad network whose outcomes are decided when a call is made and reported later.
 * Initialize, Load and Show trace the call, work out a possible error, then give Later a callback
 * to queue on the simulator. The initialisation state and the set of loaded placements live in one
 * NetworkBState per engine: Load's callback adds to the set and Show removes from it. State
 * changes and traces happen whether or not a listener is left to be told.
 */
#include "platform/services/ads/netB/NetworkB.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "platform/core/Engine.h"
#include "platform/services/ads/AdSimulator.h"
#include "platform/services/ads/AdTrace.h"

namespace engine::ads::netB {
namespace {

// Ready and Failed are both final: Initialize starts only from None, and nothing sets None again.
enum class InitState { None, Initializing, Ready, Failed };

struct NetworkBState final : engine::Subsystem {
    InitState init = InitState::None;
    bool testMode = false;
    // Placements loaded and not shown since. A set holds at most one ad per placement, so after
    // two loads a single show leaves nothing to show. std::less<> lets IsReady search with a
    // string_view without building a string.
    std::set<std::string, std::less<>> loaded;
};

NetworkBState& State() {
    return Engine::Get().Subsystem<NetworkBState>();
}

// Calls back `listener` at the next frame start `delay` from now, if it
// still exists then.
template <class L>
void Later(AdDelay delay, L* listener, std::function<void(L*)> fn) {
    // The weak mark tells whether the raw pointer may still be used. A null listener gets an empty
    // mark, which counts as expired.
    std::weak_ptr<const void> alive = listener ? listener->lifetime() : std::weak_ptr<const void>();
    AdSimulator::Get().Schedule(Network::B, delay, [listener, alive, fn = std::move(fn)] {
        // The callback runs even when the listener is gone and then gets null, because it also
        // updates the state and writes the trace. Each callback must therefore test its pointer.
        fn(listener && !alive.expired() ? listener : nullptr);
    });
}

bool IsGameId(const std::string& id) {
    // all_of is true for an empty range, so the empty id needs its own test. "12345" passes; "12a"
    // and "-1" do not.
    return !id.empty() &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string_view ToString(InitializationError e) {
    return e == InitializationError::InvalidArgument ? "invalid_argument" : "internal";
}

std::string_view ToString(LoadError e) {
    switch (e) {
        case LoadError::NotInitialized:
            return "not_initialized";
        case LoadError::NoFill:
            return "no_fill";
        case LoadError::InvalidArgument:
            return "invalid_argument";
        case LoadError::Internal:
            return "internal";
    }
    // Reached only by a value that matches no enumerator, such as one made by a cast.
    return "internal";
}

std::string_view ToString(ShowError e) {
    switch (e) {
        case ShowError::NotInitialized:
            return "not_initialized";
        case ShowError::NotReady:
            return "not_ready";
        case ShowError::PlaybackFailed:
            return "playback_failed";
        case ShowError::InvalidArgument:
            return "invalid_argument";
        case ShowError::Internal:
            return "internal";
    }
    return "internal";
}

std::string_view ToString(ShowResult s) {
    switch (s) {
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Completed:
            return "completed";
        case ShowResult::Unknown:
            return "unknown";
    }
    return "unknown";
}

void Initialize(std::string gameId, bool testMode, InitializationListener* listener) {
    TraceAd(Network::B, "initialize", {{"game_id", gameId}, {"test_mode", testMode}});
    NetworkBState& state = State();
    // A repeated call queues nothing, so its listener hears nothing, even while the first call is
    // still pending.
    if (state.init != InitState::None) return;
    state.init = InitState::Initializing;
    state.testMode = testMode;

    const AdBehaviour b = AdSimulator::Get().Behaviour(Network::B, "");
    std::optional<std::pair<InitializationError, std::string>> error;
    if (!IsGameId(gameId))
        error.emplace(InitializationError::InvalidArgument, "the game id must be decimal digits");
    else if (!b.initOk)
        error.emplace(InitializationError::Internal, "initialisation failed (simulated)");
    const AdDelay delay = IsGameId(gameId) ? b.delay : AdDelay{};

    Later<InitializationListener>(delay, listener, [error](InitializationListener* l) {
        // The state changes before the listener is told, so OnInitialized can call Load at once
        // and pass its check.
        State().init = error ? InitState::Failed : InitState::Ready;
        if (error) {
            TraceAd(Network::B, "init_failed", {{"error", ToString(error->first)}});
            if (l) l->OnInitFailed(error->first, error->second);
        } else {
            TraceAd(Network::B, "initialized");
            if (l) l->OnInitialized();
        }
    });
}

bool IsInitialized() {
    return State().init == InitState::Ready;
}

bool IsReady(std::string_view placementId) {
    return State().loaded.contains(placementId);
}

void Load(std::string placementId, LoadListener* listener) {
    TraceAd(Network::B, "load", {{"placement", placementId}});
    std::optional<std::pair<LoadError, std::string>> error;
    AdDelay delay{};
    // Checked now, not when the callback runs: a load made while initialisation is pending fails
    // even if the network is ready by the time the failure is delivered.
    if (!IsInitialized()) {
        error.emplace(LoadError::NotInitialized, "network B is not initialised");
    } else if (placementId.empty()) {
        error.emplace(LoadError::InvalidArgument, "the placement id is empty");
    } else {
        delay = AdSimulator::Get().Behaviour(Network::B, placementId).delay;
        if (!AdSimulator::Get().NextFill(Network::B, placementId))
            error.emplace(LoadError::NoFill, "no ad to show (simulated no fill)");
    }
    Later<LoadListener>(delay, listener, [id = std::move(placementId), error](LoadListener* l) {
        if (error) {
            TraceAd(Network::B, "failed_to_load",
                    {{"placement", id}, {"error", ToString(error->first)}});
            if (l) l->OnLoadFailed(id, error->first, error->second);
        } else {
            // Added before OnLoaded, so the listener can show the ad from inside that callback.
            State().loaded.insert(id);
            TraceAd(Network::B, "loaded", {{"placement", id}});
            if (l) l->OnLoaded(id);
        }
    });
}

void Show(std::string placementId, ShowListener* listener) {
    TraceAd(Network::B, "show", {{"placement", placementId}});
    NetworkBState& state = State();
    const AdBehaviour b = AdSimulator::Get().Behaviour(Network::B, placementId);
    const ShowOutcome outcome = b.Outcome();

    std::optional<std::pair<ShowError, std::string>> error;
    // The first failing check decides the error: an empty id on an uninitialised network reports
    // NotInitialized.
    if (!IsInitialized())
        error.emplace(ShowError::NotInitialized, "network B is not initialised");
    else if (placementId.empty())
        error.emplace(ShowError::InvalidArgument, "the placement id is empty");
    else if (!state.loaded.contains(placementId))
        error.emplace(ShowError::NotReady, "the placement has no ad loaded");
    else if (outcome.failed)
        error.emplace(ShowError::PlaybackFailed, "the video could not be played (simulated)");
    // Runs on the error paths too, so a playback failure uses up the ad. It must follow the
    // checks, which look for the placement in the set.
    state.loaded.erase(placementId);

    const std::string id = placementId;
    if (error) {
        Later<ShowListener>({}, listener, [id, error](ShowListener* l) {
            TraceAd(Network::B, "failed_to_show",
                    {{"placement", id}, {"error", ToString(error->first)}});
            if (l) l->OnShowFailed(id, error->first, error->second);
        });
        return;
    }
    const ShowResult result = outcome.watched   ? ShowResult::Completed
                              : outcome.skipped ? ShowResult::Skipped
                                                : ShowResult::Unknown;
    Later<ShowListener>(
        {}, listener, [id, result, closeAfter = outcome.closeAfter](ShowListener* l) {
            // The viewer's time starts when the video is on screen.
            Later<ShowListener>({closeAfter, 0}, l, [id, result](ShowListener* shown) {
                TraceAd(Network::B, "complete", {{"placement", id}, {"result", ToString(result)}});
                if (shown) shown->OnShowEnded(id, result);
            });
            // The end is already queued here and holds the listener's mark. Queuing it after
            // OnShowStarted would read the mark of a listener that may have destroyed itself in
            // that callback.
            TraceAd(Network::B, "started", {{"placement", id}});
            if (l) l->OnShowStarted(id);
        });
    if (b.click) {
        // Queued after the start with the same zero delay, so that the click follows it.
        Later<ShowListener>({}, listener, [id](ShowListener* l) {
            TraceAd(Network::B, "clicked", {{"placement", id}});
            if (l) l->OnShowClicked(id);
        });
    }
}

}  // namespace engine::ads::netB

/*
 * Runs the game without a window, ticking the engine by a fixed step with no waiting, so game time
 * does not follow the real clock. Options, script and companions are all settled before the first
 * scene loads, and a fault in any of them ends the run there. The loop then ticks until a quit, a
 * failed load or the time limit, and EndRun makes the exit status from the reason.
 */
#include "app/HeadlessRunner.h"

#include <memory>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/InputRecorder.h"
#include "app/ScriptPlayer.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace app {

namespace {
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

int RunHeadless(const Options& options) {
    GameSession session(options);
    if (!session.error().empty()) return FailRun(session.errorStatus(), session.error());
    engine::Engine& e = session.engine();
    engine::Trace& trace = engine::Trace::Get();

    // The loop never calls the player; it only has to stay alive until the run ends.
    std::unique_ptr<ScriptPlayer> script;
    if (!options.inputFile.empty()) {
        auto actions = LoadInputScript(options.inputFile);
        if (!actions) return FailRun(2, actions.error());
        if (auto v = ScriptPlayer::Validate(*actions, options.inputFile); !v)
            return FailRun(2, v.error());
        script = std::make_unique<ScriptPlayer>(std::move(*actions));
    }
    auto companions = MakeRunCompanions(e, options);
    if (!companions) return FailRun(2, companions.error());

    // A scene that fails to load later in the run is a content fault too.
    std::string loadError;
    e.scenes().onLoadError = [&](const std::string& msg) { loadError = msg; };

    trace.Emit("run_start");
    const std::string scene = options.scene.empty() ? "StartScene" : options.scene;
    if (auto r = e.scenes().LoadNow(scene); !r) {
        // Keeps run_start paired with a run_end when the first scene fails.
        trace.Emit("run_end", {{"reason", "load_error"}});
        return FailRun(2, r.error());
    }

    std::string reason = "quit";
    for (;;) {
        // Checked before ticking, so a quit asked for during loading, or a limit of 0 seconds,
        // ends the run without a tick.
        if (e.quitRequested()) break;
        if (!loadError.empty()) {
            reason = "load_error";
            break;
        }
        // Sixty steps of 1/60 can add up to a hair under 1; the small margin keeps a one-second
        // limit from costing an extra tick.
        if (options.maxSeconds &&
            engine::Time::unscaledTimeAsDouble() + 1e-9 >= *options.maxSeconds) {
            reason = "max_seconds";
            break;
        }
        e.Tick(kFrame);
    }
    trace.Emit("run_end", {{"reason", reason}});
    return EndRun(session, options, companions->recorder.get(), reason == "quit", loadError);
}

}  // namespace app

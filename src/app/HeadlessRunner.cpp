#include "app/HeadlessRunner.h"

#include <cstdio>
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

int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "holdout: %s\n", Printable(message).c_str());
    return status;
}
}  // namespace

int RunHeadless(const Options& options) {
    GameSession session(options);
    if (!session.error().empty()) return Fail(session.errorStatus(), session.error());
    engine::Engine& e = session.engine();
    engine::Trace& trace = engine::Trace::Get();

    std::unique_ptr<ScriptPlayer> script;
    if (!options.inputFile.empty()) {
        auto actions = LoadInputScript(options.inputFile);
        if (!actions) return Fail(2, actions.error());
        if (auto v = ScriptPlayer::Validate(*actions, options.inputFile); !v)
            return Fail(2, v.error());
        script = std::make_unique<ScriptPlayer>(std::move(*actions));
    }
    std::unique_ptr<Autopilot> autopilot;
    if (options.autopilot) {
        auto made = Autopilot::Create(e);
        if (!made) return Fail(2, made.error());
        autopilot = std::move(*made);
    }
    std::unique_ptr<InputRecorder> recorder;
    if (!options.recordFile.empty()) {
        auto made = InputRecorder::Open(options.recordFile);
        if (!made) return Fail(2, made.error());
        recorder = std::move(*made);
    }

    // A scene that fails to load later in the run is a content fault too.
    std::string loadError;
    e.scenes().onLoadError = [&](const std::string& msg) { loadError = msg; };

    trace.Emit("run_start");
    const std::string scene = options.scene.empty() ? "StartScene" : options.scene;
    if (auto r = e.scenes().LoadNow(scene); !r) {
        trace.Emit("run_end", {{"reason", "load_error"}});
        return Fail(2, r.error());
    }

    std::string reason = "quit";
    for (;;) {
        if (e.quitRequested()) break;
        if (!loadError.empty()) {
            reason = "load_error";
            break;
        }
        if (options.maxSeconds &&
            engine::Time::unscaledTimeAsDouble() + 1e-9 >= *options.maxSeconds) {
            reason = "max_seconds";
            break;
        }
        e.Tick(kFrame);
    }
    trace.Emit("run_end", {{"reason", reason}});
    if (recorder && !recorder->Finish(reason == "quit"))
        return Fail(1, "cannot write " + options.recordFile);
    if (!options.dumpStateFile.empty() && !session.DumpState(options.dumpStateFile))
        return Fail(1, "cannot write " + options.dumpStateFile);
    if (!loadError.empty()) return Fail(2, loadError);
    return 0;
}

}  // namespace app

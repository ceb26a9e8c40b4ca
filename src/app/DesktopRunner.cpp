#include "app/DesktopRunner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <system_error>
#include <thread>

#include "app/Autopilot.h"
#include "app/DesktopGame.h"
#include "app/GameSession.h"
#include "app/InputRecorder.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Vsync normally sets the pace; the cap keeps a display that ignores it
// (a virtual one, a driver setting) from spinning a core.
constexpr double kMinFrameSeconds = 1.0 / 120.0;
// A longer frame (a stall, a dragged window) is not made up for: the game
// slows down instead of jumping.
constexpr double kMaxFrameSeconds = 0.1;
// While recording, every frame is the headless runner's fixed step, so that
// the record replays headless frame for frame; frames are paced to it.
constexpr double kRecordFrameSeconds = 1.0 / 60.0;

}  // namespace

std::string ChooseStartScene(const std::string& asked, const engine::ContentRoots& content,
                             std::string& notice) {
    notice.clear();
    if (!asked.empty()) return asked;
    if (content.Resolve("scenes/StartScene.json")) return "StartScene";
    std::set<std::string> names;
    std::error_code ec;
    for (const fs::path& root : content.roots()) {
        for (fs::directory_iterator it(root / "scenes", ec), end; !ec && it != end;
             it.increment(ec))
            if (it->path().extension() == ".json") names.insert(it->path().stem().string());
    }
    if (names.empty()) return {};
    // The sandbox is the one scene meant to be looked at on its own.
    std::string chosen = names.count("Sandbox") ? "Sandbox" : *names.begin();
    notice = "no StartScene in the content yet; opening " + chosen;
    return chosen;
}

int RunDesktop(const Options& options) {
    GameSession session(options);
    if (!session.error().empty()) return FailRun(session.errorStatus(), session.error());
    engine::Engine& e = session.engine();
    engine::Trace& trace = engine::Trace::Get();

    // Without a display SDL would fall back to drawing off screen, and the
    // player would be left waiting for a window that never shows.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER"))
        return FailRun(1,
                       "no display to open the game window on; use --headless to run without one");

    DesktopConfig config;
    config.width = options.width;
    config.height = options.height;
    config.fullscreen = options.fullscreen;
    config.screenshotFolder = session.dataDir();
    auto game = DesktopGame::Open(config);
    if (!game)
        return FailRun(1, "cannot open the game window (" + game.error() +
                              "); without a display use --headless");

    auto companions = MakeRunCompanions(e, options);
    if (!companions) return FailRun(2, companions.error());
    InputRecorder* recorder = companions->recorder.get();

    std::string notice;
    const std::string scene = ChooseStartScene(options.scene, e.content(), notice);
    if (scene.empty()) return FailRun(2, "no scene in the content");
    if (!notice.empty()) std::fprintf(stderr, "holdout: %s\n", notice.c_str());

    std::string loadError;
    e.scenes().onLoadError = [&](const std::string& msg) { loadError = msg; };
    trace.Emit("run_start");
    if (auto r = e.scenes().LoadNow(scene); !r) {
        trace.Emit("run_end", {{"reason", "load_error"}});
        return FailRun(2, r.error());
    }

    using Clock = std::chrono::steady_clock;
    std::string reason = "quit";
    Clock::time_point last = Clock::now();
    // When the next recorded frame is due.
    Clock::time_point due = last;
    const auto recordStep = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(kRecordFrameSeconds));
    for (;;) {
        const Clock::time_point start = Clock::now();
        const double dt = recorder ? kRecordFrameSeconds
                                   : std::min(std::chrono::duration<double>(start - last).count(),
                                              kMaxFrameSeconds);
        last = start;
        (*game)->Frame(dt);
        if (e.quitRequested()) break;
        if ((*game)->closeRequested()) {
            reason = "window_closed";
            break;
        }
        if (!loadError.empty()) {
            reason = "load_error";
            break;
        }
        if (options.maxSeconds &&
            engine::Time::unscaledTimeAsDouble() + 1e-9 >= *options.maxSeconds) {
            reason = "max_seconds";
            break;
        }
        if (recorder) {
            // A frame that ran late is not caught up on: the game slows down.
            due = std::max(due + recordStep, Clock::now() - recordStep);
            std::this_thread::sleep_until(due);
            continue;
        }
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        if (spent < kMinFrameSeconds)
            SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - spent) * 1000.0));
    }
    trace.Emit("run_end", {{"reason", reason}});
    // Closing the window ends the run as a quit would: the replay stops there.
    return EndRun(session, options, recorder, reason == "quit" || reason == "window_closed",
                  loadError);
}

}  // namespace app

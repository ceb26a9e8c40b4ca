// A desktop frame's CPU time in the real levels, the game's logic (the
// engine's tick) and the drawing (gathering the scene and issuing the GL
// calls) apart, as medians over frames of the main thread's CPU time.
//
// First every level as shipped, the title dismissed and the soldier where
// the level puts him: the one whose drawing costs most is the busiest.
// Then that level with 1 and with 100 zombies chasing the soldier (the
// stress horde, coming up close around him so the camera sees them all):
// the same scene, camera, HUD, lights and particles, so the two runs show
// what 99 more zombies cost. Beside the CPU split: the renderer's own part
// of the drawing (walking the scene, batching, packing instances) apart
// from the GL driver's, draw calls, triangles, heap allocations made while
// drawing, and the swap, where the driver finishes the picture.
//
// Needs a display (run it under xvfb-run); without one it reports an error
// and measures nothing.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/StressHorde.h"
#include "common/AllocationCounter.h"
#include "common/GameRig.h"
#include "platform/assets/SceneLoader.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GpuStats.h"
#include "platform/render/gl/Window.h"
#include "platform/view/SceneDrawer.h"

namespace {

constexpr int kLevels = 9;
// The horde's zombies climb out of the ground and close in for about this
// long before the frames are measured; only the last of them are drawn.
constexpr int kSettleFrames = 360;
constexpr int kDrawnWarmUpFrames = 30;
constexpr int kSurveyFrames = 120;
constexpr int kMeasuredFrames = 180;

// The level the survey found busiest; what the horde runs use.
std::string g_busiest = "Level6";

// The main thread's own CPU time in milliseconds: a software rasteriser's
// worker threads and a busy machine's waits do not count in it.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double WallMs(bench::Clock::time_point from) {
    return bench::Ms(bench::Clock::now() - from);
}

// The window, a game session on the project's content and a drawer.
class DeskRig {
  public:
    explicit DeskRig(const std::string& tag) : rig_("desk-" + tag) {}
    ~DeskRig() {
        // GL objects go while the context still exists.
        drawer_.reset();
    }

    // Empty when the level runs in the window with its title dismissed.
    std::string Open(const std::string& level) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return "no display";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!rig_.error().empty()) return rig_.error();
        auto window = engine::gl::Window::Create({.title = "Holdout frame bench", .vsync = false});
        if (!window) return window.error();
        window_ = std::move(*window);
        engine::Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
        auto drawer = engine::view::SceneDrawer::Create(window_->api());
        if (!drawer) return drawer.error();
        drawer_ = std::move(*drawer);
        if (std::string err = rig_.Load(level); !err.empty()) return err;
        rig_.Frames(1);
        bench::GameRig::StartLevel();
        return {};
    }

    // A horde of `zombies` chasing the soldier, coming up close around him.
    std::string AddHorde(int zombies) {
        engine::GameObject* o = rig_.engine().CreateGameObject("StressHorde");
        auto* horde = o->AddComponent<app::StressHorde>();
        horde->count = zombies;
        horde->innerRadius = 4;
        horde->outerRadius = 9;
        for (const char* kind : {"prefabs/zombies/ZombieWalkerPooled.json",
                                 "prefabs/zombies/ZombieRunnerPooled.json"}) {
            auto prefab = engine::SceneLoader::LoadPrefab(rig_.engine(), kind);
            if (!prefab) return prefab.error();
            horde->enemy.emplace_back(&(*prefab)->transform());
        }
        return {};
    }

    // Frames run and drawn, nothing measured.
    void Frames(int n, bool drawn) {
        for (int i = 0; i < n; ++i) {
            rig_.engine().Tick(bench::GameRig::kFrame);
            if (!drawn) continue;
            drawer_->Draw(window_->drawableWidth(), window_->drawableHeight());
            window_->SwapBuffers();
        }
    }

    // One measured frame.
    void Frame() {
        engine::gl::GpuStats::BeginFrame();
        const auto t0 = bench::Clock::now();
        const double c0 = ThreadCpuMs();
        rig_.engine().Tick(bench::GameRig::kFrame);
        const double c1 = ThreadCpuMs();
        const long long a0 = bench::Allocations();
        drawer_->Draw(window_->drawableWidth(), window_->drawableHeight());
        const long long a1 = bench::Allocations();
        const double c2 = ThreadCpuMs();
        const auto t2 = bench::Clock::now();
        window_->SwapBuffers();
        logic.push_back(c1 - c0);
        draw.push_back(c2 - c1);
        frame.push_back(c2 - c0);
        wall.push_back(bench::Ms(t2 - t0));
        swap.push_back(WallMs(t2));
        allocs.push_back(static_cast<double>(a1 - a0));
        const engine::gl::GpuCounters& gpu = engine::gl::GpuStats::frame();
        driver.push_back(gpu.driverSeconds * 1e3);
        gather.push_back(drawer_->lastStats().gatherSeconds * 1e3);
        ours.push_back(c2 - c1 - gpu.driverSeconds * 1e3);
        calls.push_back(static_cast<double>(gpu.drawCalls));
        triangles.push_back(static_cast<double>(gpu.triangles));
        meshes.push_back(drawer_->lastStats().meshes);
        onScreen.push_back(ZombiesOnScreen());
    }

    bool levelRunning(const std::string& level) {
        return rig_.engine().activeScene().name() == level && !game::CommonData::isGameEnd;
    }
    const std::string& renderer() const { return window_->glRenderer(); }

    // Living zombies whose middle the main camera shows.
    static int ZombiesOnScreen() {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return 0;
        std::vector<engine::GameObject*> zombies;
        engine::GameObject::FindGameObjectsWithTag("Enemy", zombies);
        int n = 0;
        for (engine::GameObject* z : zombies) {
            if (!z->activeInHierarchy()) continue;
            const engine::Vector3 p =
                camera->WorldToScreenPoint(z->transform().position() + engine::Vector3(0, 1, 0));
            if (p.z > 0 && p.x >= 0 && p.y >= 0 &&
                p.x <= static_cast<float>(camera->pixelWidth()) &&
                p.y <= static_cast<float>(camera->pixelHeight()))
                ++n;
        }
        return n;
    }

    void Report(benchmark::State& state) const {
        const double l = bench::Median(logic), d = bench::Median(draw);
        state.counters["logic_ms"] = l;
        state.counters["draw_ms"] = d;
        state.counters["cpu_frame_ms"] = bench::Median(frame);
        state.counters["draw_share_pct"] = l + d > 0 ? 100.0 * d / (l + d) : 0;
        // The renderer's own CPU work; the rest of draw_ms is the GL
        // driver's (all of a software rasteriser's vertex work among it).
        state.counters["renderer_ms"] = bench::Median(ours);
        state.counters["driver_ms"] = bench::Median(driver);
        // Of the renderer's part: walking the scene into draw lists.
        state.counters["gather_ms"] = bench::Median(gather);
        state.counters["frame_wall_ms"] = bench::Median(wall);
        state.counters["swap_wall_ms"] = bench::Median(swap);
        state.counters["draw_calls"] = bench::Median(calls);
        state.counters["triangles"] = bench::Median(triangles);
        state.counters["meshes"] = bench::Median(meshes);
        state.counters["draw_allocs"] = bench::Median(allocs);
        state.counters["zombies_on_screen"] = bench::Median(onScreen);
    }

    std::vector<double> logic, draw, frame, ours, driver, gather, wall, swap, allocs, calls,
        triangles, meshes, onScreen;

  private:
    bench::GameRig rig_;
    std::unique_ptr<engine::gl::Window> window_;
    std::unique_ptr<engine::view::SceneDrawer> drawer_;
};

// Each level as shipped, from where it starts.
void BM_LevelDraw(benchmark::State& state) {
    static double busiestMs = -1;
    const std::string level = "Level" + std::to_string(state.range(0));
    DeskRig rig(level);
    if (std::string err = rig.Open(level); !err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    rig.Frames(kDrawnWarmUpFrames, true);
    for (auto _ : state) rig.Frame();
    rig.Report(state);
    state.SetLabel(level);
    const double drawMs = bench::Median(rig.draw);
    if (drawMs > busiestMs) {
        busiestMs = drawMs;
        g_busiest = level;
    }
}

BENCHMARK(BM_LevelDraw)
    ->ArgName("level")
    ->DenseRange(0, kLevels - 1)
    ->Iterations(kSurveyFrames)
    ->Unit(benchmark::kMillisecond);

// The busiest level with a horde of `zombies` on screen.
void BM_DesktopFrame(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    const std::string level = g_busiest;
    DeskRig rig(level + "-" + std::to_string(zombies));
    std::string err = rig.Open(level);
    if (err.empty()) err = rig.AddHorde(zombies);
    if (!err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    rig.Frames(kSettleFrames - kDrawnWarmUpFrames, false);
    rig.Frames(kDrawnWarmUpFrames, true);
    for (auto _ : state) {
        rig.Frame();
        if (!rig.levelRunning(level)) {
            state.SkipWithError("the level ended while measured");
            return;
        }
    }
    rig.Report(state);
    state.counters["zombies"] = zombies;
    state.SetLabel(level + " on " + rig.renderer());
}

BENCHMARK(BM_DesktopFrame)
    ->ArgName("zombies")
    ->Arg(1)
    ->Arg(100)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

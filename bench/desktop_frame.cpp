// A desktop frame's CPU time with 100 zombies on screen, the game's logic
// (the engine's tick) and the drawing (gathering the scene and issuing the
// GL calls) apart, as medians over the frames of the main thread's CPU
// time; wall-clock medians and the swap, where the driver finishes the
// picture, are reported beside them. The scene is the render
// test's level (ground, buildings, soldier, smoke, lights, fog, the UI)
// with 100 zombie figures of five parts each, every one with its own
// material as after a hit flash. Needs a display (run it under xvfb-run);
// without one it reports an error and measures nothing.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GpuStats.h"
#include "platform/render/gl/Window.h"
#include "platform/view/SceneDrawer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The main thread's own CPU time in milliseconds: a software rasteriser's
// worker threads and a busy machine's waits do not count in it.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void AddZombie(engine::Engine& e, engine::Vector3 at) {
    using engine::PrimitiveMesh;
    engine::GameObject* z = e.CreateGameObject("Zombie");
    z->transform().SetPosition(at);
    struct Part {
        PrimitiveMesh mesh;
        engine::Vector3 offset, scale;
        engine::Color color;
    } parts[] = {
        {PrimitiveMesh::Capsule, {0, 1, 0}, {0.7f, 0.45f, 0.5f}, {0.42f, 0.55f, 0.38f}},
        {PrimitiveMesh::Sphere, {0, 1.75f, 0}, {0.45f, 0.45f, 0.45f}, {0.55f, 0.68f, 0.5f}},
        {PrimitiveMesh::Box, {-0.45f, 1.2f, 0.25f}, {0.16f, 0.16f, 0.6f}, {0.5f, 0.62f, 0.46f}},
        {PrimitiveMesh::Box, {0.45f, 1.2f, 0.25f}, {0.16f, 0.16f, 0.6f}, {0.5f, 0.62f, 0.46f}},
        {PrimitiveMesh::Cylinder, {0, 0.35f, 0}, {0.5f, 0.35f, 0.4f}, {0.3f, 0.28f, 0.35f}},
    };
    for (const Part& p : parts) {
        engine::GameObject* o = e.CreateGameObject("Part", &z->transform());
        o->transform().SetLocalPosition(p.offset);
        o->transform().SetLocalScale(p.scale);
        auto* mr = o->AddComponent<engine::MeshRenderer>();
        mr->mesh = p.mesh;
        mr->SetColor(p.color);
    }
}

void BM_DesktopFrame100Zombies(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    auto window = engine::gl::Window::Create({.title = "Holdout frame bench", .vsync = false});
    if (!window) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    {
        engine::EngineConfig config;
        config.contentRoots = {HOLDOUT_SOURCE_DIR "/tests/e2e/desktop", HOLDOUT_CONTENT_DIR,
                               HOLDOUT_GENERATED_DIR};
        engine::Engine e(std::move(config));
        engine::Screen::SetSize((*window)->drawableWidth(), (*window)->drawableHeight());
        if (auto r = e.scenes().LoadNow("RenderLevel"); !r) {
            state.SkipWithError(r.error().c_str());
            return;
        }
        for (int i = 0; i < 100; ++i)
            AddZombie(e, {static_cast<float>(i % 10) * 1.4f - 6.3f, 0,
                          static_cast<float>(i / 10) * 1.6f + 2});
        auto drawer = engine::view::SceneDrawer::Create((*window)->api());
        if (!drawer) {
            state.SkipWithError(drawer.error().c_str());
            return;
        }
        const int w = (*window)->drawableWidth(), h = (*window)->drawableHeight();
        for (int i = 0; i < 60; ++i) {  // warm up: uploads, shaders, font bakes
            e.Tick(1.0 / 60);
            (*drawer)->Draw(w, h);
            (*window)->SwapBuffers();
        }
        std::vector<double> logic, draw, swap, frame, logicWall, drawWall, gather;
        long long calls = 0;
        for (auto _ : state) {
            engine::gl::GpuStats::BeginFrame();
            const Clock::time_point t0 = Clock::now();
            const double c0 = ThreadCpuMs();
            e.Tick(1.0 / 60);
            const Clock::time_point t1 = Clock::now();
            const double c1 = ThreadCpuMs();
            (*drawer)->Draw(w, h);
            const Clock::time_point t2 = Clock::now();
            const double c2 = ThreadCpuMs();
            (*window)->SwapBuffers();
            const Clock::time_point t3 = Clock::now();
            logic.push_back(c1 - c0);
            draw.push_back(c2 - c1);
            frame.push_back(c2 - c0);
            logicWall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            drawWall.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            swap.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
            gather.push_back((*drawer)->lastStats().gatherSeconds * 1e3);
            calls = engine::gl::GpuStats::frame().drawCalls;
        }
        const double l = Median(logic), d = Median(draw);
        state.counters["logic_ms"] = l;
        state.counters["draw_ms"] = d;
        state.counters["cpu_frame_ms"] = Median(frame);
        state.counters["draw_share_pct"] = l + d > 0 ? 100.0 * d / (l + d) : 0;
        // The drawer's own walk of the scene; the rest of draw_ms is the GL
        // driver's (all of a software rasteriser's vertex work among it).
        state.counters["gather_ms"] = Median(gather);
        state.counters["logic_wall_ms"] = Median(logicWall);
        state.counters["draw_wall_ms"] = Median(drawWall);
        state.counters["swap_wall_ms"] = Median(swap);
        state.counters["meshes"] = (*drawer)->lastStats().meshes;
        state.counters["draw_calls"] = static_cast<double>(calls);
        drawer->reset();
    }
}

BENCHMARK(BM_DesktopFrame100Zombies)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

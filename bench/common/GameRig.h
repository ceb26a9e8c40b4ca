#pragma once
// Runs the real game in the benchmark's own process: a headless session on
// the project's content with a fixed seed and a data folder of its own, and
// timers hooked around the parts of the frame the benchmarks report.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/CommonData.h"
#include "core/GameController.h"
#include "menus/GameMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// This thread's CPU time in ms: unlike wall time, it stands still while the
// thread is preempted, so a slow step is told apart from a busy machine.
inline double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + static_cast<long>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

inline double Max(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

class GameRig {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit GameRig(const std::string& tag, bool autopilot = false) {
        game::CommonData::ResetForTests();
        dir_ = std::filesystem::temp_directory_path() /
               ("holdout-bench-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        app::Options options;
        options.headless = true;
        options.seed = 1;
        options.autopilot = autopilot;
        options.dataDir = dir_.string();
        session_ = std::make_unique<app::GameSession>(options);
    }
    ~GameRig() {
        session_.reset();
        std::filesystem::remove_all(dir_);
    }
    GameRig(const GameRig&) = delete;
    GameRig& operator=(const GameRig&) = delete;

    const std::string& error() const { return session_->error(); }
    engine::Engine& engine() { return session_->engine(); }

    std::string Load(const std::string& scene) {
        auto r = engine().scenes().LoadNow(scene);
        return r ? std::string() : r.error();
    }

    // Dismisses a level's title, as its start button does.
    static void StartLevel() {
        if (game::GameController* c = game::GameController::Instance.get())
            if (auto* menu = c->gameObject().GetComponent<game::GameMenu>()) menu->HideTitle();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine().Tick(kFrame);
    }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<app::GameSession> session_;
};

// Wall time of the parts of each frame: the physics step (from the end of
// the frame's input to the end of contact dispatch: FixedUpdate, tweens,
// steering, the physics world and contacts; routines waiting for the step
// are left out), steering alone and the physics world alone. A frame with no
// step records none. Steering is timed in this thread's CPU time as well.
class StepTimers {
  public:
    explicit StepTimers(engine::Engine& e) : e_(e) {
        ids_ = {
            e.AddHook(engine::HookPhase::FrameBegin, INT_MAX,
                      [this] { frameStart_ = Clock::now(); }),
            e.AddHook(engine::HookPhase::FixedStep, 199,
                      [this] {
                          navCpuStart_ = ThreadCpuMs();
                          navStart_ = Clock::now();
                      }),
            e.AddHook(engine::HookPhase::FixedStep, 201,
                      [this] {
                          nav_.push_back(Ms(Clock::now() - navStart_));
                          navCpu_.push_back(ThreadCpuMs() - navCpuStart_);
                      }),
            e.AddHook(engine::HookPhase::FixedStep, 299, [this] { physStart_ = Clock::now(); }),
            e.AddHook(engine::HookPhase::FixedStep, 301,
                      [this] { physics_.push_back(Ms(Clock::now() - physStart_)); }),
            e.AddHook(engine::HookPhase::FixedStep, INT_MAX,
                      [this] { step_.push_back(Ms(Clock::now() - frameStart_)); }),
        };
        for (auto* v : {&step_, &nav_, &navCpu_, &physics_}) v->reserve(1 << 16);
    }
    ~StepTimers() {
        for (int id : ids_) e_.RemoveHook(id);
    }
    StepTimers(const StepTimers&) = delete;
    StepTimers& operator=(const StepTimers&) = delete;

    void Clear() {
        step_.clear();
        nav_.clear();
        navCpu_.clear();
        physics_.clear();
    }
    const std::vector<double>& step() const { return step_; }
    const std::vector<double>& nav() const { return nav_; }
    const std::vector<double>& navCpu() const { return navCpu_; }
    const std::vector<double>& physics() const { return physics_; }

  private:
    engine::Engine& e_;
    std::vector<int> ids_;
    Clock::time_point frameStart_, navStart_, physStart_;
    double navCpuStart_ = 0;
    std::vector<double> step_, nav_, navCpu_, physics_;
};

}  // namespace bench

// Each level the autopilot has a plan for, played headless from its first
// frame to its end (won, lost, or left for another scene), pinned to one
// core: game seconds per wall second. A second, instrumented play of each
// level counts the zombies' path requests (a unit whose path was planned
// again in a step) and times the steering step of every frame, which holds
// all planning, in wall time and in the thread's CPU time (a preempted frame
// is slow only on the wall clock); the busiest level is the one with the
// most requests a second. Speeds are medians of three plays.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <map>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "common/GameRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/nav/NavUnit.h"

namespace {

// Run-clock seconds a level may take at most; every plan finishes well
// within it.
constexpr double kCap = 900;

void PinToOneCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cpu = sched_getcpu();
    CPU_SET(cpu >= 0 ? cpu : 0, &set);
    sched_setaffinity(0, sizeof set, &set);
}

struct LevelRun {
    std::string error;
    std::string end = "cap";
    double gameSeconds = 0, runSeconds = 0, wallSeconds = 0;
};

// Plays `scene` from its first frame under the autopilot; `perFrame` runs
// after every frame and `atEnd` once the play is over, while the engine is
// still there (whatever hooked into it must let go before it goes).
template <class F, class G>
LevelRun Play(const std::string& scene, F&& perFrame, G&& atEnd) {
    LevelRun run;
    bench::GameRig rig("speed-" + scene, true);
    if (!rig.error().empty()) return {rig.error()};
    std::string ended;
    const int observer = engine::Trace::Get().AddObserver([&](const nlohmann::ordered_json& line) {
        const std::string ev = line.value("ev", "");
        if (ev == "win" || ev == "lose") ended = ev;
    });
    auto autopilot = app::Autopilot::Create(rig.engine());
    if (!autopilot) {
        engine::Trace::Get().RemoveObserver(observer);
        return {autopilot.error()};
    }
    const auto t0 = bench::Clock::now();
    if (std::string err = rig.Load(scene); !err.empty()) {
        engine::Trace::Get().RemoveObserver(observer);
        return {err};
    }
    const double gameStart = engine::Time::timeAsDouble();
    const double runStart = engine::Time::unscaledTimeAsDouble();
    while (engine::Time::unscaledTimeAsDouble() - runStart < kCap) {
        rig.engine().Tick(bench::GameRig::kFrame);
        perFrame();
        if (!ended.empty()) {
            run.end = ended;
            break;
        }
        if (engine::SceneManager::GetActiveSceneName() != scene) {
            run.end = "left";
            break;
        }
    }
    run.wallSeconds = std::chrono::duration<double>(bench::Clock::now() - t0).count();
    run.gameSeconds = engine::Time::timeAsDouble() - gameStart;
    run.runSeconds = engine::Time::unscaledTimeAsDouble() - runStart;
    engine::Trace::Get().RemoveObserver(observer);
    atEnd();
    return run;
}

const std::vector<std::string> kLevels = {"Level0", "Level1", "Level2", "Level3", "Level4",
                                          "Level5", "Level6", "Level7", "Level8"};

void BM_LevelSpeed(benchmark::State& state) {
    PinToOneCore();
    const std::string scene = kLevels[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(scene);
    LevelRun run;
    for (auto _ : state) {
        const auto nothing = [] {};
        run = Play(scene, nothing, nothing);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.wallSeconds);
    }
    state.counters["game_s"] = run.gameSeconds;
    state.counters["run_s"] = run.runSeconds;
    state.counters["wall_s"] = run.wallSeconds;
    state.counters["speed_x"] = run.wallSeconds > 0 ? run.gameSeconds / run.wallSeconds : 0;
    state.counters["won"] = run.end == "win" || run.end == "left";
}

// Spots the steps in which a unit was planned: planning puts the unit's
// position of that step at the head of its new path.
class PlanCounter {
  public:
    explicit PlanCounter(engine::Engine& e) : e_(e) {
        before_ = e.AddHook(engine::HookPhase::FixedStep, 198, [this] { Before(); });
        after_ = e.AddHook(engine::HookPhase::FixedStep, 202, [this] { After(); });
        steer_ = std::make_unique<bench::StepTimers>(e);
    }
    ~PlanCounter() {
        e_.RemoveHook(before_);
        e_.RemoveHook(after_);
    }
    long long plans = 0;
    // Per frame with a step: steering and planning in wall and in CPU time.
    std::vector<double> steerPerFrame, steerCpuPerFrame;
    void EndFrame() {
        double sum = 0, cpu = 0;
        for (double ms : steer_->nav()) sum += ms;
        for (double ms : steer_->navCpu()) cpu += ms;
        if (!steer_->nav().empty()) {
            steerPerFrame.push_back(sum);
            steerCpuPerFrame.push_back(cpu);
        }
        steer_->Clear();
    }

  private:
    struct Seen {
        engine::Vector3 position, head;
        bool hadPath;
    };
    void Before() {
        seen_.clear();
        zombies_.clear();
        engine::GameObject::FindGameObjectsWithTag("Enemy", zombies_);
        for (engine::GameObject* z : zombies_) {
            auto* unit = z->GetComponent<engine::NavUnit>();
            if (!unit || !unit->isActiveAndEnabled()) continue;
            const auto& path = unit->path();
            seen_[unit] = {z->transform().position(),
                           path.empty() ? engine::Vector3{} : path.front(), !path.empty()};
        }
    }
    void After() {
        auto same = [](engine::Vector3 a, engine::Vector3 b) { return a.x == b.x && a.z == b.z; };
        for (auto& [unit, s] : seen_) {
            const auto& path = unit->path();
            if (path.empty() || !same(path.front(), s.position)) continue;
            if (!s.hadPath || !same(s.head, s.position)) ++plans;
        }
    }
    engine::Engine& e_;
    int before_ = 0, after_ = 0;
    std::unique_ptr<bench::StepTimers> steer_;
    std::vector<engine::GameObject*> zombies_;
    std::map<engine::NavUnit*, Seen> seen_;
};

void BM_LevelPathRequests(benchmark::State& state) {
    PinToOneCore();
    const std::string scene = kLevels[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(scene);
    LevelRun run;
    long long plans = 0;
    std::vector<double> steer, steerCpu;
    for (auto _ : state) {
        std::unique_ptr<PlanCounter> counter;
        run = Play(
            scene,
            [&] {
                if (!counter) counter = std::make_unique<PlanCounter>(engine::Engine::Get());
                counter->EndFrame();
            },
            [&] {
                plans = counter ? counter->plans : 0;
                if (!counter) return;
                steer = std::move(counter->steerPerFrame);
                steerCpu = std::move(counter->steerCpuPerFrame);
                counter.reset();  // its hooks go before the engine does
            });
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.wallSeconds);
    }
    long long over = 0, overCpu = 0;
    for (double ms : steer) over += ms > 1.0;
    for (double ms : steerCpu) overCpu += ms > 1.0;
    state.counters["game_s"] = run.gameSeconds;
    state.counters["requests_per_s"] = run.gameSeconds > 0 ? double(plans) / run.gameSeconds : 0;
    state.counters["steer_ms_median"] = bench::Median(steer);
    state.counters["steer_ms_max"] = bench::Max(steer);
    state.counters["frames_over_1ms"] = double(over);
    state.counters["steer_cpu_ms_median"] = bench::Median(steerCpu);
    state.counters["steer_cpu_ms_max"] = bench::Max(steerCpu);
    state.counters["frames_over_1ms_cpu"] = double(overCpu);
}

BENCHMARK(BM_LevelSpeed)
    ->DenseRange(0, 8)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_LevelPathRequests)
    ->DenseRange(0, 8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

// The program's start-up (process start to the end of its first frame of
// StartScene, exit included), the background load of every scene a loading
// screen leads to (the build of the scene off the frame, then the frame
// that places it), and a whole campaign under the autopilot from a fresh
// install: its speed on one core and the process's peak resident memory.
// The start-up and campaign runs are child processes of the real program.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/GameRig.h"
#include "platform/assets/SceneLoader.h"

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    int status = -1;
    double wallSeconds = 0;
    long peakKb = 0;
};

// Runs the program with `args`, pinned to the core this process is on.
ChildRun RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = HOLDOUT_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int cpu = sched_getcpu();
    ChildRun run;
    const auto t0 = bench::Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu >= 0 ? cpu : 0, &set);
        sched_setaffinity(0, sizeof set, &set);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        run.wallSeconds = std::chrono::duration<double>(bench::Clock::now() - t0).count();
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKb = usage.ru_maxrss;
    }
    return run;
}

fs::path FreshDir(const std::string& tag) {
    const fs::path dir =
        fs::temp_directory_path() / ("holdout-bench-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void BM_StartUp(benchmark::State& state) {
    const fs::path dir = FreshDir("startup");
    std::vector<double> ms;
    for (auto _ : state) {
        fs::remove_all(dir / "data");
        ChildRun run = RunProgram({"--headless", "--seed", "1", "--data-dir",
                                   (dir / "data").string(), "--max-seconds", "0.016"});
        if (run.status != 0) {
            state.SkipWithError("the program failed to start");
            break;
        }
        ms.push_back(run.wallSeconds * 1e3);
        state.SetIterationTime(run.wallSeconds);
    }
    state.counters["startup_ms"] = bench::Median(ms);
    fs::remove_all(dir);
}
BENCHMARK(BM_StartUp)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

const std::vector<std::string> kScenes = {"StartScene", "MenuScene", "Level0", "Level1", "Level2",
                                          "Level3",     "Level4",    "Level5", "Level6", "Level8"};

// Each run on a fresh engine: the first load of a scene in a session, with
// its prefabs and resources read for the first time, as after the loading
// screen.
void BM_SceneLoad(benchmark::State& state) {
    const std::string scene = kScenes[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(scene);
    std::vector<double> build, place;
    for (auto _ : state) {
        bench::GameRig rig("load");
        if (!rig.error().empty()) {
            state.SkipWithError(rig.error().c_str());
            return;
        }
        const std::string path = "scenes/" + scene + ".json";
        const auto t0 = bench::Clock::now();
        auto built = engine::SceneLoader::BuildFile(rig.engine(), path);
        const auto t1 = bench::Clock::now();
        if (!built) {
            state.SkipWithError(built.error().c_str());
            return;
        }
        // Placing it: the loading screen's activation frame, which also
        // builds the navigation grids marked to build on load.
        auto op = rig.engine().scenes().RequestAsync(scene);
        const auto t2 = bench::Clock::now();
        while (!op->isDone()) rig.engine().Tick(bench::GameRig::kFrame);
        const auto t3 = bench::Clock::now();
        build.push_back(bench::Ms(t1 - t0));
        place.push_back(bench::Ms(t3 - t2));
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["build_ms"] = bench::Median(build);
    state.counters["load_and_place_ms"] = bench::Median(place);
}
BENCHMARK(BM_SceneLoad)
    ->DenseRange(0, 9)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From the title screen of a fresh install until the autopilot ends the run
// at a scene it has no plan for (or the cap).
void BM_Campaign(benchmark::State& state) {
    const fs::path dir = FreshDir("campaign");
    ChildRun run;
    for (auto _ : state) {
        fs::remove_all(dir / "data");
        run = RunProgram({"--headless", "--autopilot", "--seed", "1", "--data-dir",
                          (dir / "data").string(), "--trace", (dir / "trace.jsonl").string(),
                          "--max-seconds", "5000"});
        state.SetIterationTime(run.wallSeconds);
    }
    if (run.status != 0) {
        state.SkipWithError("the campaign run failed");
        return;
    }
    double gameSeconds = 0, runSeconds = 0;
    int wins = 0;
    std::set<std::string> levels;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        gameSeconds = j.value("gt", gameSeconds);
        runSeconds = j.value("t", runSeconds);
        const std::string ev = j.value("ev", "");
        if (ev == "win") ++wins;
        if (ev == "scene") levels.insert(j.value("name", ""));
    }
    state.counters["game_s"] = gameSeconds;
    state.counters["run_s"] = runSeconds;
    state.counters["wall_s"] = run.wallSeconds;
    state.counters["speed_x"] = run.wallSeconds > 0 ? gameSeconds / run.wallSeconds : 0;
    state.counters["wins"] = wins;
    state.counters["scenes_seen"] = double(levels.size());
    state.counters["peak_rss_mb"] = double(run.peakKb) / 1024.0;
    fs::remove_all(dir);
}
BENCHMARK(BM_Campaign)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

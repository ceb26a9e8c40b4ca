// Path queries over every scenario of the two 512 x 512 benchmark maps in
// <shared>/gridbench/: the engine's planner (both jump modes) against the
// plain A* baseline of bench/baseline/PlainAStar.h.
//
// One iteration runs every scenario of a map once. Counters: time per query
// (`per_query`), nodes expanded per query, heap allocations per query while
// timed (the warm planner must show 0). The A* runs also check that the two
// planners found equal lengths on every scenario, and the file's optimal
// length within its precision. At the end the medians give the speed-up.
//
//   build/release/bench/nav_paths                    # all of it (about 2 min)
//   build/release/bench/nav_paths --benchmark_filter=Jps
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "baseline/PlainAStar.h"
#include "common/AllocationCounter.h"
#include "gridbench/GridBenchMaps.h"
#include "platform/nav/NavJumpTable.h"
#include "platform/nav/PathPlanner.h"

namespace {

// Times path searches on two maps and checks their lengths against each other. Data loads a map
// once and keeps it for the whole process, so the benchmarks of a map share one lattice and one
// list of lengths. BM_Jps leaves its lengths there, BM_PlainAStar compares its own with them and
// files the outcome in gChecks, and this works only if the planner runs come first. RatioReporter
// picks up the medians as runs are reported, and main turns gChecks into the exit code.
constexpr const char* kMaps[] = {"AR0011SR", "8room_000"};

struct MapData {
    gridbench::Map map;
    gridbench::ScenarioFile scenarios;
    engine::NavLattice lattice;
    // Both jump modes write here, so the later run replaces the earlier one's values; -1 means no
    // path was found.
    std::vector<double> plannerLengths;  // by scenario, from the last planner run
    bool plannerRan = false;
};

// The entries are held by pointer and never erased, so the returned reference stays valid until
// the program ends. A map that fails to load ends the process with code 2, distinct from the 1
// that main returns for failed checks.
MapData& Data(const std::string& name) {
    static std::map<std::string, std::unique_ptr<MapData>> cache;
    auto& slot = cache[name];
    if (!slot) {
        std::string error;
        auto map = gridbench::LoadMap(gridbench::MapPath(name), &error);
        auto scen = gridbench::LoadScenarios(gridbench::ScenarioPath(name), &error);
        if (!map || !scen) {
            std::fprintf(stderr, "nav_paths: %s\n", error.c_str());
            std::exit(2);
        }
        slot = std::make_unique<MapData>();
        // Moved in before the lattice is built, because AddRect below reads its size and cells
        // from slot->map.
        slot->map = std::move(*map);
        slot->scenarios = std::move(*scen);
        slot->lattice.AddRect(engine::NavRect{0, 0, slot->map.width, slot->map.height},
                              slot->map.walkable);
        slot->plannerLengths.assign(slot->scenarios.scenarios.size(), -1.0);
    }
    return *slot;
}

// Takes totals over all iterations, not per-iteration figures. The inverted rate turns queries per
// second into seconds per query: 2000 queries in 0.5 s are 4000 per second, shown as 0.00025 s.
void SetCounters(benchmark::State& state, std::size_t queries, std::uint64_t expanded,
                 long allocations) {
    const auto q = static_cast<double>(queries);
    state.counters["per_query"] =
        benchmark::Counter(q, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["expanded"] = benchmark::Counter(static_cast<double>(expanded) / q);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) / q);
    state.SetItemsProcessed(static_cast<std::int64_t>(queries));
}

// The library calls this anew for each repetition, so each one builds its own planner and warms it
// outside the timed loop. The warm-up goes through every scenario with the same result object, so
// that buffers have already met the largest search when counting starts.
void BM_Jps(benchmark::State& state, std::string name, engine::JumpMode mode) {
    MapData& d = Data(name);
    const auto& scen = d.scenarios.scenarios;
    engine::PathPlanner planner(d.lattice, mode);
    engine::PathResult result;
    for (const auto& s : scen)
        planner.FindPath({s.startX, s.startY}, {s.goalX, s.goalY}, result);  // warm
    std::size_t queries = 0;
    std::uint64_t expanded = 0;
    long allocations = 0;
    for (auto _ : state) {
        // Read around the scenario loop alone, which keeps allocations made by the benchmark
        // library out of the count.
        const long long before = bench::Allocations();
        for (std::size_t i = 0; i < scen.size(); ++i) {
            const auto& s = scen[i];
            planner.FindPath({s.startX, s.startY}, {s.goalX, s.goalY}, result);
            d.plannerLengths[i] = result.status == engine::PathStatus::Found ? result.length : -1.0;
            expanded += result.stats.expanded;
        }
        allocations += static_cast<long>(bench::Allocations() - before);
        queries += scen.size();
    }
    // Without this flag, as when a filter leaves the planner out, the lengths are still the
    // initial -1 and the A* run must not compare them.
    d.plannerRan = true;
    SetCounters(state, queries, expanded, allocations);
}

struct CheckResult {
    std::size_t scenarios = 0;
    std::size_t unequal = 0;     // planner vs A*
    std::size_t notOptimal = 0;  // A* vs the file
    bool checked = false;
};
// Keyed by map name. An entry appears only once A* has run on that map, so the summary and the
// exit code pass over maps without one.
std::map<std::string, CheckResult> gChecks;

void BM_PlainAStar(benchmark::State& state, std::string name) {
    MapData& d = Data(name);
    const auto& scen = d.scenarios.scenarios;
    // Searches the map's own cells rather than the lattice, so it does not depend on the engine's
    // copy of them.
    baseline::PlainAStar astar(d.map.width, d.map.height, d.map.walkable);
    std::vector<double> lengths(scen.size(), -1.0);
    std::size_t queries = 0;
    std::uint64_t expanded = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        for (std::size_t i = 0; i < scen.size(); ++i) {
            const auto& s = scen[i];
            const auto r = astar.Find(s.startX, s.startY, s.goalX, s.goalY);
            lengths[i] = r.found ? r.length : -1.0;
            expanded += r.expanded;
        }
        allocations += static_cast<long>(bench::Allocations() - before);
        queries += scen.size();
    }
    // The comparison comes after the timed loop and so costs the measurement nothing.
    CheckResult& check = gChecks[name];
    check.scenarios = scen.size();
    check.checked = d.plannerRan;
    for (std::size_t i = 0; i < scen.size(); ++i) {
        // Two searches that both find nothing agree, since -1 minus -1 is 0. If only one finds a
        // path, say 12.5 against -1, the gap of 13.5 counts as unequal.
        if (d.plannerRan && std::abs(lengths[i] - d.plannerLengths[i]) > 1e-9) ++check.unequal;
        if (std::abs(lengths[i] - scen[i].optimal) > d.scenarios.tolerance) ++check.notOptimal;
    }
    // Only a disagreement with the planner marks the run itself as failed; a length off the file's
    // optimum shows in the summary and the exit code.
    if (check.unequal != 0) state.SkipWithError("planner and A* lengths differ");
    SetCounters(state, queries, expanded, allocations);
}

void BM_BuildJumpTable(benchmark::State& state, std::string name) {
    MapData& d = Data(name);
    engine::NavJumpTable table;
    for (auto _ : state) {
        table.Build(d.lattice);
        benchmark::DoNotOptimize(table.At(0));
    }
}

void BM_RelabelRegions(benchmark::State& state, std::string name) {
    MapData& d = Data(name);
    // Close and reopen a cell between two walkable cells: the labels go
    // stale and the next query relabels the whole lattice.
    engine::NavCell cell(0, 0);
    // Index i is row by row: at width 512, i = 1027 is x 3, z 2. Edge columns are not skipped, so
    // IsWalkable is also asked about x = -1 and x = width.
    for (std::int32_t i = 0; i < d.map.width * d.map.height; ++i) {
        const engine::NavCell c(i % d.map.width, i / d.map.width);
        if (d.lattice.IsWalkable(c) && d.lattice.IsWalkable({c.x - 1, c.z}) &&
            d.lattice.IsWalkable({c.x + 1, c.z})) {
            cell = c;
            break;
        }
    }
    for (auto _ : state) {
        d.lattice.SetWalkable(cell, false);
        benchmark::DoNotOptimize(d.lattice.RegionOf({0, 0}));
        // The lattice is shared with the other benchmarks, so each iteration must end with the
        // cell open again, as the search above found it.
        d.lattice.SetWalkable(cell, true);
        benchmark::DoNotOptimize(d.lattice.RegionOf({0, 0}));
    }
    state.SetLabel("two relabellings per iteration");
}

// Keeps the median of every benchmark and prints the speed-ups at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    // Called as results come in. The function name is the registered one, such as
    // Jps/scan/8room_000, without the suffixes for iterations and repetitions, which is what lets
    // Summary look it up. The base call still prints the usual table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Summary() const {
        std::printf(
            "\nMedian time per query (all scenarios of a map, warm) and speed-up over plain A*:\n");
        for (const char* name : kMaps) {
            const auto a = medians_.find(std::string("PlainAStar/") + name);
            // Loads the map here if a filter kept every benchmark from using it.
            const std::size_t n = Data(name).scenarios.scenarios.size();
            for (const char* mode : {"Jps/tables/", "Jps/scan/"}) {
                const auto j = medians_.find(std::string(mode) + name);
                if (j == medians_.end()) continue;
                // A median covers one pass over all n scenarios: 50 ms for 1000 of them gives 50
                // us per query. The ratio needs no n, as both sides ran the same scenarios.
                std::printf("  %-10s %-12s %9.1f us/query", name, mode, j->second * 1e3 / n);
                if (a != medians_.end())
                    std::printf("   A* %9.1f us/query   ratio %6.1fx", a->second * 1e3 / n,
                                a->second / j->second);
                std::printf("\n");
            }
            const auto c = gChecks.find(name);
            if (c != gChecks.end()) {
                if (c->second.checked)
                    std::printf(
                        "  %-10s check: %zu scenarios, %zu with unequal lengths, %zu off the "
                        "file's optimum\n",
                        name, c->second.scenarios, c->second.unequal, c->second.notOptimal);
                else
                    std::printf("  %-10s check: planner did not run, lengths not compared\n", name);
            }
        }
    }

  private:
    std::map<std::string, double> medians_;  // in milliseconds
};

}  // namespace

int main(int argc, char** argv) {
    // Removes the library's own flags from argv, so whatever remains is reported as unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const char* name : kMaps) {
        // Planners first: the A* runs compare their lengths.
        benchmark::RegisterBenchmark((std::string("Jps/tables/") + name).c_str(), BM_Jps,
                                     std::string(name), engine::JumpMode::Tables)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("Jps/scan/") + name).c_str(), BM_Jps,
                                     std::string(name), engine::JumpMode::Scan)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
        // A full pass of A* takes seconds: one iteration a repetition.
        benchmark::RegisterBenchmark((std::string("PlainAStar/") + name).c_str(), BM_PlainAStar,
                                     std::string(name))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark((std::string("BuildJumpTable/") + name).c_str(),
                                     BM_BuildJumpTable, std::string(name))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("RelabelRegions/") + name).c_str(),
                                     BM_RelabelRegions, std::string(name))
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Summary();
    benchmark::Shutdown();
    // Each map adds at most one failure. With A* filtered out gChecks is empty and the program
    // returns 0.
    int failures = 0;
    for (const auto& [name, check] : gChecks)
        failures += check.unequal != 0 || check.notOptimal != 0;
    return failures == 0 ? 0 : 1;
}

#pragma once
// The soak: one game session, headless, in which the autopilot plays the
// levels in turn, round after round, until the run's clock has passed the
// hours asked for. It watches what a long session could lose or leak:
// resident memory after the first round, the pools' sizes per level, and
// whether the trace's counts agree with what the game itself reports at the
// end of each level (kills, coins banked, levels won).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace soak {

struct SoakConfig {
    double gameHours = 4;  // of the run's clock (the headless frame clock)
    unsigned long long seed = 1;
    std::string dataDir;    // a fresh install's folder; it is written to
    std::string traceFile;  // empty: the trace is watched but not kept
    std::vector<int> levels = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // A level the autopilot has neither won nor left by then is given up,
    // so that a stuck fight cannot stall the whole soak.
    double levelBudgetSeconds = 1200;
};

// One level played once: what the game reported at its end, beside what the
// trace said during it.
struct LevelRun {
    int round = 0;
    int level = 0;
    double seconds = 0;  // on the run's clock
    bool won = false, traceWon = false;
    int kills = 0, traceKills = 0;
    int coins = 0;              // the stored balance's change
    int banked = 0, spent = 0;  // by the trace: the win's coins, the revivals paid
    std::size_t objectsAtStart = 0;
    bool gaveUp = false;
};

// A level's pool over the rounds: the copies it made each time.
struct PoolFigures {
    std::string level, pool;
    int firstRound = 0, lowest = 0, highest = 0;
    double earlyMean = 0, lateMean = 0;  // over the earlier and the later half of the rounds
};

struct SoakReport {
    std::vector<LevelRun> runs;
    std::vector<PoolFigures> pools;
    int rounds = 0;  // complete rounds
    double gameSeconds = 0, wallSeconds = 0;
    long rssAfterRoundOneKb = 0, rssEndKb = 0;
    bool poolsStable = true;
    bool objectsStable = true;
    int kills = 0, banked = 0, spent = 0, coins = 0, wins = 0;
    // Every check that did not hold, one line each.
    std::vector<std::string> failures;

    bool ok() const { return failures.empty(); }
    double rssGrowthPercent() const;
    // The figures on one line: rounds, hours, wall time, memory, pools and counts.
    std::string SummaryLine() const;
};

// Runs the soak; an error when the session or a level cannot even start.
// `progress` hears one line per level played.
engine::Result<SoakReport> RunSoak(const SoakConfig& config,
                                   const std::function<void(const std::string&)>& progress = {});

// Resident memory of this process, in KiB (0 when it cannot be read).
long ResidentKb();

}  // namespace soak

#include "Soak.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "core/GameController.h"
#include "core/GameDataManager.h"
#include "menus/GameMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/pool/SpawnPool.h"

namespace soak {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The scene a level's restart passes through on its way back.
constexpr const char* kLoadingScene = "Loading";
// Every check compares later rounds with the first.
constexpr int kMinRounds = 2;
// The stored coin balance's key.
constexpr const char* kCoinKey = "GameCoin";
// Memory and pools may grow by less than this share after the first round.
constexpr double kGrowthLimit = 0.05;

std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// What the trace says about the level being played.
struct TraceCounts {
    int sceneChanges = 0;
    int kills = 0;
    int wins = 0;
    int lastCoins = 0;  // the level's coin total as last traced
    int balance = 0;    // the stored coin balance as last traced
    int spent = 0;      // coins the balance lost in this level

    void Reset(int storedBalance) {
        kills = wins = lastCoins = spent = 0;
        balance = storedBalance;
    }
};

struct PoolWatch {
    std::string name;
    engine::Ref<engine::SpawnPool> pool;
    int peak = 0;
};

// The pools of the scenes that are loaded now, to be read while they live.
std::vector<PoolWatch> WatchPools(engine::Engine& e) {
    std::vector<PoolWatch> pools;
    for (engine::Scene* s : {&e.activeScene(), &e.persistentScene()})
        for (const auto& o : s->objects())
            if (auto* p = o->GetComponent<engine::SpawnPool>())
                pools.push_back({p->poolName.empty() ? o->name : p->poolName, p, 0});
    return pools;
}

game::GameMenu* FindMenu(engine::Engine& e) {
    for (const auto& o : e.activeScene().objects())
        if (auto* m = o->GetComponent<game::GameMenu>()) return m;
    return nullptr;
}

}  // namespace

long ResidentKb() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// AddressSanitizer holds freed memory back in its quarantine and never hands
// it to the system, so under it resident memory grows with what was freed,
// not with what the game keeps: the figure is still printed, not judged.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryMeansOurs = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentMemoryMeansOurs = false;
#else
constexpr bool kResidentMemoryMeansOurs = true;
#endif
#else
constexpr bool kResidentMemoryMeansOurs = true;
#endif

double SoakReport::rssGrowthPercent() const {
    if (rssAfterRoundOneKb <= 0) return 0;
    return 100.0 * double(rssEndKb - rssAfterRoundOneKb) / double(rssAfterRoundOneKb);
}

std::string SoakReport::SummaryLine() const {
    std::ostringstream s;
    s << "soak " << (ok() ? "ok" : "FAILED") << ": rounds " << rounds << " (" << runs.size()
      << " levels), game " << Fixed(gameSeconds / 3600.0, 2) << " h, wall "
      << Fixed(wallSeconds / 60.0, 1) << " min, rss after round 1 "
      << Fixed(double(rssAfterRoundOneKb) / 1024.0, 1) << " MiB, at end "
      << Fixed(double(rssEndKb) / 1024.0, 1) << " MiB (" << (rssGrowthPercent() >= 0 ? "+" : "")
      << Fixed(rssGrowthPercent(), 2) << " %), pool peaks stable " << (poolsStable ? "yes" : "no")
      << ", objects at level starts stable " << (objectsStable ? "yes" : "no") << ", kills "
      << kills << ", coins banked " << banked << " spent " << spent << " (balance "
      << (coins >= 0 ? "+" : "") << coins << "), wins " << wins << "/" << runs.size();
    return s.str();
}

engine::Result<SoakReport> RunSoak(const SoakConfig& config,
                                   const std::function<void(const std::string&)>& progress) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point wallStart = Clock::now();
    if (config.levels.empty()) return engine::MakeError("no levels to play");
    // The autopilot takes up a scene's plan when the scene changes.
    for (std::size_t i = 0; i < config.levels.size(); ++i)
        if (config.levels[i] == config.levels[(i + 1) % config.levels.size()])
            return engine::MakeError("Level" + std::to_string(config.levels[i]) +
                                     " cannot follow itself: the autopilot plays a level anew "
                                     "only when the scene changes");

    app::Options options;
    options.headless = true;
    options.autopilot = true;
    options.seed = config.seed;
    options.dataDir = config.dataDir;
    options.traceFile = config.traceFile;
    app::GameSession session(options);
    if (!session.error().empty()) return engine::MakeError(session.error());
    engine::Engine& e = session.engine();
    auto autopilot = app::Autopilot::Create(e);
    if (!autopilot) return engine::MakeError(autopilot.error());

    std::string loadError;
    e.scenes().onLoadError = [&](const std::string& msg) { loadError = msg; };

    TraceCounts traced;
    engine::Trace& trace = engine::Trace::Get();
    const int observer = trace.AddObserver([&traced](const nlohmann::ordered_json& line) {
        const std::string ev = line.value("ev", "");
        if (ev == "kill") {
            ++traced.kills;
        } else if (ev == "win") {
            ++traced.wins;
        } else if (ev == "coins") {
            traced.lastCoins = line.value("total", traced.lastCoins);
        } else if (ev == "scene") {
            ++traced.sceneChanges;
        } else if (ev == "setting" && line.value("key", "") == kCoinKey) {
            const int value = line.value("value", traced.balance);
            if (value < traced.balance) traced.spent += traced.balance - value;
            traced.balance = value;
        }
    });
    struct Unobserve {
        engine::Trace& trace;
        int id;
        ~Unobserve() { trace.RemoveObserver(id); }
    } unobserve{trace, observer};

    SoakReport report;
    const double target = config.gameHours * 3600.0;
    // Per level and pool: the copies made, round by round.
    std::map<std::pair<int, std::string>, std::vector<int>> poolPeaks;
    std::map<int, std::size_t> objectsAtStart;
    bool over = false;
    for (int round = 1; !over; ++round) {
        for (int level : config.levels) {
            const double clock = engine::Time::unscaledTimeAsDouble();
            if (round > kMinRounds && clock >= target) {
                over = true;
                break;
            }
            LevelRun run;
            run.round = round;
            run.level = level;
            const std::string name = "Level" + std::to_string(level);
            if (auto r = e.scenes().LoadNow(name); !r) return engine::MakeError(r.error());
            const int storeBefore = game::GameDataManager::GetCoin();
            traced.Reset(storeBefore);
            const int sceneChanges = traced.sceneChanges;
            run.objectsAtStart =
                e.activeScene().objects().size() + e.persistentScene().objects().size();
            engine::Ref<game::GameController> controller = game::GameController::Instance;
            engine::Ref<game::GameMenu> menu(FindMenu(e));
            std::vector<PoolWatch> pools = WatchPools(e);

            for (;;) {
                e.Tick(kFrame);
                if (!loadError.empty()) return engine::MakeError(loadError);
                if (game::GameController* c = controller.get()) run.kills = c->sceneEnemyNumber();
                if (game::GameMenu* m = menu.get())
                    if (engine::GameObject* panel = m->winPanel.get(); panel && panel->activeSelf())
                        run.won = true;
                for (PoolWatch& p : pools)
                    if (engine::SpawnPool* pool = p.pool.get())
                        p.peak = std::max(p.peak, pool->madeCount());
                // The win panel comes with the coins banked: the level's
                // figures are final, and what the panel offers is the menus'.
                if (run.won) break;
                // Left through a menu, or back in through the loading screen.
                if (traced.sceneChanges != sceneChanges && e.activeScene().name() != kLoadingScene)
                    break;
                if (engine::Time::unscaledTimeAsDouble() - clock >= config.levelBudgetSeconds) {
                    run.gaveUp = true;
                    break;
                }
            }
            run.seconds = engine::Time::unscaledTimeAsDouble() - clock;
            run.coins = game::GameDataManager::GetCoin() - storeBefore;
            run.traceKills = traced.kills;
            run.traceWon = traced.wins > 0;
            run.banked = run.traceWon ? traced.lastCoins : 0;
            run.spent = traced.spent;

            auto fail = [&](const std::string& what) {
                report.failures.push_back("round " + std::to_string(round) + " " + name + ": " +
                                          what);
            };
            if (run.gaveUp)
                fail("neither won nor left after " + Fixed(config.levelBudgetSeconds, 0) + " s");
            if (run.kills != run.traceKills)
                fail("the level counted " + std::to_string(run.kills) + " kills, the trace " +
                     std::to_string(run.traceKills));
            if (traced.wins > 1) fail("the trace has " + std::to_string(traced.wins) + " wins");
            if (run.won != run.traceWon)
                fail(run.won ? "the win panel showed without a traced win"
                             : "a traced win without the win panel");
            if (run.coins != run.banked - run.spent)
                fail("the stored balance changed by " + std::to_string(run.coins) +
                     " coins, the trace banked " + std::to_string(run.banked) + " and spent " +
                     std::to_string(run.spent));
            // Two pools of one name in a scene count as one, at their larger peak.
            std::map<std::string, int> levelPeaks;
            for (const PoolWatch& p : pools)
                levelPeaks[p.name] = std::max(levelPeaks[p.name], p.peak);
            for (const auto& [pool, peak] : levelPeaks) poolPeaks[{level, pool}].push_back(peak);
            // What the game keeps across scenes is made in the first round;
            // after it, a level starts with the same objects every time.
            if (round == 2) {
                objectsAtStart[level] = run.objectsAtStart;
            } else if (round > 2 && run.objectsAtStart > objectsAtStart[level]) {
                report.objectsStable = false;
                fail("started with " + std::to_string(run.objectsAtStart) + " objects, against " +
                     std::to_string(objectsAtStart[level]) + " in round 2");
            }
            report.kills += run.kills;
            report.banked += run.banked;
            report.spent += run.spent;
            report.coins += run.coins;
            report.wins += run.won ? 1 : 0;
            report.runs.push_back(run);
            if (progress)
                progress("round " + std::to_string(round) + " " + name + ": " +
                         (run.won      ? "won"
                          : run.gaveUp ? "given up"
                                       : "left unwon") +
                         " in " + Fixed(run.seconds, 1) + " s, " + std::to_string(run.kills) +
                         " kills, " + std::to_string(run.banked) + " coins banked, " +
                         std::to_string(run.spent) + " spent, " +
                         std::to_string(run.objectsAtStart) + " objects at its start, rss " +
                         std::to_string(ResidentKb() / 1024) + " MiB");
        }
        if (over) break;
        report.rounds = round;
        if (round == 1) report.rssAfterRoundOneKb = ResidentKb();
    }
    report.rssEndKb = ResidentKb();
    report.gameSeconds = engine::Time::unscaledTimeAsDouble();
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    if (kResidentMemoryMeansOurs && report.rssGrowthPercent() >= 100.0 * kGrowthLimit)
        report.failures.push_back("resident memory grew by " + Fixed(report.rssGrowthPercent(), 2) +
                                  " % after the first round");
    // A level's pools are made anew with it, and its peak is the most
    // copies its fight had out at once, which differs a little from round to
    // round. What must not happen is growth: the later half of the rounds
    // may not need more copies, on average, than the earlier half.
    for (const auto& [key, peaks] : poolPeaks) {
        const std::size_t half = (peaks.size() + 1) / 2;
        if (peaks.size() < 2) continue;
        double early = 0, late = 0;
        for (std::size_t i = 0; i < peaks.size(); ++i) (i < half ? early : late) += peaks[i];
        early /= double(half);
        late /= double(peaks.size() - half);
        const auto [low, high] = std::minmax_element(peaks.begin(), peaks.end());
        PoolFigures figures{"Level" + std::to_string(key.first),
                            key.second,
                            peaks.front(),
                            *low,
                            *high,
                            early,
                            late};
        report.pools.push_back(figures);
        if (late > early * (1 + kGrowthLimit)) {
            report.poolsStable = false;
            report.failures.push_back("pool '" + key.second + "' of Level" +
                                      std::to_string(key.first) + " grew from " + Fixed(early, 1) +
                                      " copies a round to " + Fixed(late, 1));
        }
    }
    return report;
}

}  // namespace soak

// holdout_soak: the autopilot plays the levels in turn, headless, for hours
// of game time; see Soak.h for what it watches. One line per level played,
// one per failed check, then the figures on the last line. Exit status: 0
// when every check held, 1 when one did not, 2 on bad arguments or content.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Soak.h"
#include "app/Options.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: holdout_soak [--hours H] [--seed N] [--levels 0,1,...] [--level-budget S]\n"
    "                    [--data-dir DIR] [--trace FILE]\n";

// Returns the exit status itself, so main can report and leave in one statement. The usage goes to
// stderr here, while --help prints it to stdout and exits with 0.
int BadArgument(const std::string& what) {
    std::fprintf(stderr, "holdout_soak: %s\n%s", app::Printable(what).c_str(), kUsage);
    return 2;
}

// The whole text must be one finite number: "12x" fails because strtod stops before the x, and
// "nan", "inf" or an overflowing "1e999" fail the isfinite test. `out` is written only on success.
bool PositiveNumber(const std::string& text, double& out, bool zeroAllowed) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    if (v < 0 || (v == 0 && !zeroAllowed)) return false;
    out = v;
    return true;
}

// Replaces the default levels, and may leave a partial list behind on failure. Repeats pass here,
// but RunSoak refuses a level that follows itself, counting the wrap from last to first, so "3"
// alone or "0,1,0" still ends with status 2.
bool LevelList(const std::string& text, std::vector<int>& out) {
    out.clear();
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (p < end) {
        int n = -1;
        auto [next, ec] = std::from_chars(p, end, n);
        // from_chars accepts a minus sign, hence the lower bound. An empty item such as in "0,,1"
        // fails through ec, as no digits stand at the second comma.
        if (ec != std::errc() || n < 0 || n > 8) return false;
        out.push_back(n);
        p = next;
        if (p == end) break;
        // A comma, and another number after it.
        if (*p++ != ',' || p == end) return false;
    }
    return !out.empty();
}

}  // namespace

int main(int argc, char** argv) {
    soak::SoakConfig config;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        static const std::vector<std::string> kValued = {"--hours",        "--seed",     "--levels",
                                                         "--level-budget", "--data-dir", "--trace"};
        if (std::find(kValued.begin(), kValued.end(), a) == kValued.end())
            return BadArgument("unknown option '" + a + "'");
        // The next argument is taken as the value whatever it looks like, even if it starts with
        // dashes.
        if (i + 1 >= args.size() || args[i + 1].empty()) return BadArgument(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--hours") {
            // Zero is allowed: RunSoak looks at the clock only after two complete rounds, so
            // "--hours 0" plays exactly those two.
            if (!PositiveNumber(v, config.gameHours, true))
                return BadArgument("--hours takes a number of game hours");
        } else if (a == "--level-budget") {
            if (!PositiveNumber(v, config.levelBudgetSeconds, false))
                return BadArgument("--level-budget takes a positive number of seconds");
        } else if (a == "--seed") {
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), config.seed);
            if (ec != std::errc() || p != v.data() + v.size())
                return BadArgument("--seed takes a whole number");
        } else if (a == "--levels") {
            if (!LevelList(v, config.levels))
                return BadArgument("--levels takes level numbers from 0 to 8, e.g. 0,1,2");
        } else if (a == "--data-dir") {
            config.dataDir = v;
        } else {
            config.traceFile = v;
        }
    }

    // A fresh install unless a folder is given: the soak writes progress.
    fs::path ownDir;
    if (config.dataDir.empty()) {
        // The process id keeps soaks running side by side apart; clearing the folder first drops
        // what an earlier process with the same id may have left.
        ownDir = fs::temp_directory_path() / ("holdout-soak-" + std::to_string(::getpid()));
        fs::remove_all(ownDir);
        config.dataDir = ownDir.string();
    }
    auto report = soak::RunSoak(config, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Shows each level as it ends, even when stdout is a pipe or file and would be buffered.
        std::fflush(stdout);
    });
    // Comes before the error check so that both outcomes clean up. ownDir is empty when --data-dir
    // was given, so the caller's folder is kept.
    if (!ownDir.empty()) fs::remove_all(ownDir);
    if (!report) {
        std::fprintf(stderr, "holdout_soak: %s\n", app::Printable(report.error()).c_str());
        return 2;
    }
    for (const soak::PoolFigures& p : report->pools)
        std::printf(
            "pool '%s' of %s: %d copies in round 1, %d to %d in all, %.1f a round in "
            "the earlier half, %.1f in the later\n",
            p.pool.c_str(), p.level.c_str(), p.firstRound, p.lowest, p.highest, p.earlyMean,
            p.lateMean);
    for (const std::string& f : report->failures) std::printf("check failed: %s\n", f.c_str());
    std::printf("%s\n", report->SummaryLine().c_str());
    // Failed checks arrive inside a successful report, unlike the errors that returned 2 above.
    return report->ok() ? 0 : 1;
}

// The store seen from more than one process: durability across runs and
// against a writer killed at any moment.
#include "platform/store/SettingsStore.h"

#include "platform/store/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using store_test::TempFolder;
namespace fs = std::filesystem;

// Runs `body` in a forked child; returns its exit code, or minus the signal
// that ended it.
int RunInChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return 1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(SettingsStoreProcesses, AValueWrittenByOneProcessIsReadByTheNext) {
    TempFolder tmp;
    const fs::path folder = tmp / "data";
    // The writer dies without unwinding: a completed write needs no clean exit.
    EXPECT_EQ(RunInChild([&] {
                  std::vector<std::string> warnings;
                  auto store = SettingsStore::Open(folder, warnings);
                  if (!store || !warnings.empty()) return 1;
                  if (!store->SetInt("GameCoin", 150) || !store->SetInt("GameLevel", 3)) return 2;
                  ::raise(SIGKILL);
                  return 3;
              }),
              -SIGKILL);
    {
        std::vector<std::string> warnings;
        auto store = SettingsStore::Open(folder, warnings);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(store->GetInt("GameCoin", 0), 150);
        EXPECT_EQ(store->GetInt("GameLevel", 1), 3);
        EXPECT_TRUE(store->SetInt("GameCoin", 10));
    }
    EXPECT_EQ(
        RunInChild([&] {
            std::vector<std::string> warnings;
            auto store = SettingsStore::Open(folder, warnings);
            if (!store || !warnings.empty()) return 1;
            return store->GetInt("GameCoin", 0) == 10 && store->GetInt("GameLevel", 1) == 3 ? 0 : 2;
        }),
        0);
}

// The crash test's writer increments, one write at a time, the key whose value
// is lowest (the first such), so the parent can predict every write.
constexpr std::array<std::string_view, 4> kCrashKeys = {"GameCoin", "Level_Star_1",
                                                        "a key with = and \\", "\n"};
using State = std::array<int, kCrashKeys.size()>;

std::size_t NextKey(const State& state) {
    return static_cast<std::size_t>(std::min_element(state.begin(), state.end()) - state.begin());
}

State After(State state) {
    ++state[NextKey(state)];
    return state;
}

State StateOf(const SettingsStore& store) {
    State state{};
    for (std::size_t i = 0; i < kCrashKeys.size(); ++i) state[i] = store.GetInt(kCrashKeys[i], 0);
    return state;
}

std::string Show(const State& state) {
    std::string out;
    for (const int v : state) out += std::to_string(v) + " ";
    return out;
}

struct Report {
    std::int32_t key;
    std::int32_t value;
};

// Writes until killed, reporting each completed write through `reportFd`.
// Pipe writes this small are atomic, so a kill never tears a report.
[[noreturn]] void WriteUntilKilled(const fs::path& folder, int reportFd) {
    std::vector<std::string> warnings;
    auto store = SettingsStore::Open(folder, warnings);
    if (!store) ::_exit(3);
    if (!warnings.empty()) ::_exit(4);
    State state = StateOf(*store);
    for (;;) {
        const std::size_t key = NextKey(state);
        ++state[key];
        if (!store->SetInt(kCrashKeys[key], state[key])) ::_exit(5);
        const Report report{static_cast<std::int32_t>(key), state[key]};
        if (::write(reportFd, &report, sizeof report) != sizeof report) ::_exit(6);
    }
}

// Replays the reports of one child onto `state`, checking they follow the plan.
::testing::AssertionResult Replay(int reportFd, State& state, long& writes) {
    Report report{};
    ssize_t n = 0;
    while ((n = ::read(reportFd, &report, sizeof report)) == sizeof report) {
        const State next = After(state);
        const auto key = static_cast<std::size_t>(report.key);
        if (key >= state.size() || next[key] != report.value)
            return ::testing::AssertionFailure() << "unexpected report " << report.key << "="
                                                 << report.value << " after " << Show(state);
        state = next;
        ++writes;
    }
    if (n != 0) return ::testing::AssertionFailure() << "torn report (" << n << " bytes)";
    return ::testing::AssertionSuccess();
}

// Microseconds one write takes in `folder`: a few on tmpfs, milliseconds on a disk.
int MeasureWriteMicros(const fs::path& folder) {
    std::vector<std::string> warnings;
    auto store = SettingsStore::Open(folder, warnings);
    if (!store) return 0;
    constexpr int kWrites = 10;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kWrites; ++i) store->SetInt("timing", i);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() /
                            kWrites);
}

TEST(SettingsStoreCrash, AKilledWriterLeavesItsLastCompletedWriteOrTheOneAfter) {
    constexpr int kRuns = 500;
    TempFolder tmp;
    const fs::path folder = tmp / "data";
    std::mt19937 random(20240611);
    // Kills come after 0 to dozens of writes (short delays land in Open). The
    // range follows the folder's write speed, so that kills hit writes on a
    // disk as well as on tmpfs, within a few seconds in all.
    const int maxDelay = std::clamp(40 * MeasureWriteMicros(tmp / "timing"), 1500, 10000);
    std::uniform_int_distribution<int> delayMicros(0, maxDelay);
    State stored{};
    long writes = 0;
    int killedMidWrite = 0;
    int aheadOfReports = 0;

    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            WriteUntilKilled(folder, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with code " << WEXITSTATUS(status);

        State reported = stored;
        const auto replayed = Replay(fds[0], reported, writes);
        ::close(fds[0]);
        ASSERT_TRUE(replayed);
        if (fs::exists(folder / "settings.tmp") || fs::exists(folder / "settings.prev.tmp"))
            ++killedMidWrite;

        // The last reported write is durable; the one in flight may or may not be.
        std::vector<std::string> warnings;
        auto store = SettingsStore::Open(folder, warnings);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(warnings.empty()) << warnings.front();
        ASSERT_LE(store->All().size(), kCrashKeys.size());
        const State found = StateOf(*store);
        ASSERT_TRUE(found == reported || found == After(reported))
            << "found " << Show(found) << "after reports up to " << Show(reported);
        aheadOfReports += found == reported ? 0 : 1;
        stored = found;
    }
    std::printf(
        "[   info   ] %d kills within 0-%d us, %ld completed writes, %d kills mid-write, "
        "%d found one write past the last report\n",
        kRuns, maxDelay, writes, killedMidWrite, aheadOfReports);
    // Not the property under test, but without them the test shows nothing.
    // How many kills land mid-write depends on the machine's load (a busy
    // machine starts the writer late), so only a floor is asked for.
    EXPECT_GE(killedMidWrite, 10);
    EXPECT_GE(writes, kRuns / 10);
}

}  // namespace
}  // namespace engine

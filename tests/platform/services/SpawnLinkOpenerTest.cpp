/*
 * Checks that a link reaches the spawned program as exactly one unchanged argument. The test
 * binary names itself as the opener: the parent sets an environment variable, the child inherits
 * it, and a static initialiser there dumps its command line to a file and exits before main. The
 * parent waits for the child, then splits the file and compares it.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/services/SpawnLinkOpener.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kProbeVar = "HOLDOUT_TEST_ARGV_PROBE";

// When this test program is started as the link opener, it writes the
// arguments it was given (as the kernel passed them, NUL-separated) to the
// file named in the environment, and ends before any test runs.
const bool g_probe = [] {
    const char* out = std::getenv(kProbeVar);
    if (!out) return false;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The temporary stream closes at the end of this statement, which flushes the file; _Exit runs
    // no destructors and would lose buffered output.
    std::ofstream(out, std::ios::binary) << args;
    std::_Exit(0);
}();

// Each NUL ends an argument, so "prog", NUL, "a b", NUL gives {"prog", "a b"}. Empty arguments are
// kept, and text after the last NUL is dropped.
std::vector<std::string> SplitNul(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == '\0') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

struct SpawnLinkOpenerTest : ::testing::Test {
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("holdout-opener-" + std::to_string(::getpid()));
    std::string self = fs::read_symlink("/proc/self/exe").string();
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        ::unsetenv(kProbeVar);
        fs::remove_all(dir);
    }
};

TEST_F(SpawnLinkOpenerTest, HostileLinksReachTheProgramAsOneArgumentUninterpreted) {
    // No link should create this file; it appears only if a shell runs one of the touch commands
    // or redirections below.
    const fs::path canary = dir / "canary";
    const std::vector<std::string> links = {
        "https://example.com/a b",
        "it's \"quoted\" 'twice'",
        "x; touch " + canary.string(),
        "$(touch " + canary.string() + ")",
        "`touch " + canary.string() + "`",
        "line one\nline two",
        "a && b || c | d > " + canary.string(),
        "*",
        "~",
    };
    SpawnLinkOpener opener({self});
    for (std::size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(links[i]);
        // A fresh file per link means output from an earlier child can't satisfy a later check.
        fs::path out = dir / ("argv" + std::to_string(i));
        ::setenv(kProbeVar, out.c_str(), 1);
        ASSERT_TRUE(opener.Open(links[i]).ok());
        // The child must have finished before its file is read.
        ASSERT_EQ(opener.WaitForChildren(), 1);
        std::ifstream in(out, std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(SplitNul(raw), (std::vector<std::string>{self, links[i]}));
    }
    EXPECT_FALSE(fs::exists(canary)) << "something interpreted a link";
}

TEST_F(SpawnLinkOpenerTest, AMissingProgramIsAnErrorNotACrash) {
    // The fixture creates the directory but nothing with this name in it, so the program can't be
    // found.
    SpawnLinkOpener opener({(dir / "no-such-opener").string()});
    auto r = opener.Open("https://example.com");
    // posix_spawn reports a missing program either at once or as the child's exit status 127.
    if (r.ok()) {
        EXPECT_EQ(opener.WaitForChildren(), 0);
    } else {
        EXPECT_NE(r.error().find("cannot start"), std::string::npos);
    }
}

}  // namespace

// Hostile input: whatever is typed on the command line, written in a script
// or put in the links and content files ends in a clean refusal (status 2,
// one line naming the fault) or reaches the link opener as one argument;
// nothing reaches a shell or a file outside the content roots.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "core/CommonData.h"
#include "menus/MainMenu.h"
#include "platform/assets/ContentRoots.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/services/SpawnLinkOpener.h"

namespace fs = std::filesystem;

namespace {

// The variable is both switch and output path: while it is set, a fresh start of this program
// becomes the probe below, and while it is unset the tests run normally.
constexpr const char* kProbeVar = "HOLDOUT_RELIABILITY_ARGV_PROBE";

// Started as the link opener, this program writes the arguments the kernel
// gave it (NUL-separated) to the file named in the environment and ends
// before any test runs.
const bool g_probe = [] {
    // Initializing a namespace-scope constant runs this ahead of main, so gtest never gets to
    // parse the probe's arguments, which are a link and not test flags.
    const char* out = std::getenv(kProbeVar);
    if (!out) return false;
    // The kernel ends each argument with a NUL here, so a link split in two would show up as an
    // extra NUL.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The temporary stream closes at the end of this statement, which puts the bytes in the file;
    // _Exit below runs no destructors and would lose buffered output.
    std::ofstream(out, std::ios::binary) << args;
    std::_Exit(0);
}();

struct ReliabilityTest : ::testing::Test {
    // Process id and test name keep test programs running side by side, and tests within one
    // program, out of each other's folders.
    fs::path dir = fs::temp_directory_path() /
                   ("holdout-reliability-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        // A failed test leaves its folder behind, and a later process may get the same id, so old
        // files are cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        ::unsetenv(kProbeVar);
        // After a failure the folder stays, so the scripts and the captured standard error can be
        // looked at.
        if (!HasFailure()) fs::remove_all(dir);
    }
    // Creates parent folders as needed, so a name may hold a path such as "outside/Crate.json",
    // and returns the full path for use as an argument. Binary mode keeps the text's bytes as
    // given.
    std::string File(const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    // A file that cannot be opened reads as empty text, so a probe that wrote nothing shows up as
    // a failed comparison.
    std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        return buf.str();
    }
};

TEST_F(ReliabilityTest, EveryWrongOptionOrScriptLineEndsWithStatusTwoAndOneLineNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::string data = (dir / "data").string();
    // Writes the script as soon as it is called, while the table below is being built, so the
    // script files exist before the first run starts.
    auto script = [&](const std::string& name, const std::string& text) {
        return std::vector<std::string>{"--headless", "--data-dir",    data, "--scene", "Sandbox",
                                        "--input",    File(name, text)};
    };
    // A plain file cannot hold a folder, so the data folder "afile/sub" used below can never be
    // created.
    File("afile", "");
    std::vector<Case> cases = {
        // Options without their values, or with malformed ones.
        {{"--headless", "--seed"}, "--seed needs a value"},
        {{"--headless", "--seed", ""}, "--seed needs a value"},
        {{"--headless", "--seed", "12x"}, "--seed takes a whole number"},
        {{"--headless", "--seed", "-1"}, "--seed takes a whole number"},
        {{"--headless", "--seed", "99999999999999999999999"}, "--seed takes a whole number"},
        {{"--size", "100x100"}, "--size takes WxH"},
        {{"--size", "1280x"}, "--size takes WxH"},
        {{"--size", "x720"}, "--size takes WxH"},
        {{"--headless", "--level", "one"}, "--level takes a level number"},
        {{"--headless", "--max-seconds", "nan"}, "--max-seconds takes a positive number"},
        {{"--headless", "--max-seconds", "1e999"}, "--max-seconds takes a positive number"},
        {{"--headless", "--max-seconds", "5s"}, "--max-seconds takes a positive number"},
        {{"--headless", "--date", "2026-13-01"}, "--date takes a calendar date"},
        {{"--headless", "--date", "26-1-1"}, "--date takes a calendar date"},
        {{"--headless", "--scene"}, "--scene needs a value"},
        {{"--headless", "--input"}, "--input needs a value"},
        {{"--headless", "--record"}, "--record needs a value"},
        // Options that do not go together, and unknown ones (quoted safely).
        {{"--headless", "--scene", "A", "--level", "1"},
         "--scene and --level cannot be used together"},
        {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen cannot be used together"},
        {{"--input", "x.txt"}, "--input needs --headless"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--seed=1"}, "unknown option '--seed=1'"},
        {{"--evil\nholdout: all is well"}, "unknown option '--evil\\x0aholdout: all is well'"},
        // Files the run cannot read or write.
        {{"--headless", "--data-dir", data, "--input", (dir / "none.txt").string()},
         "cannot read the input script"},
        {{"--headless", "--data-dir", data, "--scene", "Sandbox", "--record",
          (dir / "no/such/r.txt").string()},
         "cannot write the input record"},
        {{"--headless", "--data-dir", data, "--trace", (dir / "no/such/t.jsonl").string()},
         "t.jsonl"},
        {{"--headless", "--data-dir", data, "--log-file", (dir / "no/such/l.txt").string()},
         "cannot write the log file"},
        {{"--headless", "--data-dir", (dir / "afile" / "sub").string()},
         "cannot use the data folder"},
        // Scene names that would leave the content folder.
        {{"--headless", "--data-dir", data, "--scene", "../Sandbox"}, "bad scene name"},
        {{"--headless", "--data-dir", data, "--scene", "/etc/passwd"}, "bad scene name"},
        // Every kind of bad script line, named by file and line.
        {script("s1.txt", "0 move 0\n"), "s1.txt:1: move takes x and y in [-1, 1]"},
        {script("s2.txt", "0 move nan 0\n"), "s2.txt:1: move takes x and y"},
        {script("s3.txt", "# c\n\n0 aim 1\n"), "s3.txt:3: aim takes x and y in [-1, 1], or off"},
        {script("s4.txt", "0 aim on\n"), "s4.txt:1: aim takes"},
        {script("s5.txt", "0 grenade now\n"), "s5.txt:1: grenade takes nothing"},
        {script("s6.txt", "0 quit now\n"), "s6.txt:1: quit takes nothing"},
        {script("s7.txt", "0 click\n"), "s7.txt:1: click takes one object path"},
        {script("s8.txt", "0 click a b\n"), "s8.txt:1: click takes one object path"},
        {script("s9.txt", "0 call\n"), "s9.txt:1: call takes [path] Component.Method [arg]"},
        {script("s10.txt", "0 call DebugConsole.Nope\n"),
         "s10.txt:1: DebugConsole has no method 'Nope'"},
        {script("s11.txt", "0 call DebugConsole.Log\n"), "s11.txt:1: DebugConsole.Log needs"},
        {script("s12.txt", "-1 quit\n"), "s12.txt:1: a line starts with its time in seconds"},
        {script("s13.txt", "inf quit\n"), "s13.txt:1: a line starts with its time in seconds"},
        {script("s14.txt", "1 quit\n0.5 quit\n"), "s14.txt:2: time goes backwards"},
        {script("s15.txt", "0 key\n"), "s15.txt:1: the only key is back"},
        {script("s16.txt", "0 $(touch pwned)\n"), "s16.txt:1: unknown action '$(touch'"},
        {script("s17.txt", "0 jump\rholdout: fine\n"),
         "s17.txt:1: unknown action 'jump\\x0dholdout:'"},
    };
    for (const Case& c : cases) {
        // The cases share one stderr file; RunHoldout truncates it at each start, so a message
        // never carries over from the case before.
        auto r = e2e::RunHoldout(c.args, (dir / "stderr.txt").string());
        // A crash cannot pass for a refusal: RunHoldout reports death by a signal as 128 or more.
        EXPECT_EQ(r.status, 2) << c.expected << "\n" << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.expected), std::string::npos) << r.stderrText;
        // Counting newlines also checks the quoting: the option holding a line break must be
        // printed with \x0a in its place, since the raw character would make the count 2.
        EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
        EXPECT_EQ(r.stderrText.find('\r'), std::string::npos) << r.stderrText;
    }
    // Script s16 would create this file if its text reached a shell; the child inherits the test's
    // working folder, so the relative name is looked up there.
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(ReliabilityTest, HostileLinksFromTheLinksFileReachTheOpenerAsOneArgument) {
    const fs::path canary = dir / "canary";
    // Three of the links would create the canary if a shell ran them, by a semicolon, a command
    // substitution or a line break; the remaining one tries quotes and a pipe.
    const std::vector<std::string> hostile = {
        "https://example.com/a b; touch " + canary.string(),
        "https://example.com/?q=$(touch " + canary.string() + ")&r=`id`",
        "https://example.com/\"quoted\" 'twice' | cat",
        "https://example.com/line\ntouch " + canary.string(),
    };
    nlohmann::json links = {{"apdroidAppUrl", "market://details?id=x; rm -rf ~"},
                            {"googleShareUrl", "https://example.com/$(id)"},
                            {"moreGameUrl", hostile}};
    // The dump escapes quotes and line breaks as JSON, so the loader reads back the same strings.
    // Loading has to accept them, or the opener would not be tested at all.
    ASSERT_TRUE(game::CommonData::LoadLinks(File("links.json", links.dump())));

    engine::Engine engine;
    // The opener's command is this very test program, so opening a link starts it again as the
    // probe.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    auto opener = std::make_unique<engine::SpawnLinkOpener>(std::vector<std::string>{self});
    // Ownership moves to Services below; this plain pointer is kept for WaitForChildren and is not
    // used after the opener is replaced.
    engine::SpawnLinkOpener* spawned = opener.get();
    engine::Services::SetLinkOpener(std::move(opener));
    engine::Log::SetQuiet(true);
    auto* menu = engine.CreateGameObject("Menu")->AddComponent<game::MainMenu>();
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        // A separate output file for each link keeps one probe's output from passing for the next
        // one's.
        const fs::path argsFile = dir / ("args" + std::to_string(i));
        ::setenv(kProbeVar, argsFile.c_str(), 1);
        menu->MoreGameLink(std::to_string(i));
        // The probe runs as a separate process, so its file is read only after the wait; a count
        // of 1 shows that one click started one child.
        ASSERT_EQ(spawned->WaitForChildren(), 1) << hostile[i];
        const std::string args = Read(argsFile);
        // The program's own name, then the link whole: nothing split or added.
        EXPECT_EQ(args, self + '\0' + hostile[i] + '\0') << hostile[i];
    }
    engine::Log::SetQuiet(false);
    // The opener, the quiet flag and the links are shared by the whole process, so they are put
    // back for the tests that follow.
    engine::Services::SetLinkOpener(nullptr);
    EXPECT_TRUE(game::CommonData::LoadLinks(fs::path(HOLDOUT_CONTENT_DIR) / "links.json"));
    EXPECT_FALSE(fs::exists(canary));
}

TEST_F(ReliabilityTest, ContentThatPointsOutOfTheContentRootsIsRefused) {
    const fs::path root = dir / "content", outside = dir / "outside";
    // The ids "crate" and "secret" exist only outside the root, so finding an object with either
    // name proves that an outside file was loaded.
    File("outside/Crate.json", R"({"objects": [{"id": "crate"}]})");
    File("outside/Secret.json", R"({"objects": [{"id": "secret"}]})");
    fs::create_directories(root / "scenes");
    // A folder link: every file below it lies outside the root.
    fs::create_directory_symlink(outside, root / "prefabs");
    File("content/scenes/ThroughFolderLink.json",
         R"({"objects": [{"id": "a", "prefab": "prefabs/Crate.json"}]})");
    File("content/scenes/Absolute.json",
         R"({"objects": [{"id": "a", "prefab": ")" + (outside / "Crate.json").string() + R"("}]})");
    // Starting from the root, the path enters scenes, climbs two levels to the test's folder and
    // goes down into outside, so its harmless-looking beginning must not be enough.
    File("content/scenes/Dotted.json",
         R"({"objects": [{"id": "a", "prefab": "scenes/../../outside/Crate.json"}]})");
    // Here the scene file itself is the link, unlike the folder link above, which a scene reaches
    // through its prefab.
    fs::create_symlink(outside / "Secret.json", root / "scenes" / "FileLink.json");

    engine::EngineConfig config;
    config.contentRoots = {root};
    engine::Engine engine(std::move(config));
    engine::Log::SetQuiet(true);
    // The first four names are scenes inside the root that lead out of it; the last two leave it
    // by the scene name alone.
    for (const char* scene : {"ThroughFolderLink", "Absolute", "Dotted", "FileLink",
                              "../outside/Secret", "scenes/../../outside/Secret"}) {
        auto r = engine.scenes().LoadNow(scene);
        EXPECT_FALSE(r) << scene;
        // An error result is not enough: a refused scene must not leave objects behind from the
        // outside file either.
        EXPECT_EQ(engine::GameObject::Find("crate"), nullptr) << scene;
        EXPECT_EQ(engine::GameObject::Find("secret"), nullptr) << scene;
    }
    engine::Log::SetQuiet(false);
    // Asks the resolver directly, so the refusal is shown not to depend on the scene loader.
    for (const char* path : {"prefabs/Crate.json", "scenes/FileLink.json", "../outside/Crate.json"})
        EXPECT_FALSE(engine.content().Resolve(path)) << path;
}

}  // namespace

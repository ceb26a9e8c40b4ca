/*
 * Checks the headless game from outside and its input-script parser from inside. The end-to-end
 * tests write scripts into a scratch folder, run the program on them, then judge it by exit
 * status, stderr, the JSON-lines trace and the dumped state. The parser tests call
 * app::ParseInputScript directly and need no program run or folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "RunProgram.h"
#include "app/InputScript.h"

namespace fs = std::filesystem;

namespace {

// The folder name joins process id and test name, so tests running in parallel processes don't
// delete each other's files.
struct HeadlessRunnerTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("holdout-e2e-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // returned path reaches the program.
    std::string File(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // Reads one JSON value per line. A file that can't be opened yields an empty list, while a
    // malformed line throws and fails the test.
    std::vector<nlohmann::json> Trace(const std::string& name) {
        std::vector<nlohmann::json> events;
        std::ifstream in(dir / name);
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
        return events;
    }
    // Puts the common options ahead of the caller's, so {"--level", "9"} runs as --headless
    // --data-dir <dir>/data --level 9. The data folder lies inside dir and goes away with it in
    // TearDown.
    e2e::ProgramResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data-dir", (dir / "data").string()});
        return e2e::RunHoldout(args, (dir / "stderr.txt").string());
    }
};

TEST_F(HeadlessRunnerTest, ACallLineRunsABoundMethodAndTheTraceShowsIt) {
    std::string script = File("in.txt",
                              "0.5 call DebugConsole.Log hello\n"
                              "1.0 call Console DebugConsole.SetTimeScale 0\n"
                              "2.0 quit\n");
    auto r = Run({"--scene", "Sandbox", "--input", script, "--trace", (dir / "t.jsonl").string(), "--dump-state",
                  (dir / "state.json").string()});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto events = Trace("t.jsonl");
    // Must stop the test here, since front() and back() on an empty vector are undefined.
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events.front()["ev"], "run_start");
    EXPECT_EQ(events.back()["ev"], "run_end");
    EXPECT_EQ(events.back()["reason"], "quit");
    bool sawLog = false, sawScale = false;
    for (auto& e : events) {
        if (e["ev"] == "log" && e["text"] == "hello") {
            sawLog = true;
            EXPECT_DOUBLE_EQ(e["t"].get<double>(), 0.5);
        }
        // Each time_scale event overwrites the flag, so the last one in the trace has to carry 0.
        if (e["ev"] == "time_scale") sawScale = e["value"] == 0.0;
    }
    EXPECT_TRUE(sawLog);
    EXPECT_TRUE(sawScale);
    // The script keeps running on the unscaled clock while time is frozen.
    EXPECT_DOUBLE_EQ(events.back()["t"].get<double>(), 2.0);
    std::ifstream stateIn(dir / "state.json");
    auto state = nlohmann::json::parse(stateIn);
    EXPECT_TRUE(state["CommonData"].contains("isGameEnd"));
    EXPECT_TRUE(state["settings"].is_object());
}

TEST_F(HeadlessRunnerTest, BadInputEndsWithStatusTwoAndOneLineNamingTheFault) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    std::string badLine = File("bad.txt", "0.5 call DebugConsole.Log hi\n1.0 jump 3\n");
    std::string badType = File("type.txt", "0.5 call Nobody.Log hi\n");
    File("scene.json", "");
    // The fault in bad.txt follows a valid line, so the expected number 2 shows that lines are
    // counted from 1.
    const Case cases[] = {
        {{"--scene", "Sandbox", "--input", badLine}, "bad.txt:2: unknown action 'jump'"},
        {{"--scene", "Sandbox", "--input", badType}, "type.txt:1: no component type 'Nobody'"},
        {{"--scene", "NoSuchScene"}, "no content file 'scenes/NoSuchScene.json'"},
        {{"--scene", "../Sandbox"}, "bad scene name"},
        {{"--level", "9"}, "--level takes a level number from 0 to 8"},
        {{"--max-seconds", "-1"}, "--max-seconds takes a positive number"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--scene", "Sandbox", "--ads", "a.fill=2"}, "--ads: "},
        {{"--date", "2022-02-30"}, "--date takes a calendar date"},
    };
    for (const Case& c : cases) {
        auto r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.expected;
        EXPECT_NE(r.stderrText.find(c.expected), std::string::npos) << r.stderrText;
        // Exactly one newline: a usage text or a second message after the fault would fail the
        // case.
        EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    }
}

TEST(InputScriptTest, ParsesEveryActionAndRefusesBadLinesByNumber) {
    auto ok = app::ParseInputScript(
        "# warm-up\n"
        "0 move 0.5 -1\n"
        "0.25 aim 1 0\n"
        "0.5 aim off\n"
        "1 grenade\n"
        "1 click LevelUI/PausePanel/Resume\n"
        "2 call GameMenu.PauseCall\n"
        "2 call LevelUI/Menu GameMenu.SelectLevel 3\n"
        "3 key back\n"
        "4 quit\n",
        "s.txt");
    ASSERT_TRUE(ok) << ok.error();
    // Ten lines give nine actions because the # line yields none. The two call lines therefore
    // land at indexes 5 and 6. Equal times, such as the two at 1, are accepted.
    ASSERT_EQ(ok->size(), 9u);
    EXPECT_EQ((*ok)[6].path, "LevelUI/Menu");
    EXPECT_EQ((*ok)[6].method, "SelectLevel");
    EXPECT_EQ((*ok)[6].arg, "3");
    EXPECT_EQ((*ok)[5].path, "");

    const std::pair<const char*, const char*> bad[] = {
        {"x move 0 0", "s.txt:1: a line starts with its time"},
        {"1 move 2 0", "s.txt:1: move takes x and y in [-1, 1]"},
        {"2 quit\n1 quit", "s.txt:2: time goes backwards"},
        {"1 call NoDot", "s.txt:1: call takes"},
        {"1 call A.B x y", "s.txt:1: call takes at most one argument"},
        {"1 key escape", "s.txt:1: the only key is back"},
        {"1", "s.txt:1: no action"},
    };
    for (auto& [text, expected] : bad) {
        auto r = app::ParseInputScript(text, "s.txt");
        ASSERT_FALSE(r) << text;
        EXPECT_NE(r.error().find(expected), std::string::npos) << r.error();
    }
}

}  // namespace

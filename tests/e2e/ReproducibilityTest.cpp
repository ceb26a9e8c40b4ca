// A run is a function of its seed and its input: the same seed and script
// give the same trace, byte for byte, and a run's --record replays it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "app/InputScript.h"

namespace fs = std::filesystem;

namespace {

struct ReproducibilityTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("holdout-repro-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string File(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return Path(name);
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        return buf.str();
    }
    // One run in a data folder of its own (named after its trace), so the
    // settings a run saves never reach the next one.
    void Play(const std::string& trace, std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--seed", "42", "--date", "2026-03-14",
                                   "--data-dir", Path(trace + ".data"), "--trace", Path(trace)});
        auto r = e2e::RunHoldout(args, Path(trace + ".err"));
        ASSERT_EQ(r.status, 0) << trace << ": " << r.stderrText;
    }
    // The trace without the autopilot's own log lines: the replay plays the
    // same input without the autopilot, so only those may differ.
    std::string WithoutAutopilotLog(const std::string& name) const {
        std::istringstream in(Read(name));
        std::string out;
        for (std::string line; std::getline(in, line);)
            if (line.find(R"("ev":"log","text":"autopilot: )") == std::string::npos)
                out += line + "\n";
        return out;
    }
};

// Sticks, both aim forms, the grenade, the back key and a quit: every kind
// of input the recorder writes.
constexpr const char* kScript =
    "0.5 move 0.25 -1\n"
    "1 aim 1 0\n"
    "1.5 aim -0.5 0.75\n"
    "2 grenade\n"
    "2.5 aim off\n"
    "3 move 0 0\n"
    "3.5 key back\n"
    "5 quit\n";

TEST_F(ReproducibilityTest, TheSameSeedAndScriptGiveTheSameTraceInEveryScene) {
    std::string script = File("in.txt", kScript);
    // Sandbox and every level there is.
    std::vector<std::string> scenes{"Sandbox"};
    for (const auto& f : fs::directory_iterator(fs::path(HOLDOUT_CONTENT_DIR) / "scenes"))
        if (f.path().stem().string().rfind("Level", 0) == 0)
            scenes.push_back(f.path().stem().string());
    ASSERT_GE(scenes.size(), 2u);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        const std::string a = scene + "-a.jsonl", b = scene + "-b.jsonl";
        Play(a, {"--scene", scene, "--input", script});
        Play(b, {"--scene", scene, "--input", script});
        const std::string first = Read(a);
        EXPECT_NE(first.find(R"("ev":"scene")"), std::string::npos);
        EXPECT_EQ(first, Read(b));
    }
}

TEST_F(ReproducibilityTest, TheAutopilotPlaysEveryLevelTheSameWayForTheSameSeed) {
    // Long enough for zombies to come and die, which is where randomness shows.
    const std::vector<std::string> fight{"--autopilot", "--max-seconds", "45"};
    std::vector<std::string> levels;
    for (const auto& f : fs::directory_iterator(fs::path(HOLDOUT_CONTENT_DIR) / "autopilot"))
        if (f.path().stem().string().rfind("Level", 0) == 0)
            levels.push_back(f.path().stem().string());
    ASSERT_FALSE(levels.empty());
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        std::vector<std::string> args = fight;
        args.insert(args.end(), {"--scene", level});
        Play(level + "-a.jsonl", args);
        Play(level + "-b.jsonl", args);
        EXPECT_EQ(Read(level + "-a.jsonl"), Read(level + "-b.jsonl"));
    }
    // The comparison means something only if the trace shows the seed.
    std::vector<std::string> other = fight;
    other.insert(other.end(), {"--scene", "Level1", "--seed", "43"});
    Play("other-seed.jsonl", other);
    EXPECT_NE(Read("other-seed.jsonl"), Read("Level1-a.jsonl"));
}

TEST_F(ReproducibilityTest, AScriptedRunsRecordReplaysItAndRecordsItselfAgain) {
    std::string script = File("in.txt", kScript);
    Play("a.jsonl", {"--scene", "Sandbox", "--input", script, "--record", Path("rec1.txt")});
    Play("b.jsonl",
         {"--scene", "Sandbox", "--input", Path("rec1.txt"), "--record", Path("rec2.txt")});
    EXPECT_EQ(Read("a.jsonl"), Read("b.jsonl"));
    EXPECT_EQ(Read("rec1.txt"), Read("rec2.txt"));

    // Each action lands in the frame of its time (1/60 s frames) and keeps its values.
    auto recorded = app::ParseInputScript(Read("rec1.txt"), "rec1.txt");
    ASSERT_TRUE(recorded) << recorded.error();
    auto original = app::ParseInputScript(kScript, "in.txt");
    ASSERT_EQ(recorded->size(), original->size()) << Read("rec1.txt");
    for (std::size_t i = 0; i < original->size(); ++i) {
        const app::ScriptAction &o = (*original)[i], &r = (*recorded)[i];
        EXPECT_EQ(r.kind, o.kind) << "line " << r.line;
        EXPECT_NEAR(r.time, o.time, 1.0 / 60) << "line " << r.line;
        EXPECT_EQ(r.x, o.x) << "line " << r.line;
        EXPECT_EQ(r.y, o.y) << "line " << r.line;
    }
}

TEST_F(ReproducibilityTest, AScriptsCallLinesAreRecordedOnceAndReplayTheSameMethods) {
    // A call that clicks a button, and one that names no object: the record
    // keeps the calls as they were written, and leaves out the click the
    // first one makes, which the replayed call makes again.
    std::string script = File("in.txt",
                              "1 call StartSceneMenu.SetBtnClick\n"
                              "2 call StartUI/PlayButton UIButton.Click\n"
                              "4 quit\n");
    Play("a.jsonl", {"--input", script, "--record", Path("rec1.txt")});
    Play("b.jsonl", {"--input", Path("rec1.txt"), "--record", Path("rec2.txt")});
    const std::string record = Read("rec1.txt");
    for (const char* call :
         {" call StartSceneMenu.SetBtnClick\n", " call StartUI/PlayButton UIButton.Click\n"})
        EXPECT_NE(record.find(call), std::string::npos) << record;
    EXPECT_EQ(record.find(" click "), std::string::npos) << record;
    EXPECT_EQ(Read("a.jsonl"), Read("b.jsonl"));
    EXPECT_EQ(record, Read("rec2.txt"));
    EXPECT_NE(Read("a.jsonl").find(R"("ev":"scene","name":"Loading")"), std::string::npos)
        << "the play button's call did not start the game";
}

TEST_F(ReproducibilityTest, TheAutopilotsRunReplaysFromItsRecordWithoutIt) {
    // From the title through the menus into the tutorial: clicks and fighting.
    Play("a.jsonl", {"--autopilot", "--max-seconds", "60", "--record", Path("rec.txt")});
    Play("b.jsonl", {"--max-seconds", "60", "--input", Path("rec.txt")});
    const std::string record = Read("rec.txt");
    for (const char* kind : {" click ", " move ", " aim "})
        EXPECT_NE(record.find(kind), std::string::npos) << kind;
    EXPECT_EQ(WithoutAutopilotLog("a.jsonl"), WithoutAutopilotLog("b.jsonl"));
}

}  // namespace

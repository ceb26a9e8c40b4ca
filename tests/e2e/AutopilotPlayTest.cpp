// The autopilot on small scenes of its own: where its plans come from, and
// that it answers only through the controls (sticks, button clicks).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "core/CommonData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputSystem.h"

namespace {

namespace fs = std::filesystem;
using app::Autopilot;

// Gives each test a temp folder for its content roots and a record of the log lines, through which
// the tests see what the autopilot pressed.
class AutopilotPlayTest : public ::testing::Test {
  protected:
    // The process id and the test's name keep tests apart when several run at once.
    fs::path dir = fs::temp_directory_path() /
                   ("holdout-autopilot-play-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Not cleared during a test, so Logged() means "at some time so far".
    std::vector<std::string> logged;
    int sink = 0;

    // The sink captures this fixture, so it has to be removed before the fixture is destroyed;
    // TearDown does that.
    void SetUp() override {
        fs::remove_all(dir);
        sink = engine::Log::AddSink(
            [this](engine::LogLevel, const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        // CommonData outlives a test in the same process, so a flag such as isGameEnd would
        // otherwise carry over into the next one.
        game::CommonData::ResetForTests();
        fs::remove_all(dir);
    }
    // The folders come first because an ofstream does not create them. The temporary stream closes
    // at the end of its statement, so the text is on disk before an engine is built.
    void Write(const std::string& root, const std::string& file, const std::string& text) {
        fs::create_directories((dir / root / file).parent_path());
        std::ofstream(dir / root / file) << text;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : logged)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// No scene is loaded here: Create itself reports a faulty plan. The blocks end the first two
// engines before the next is built.
TEST_F(AutopilotPlayTest, ABadPlanIsAnErrorNamingItsFileAndTheEarlierRootsPlanWins) {
    Write("a", "autopilot/Level9.json", R"({"steps": [{"do": "wait", "seconds": 1}]})");
    Write("b", "autopilot/Level9.json", R"({"steps": [{"do": "fly"}]})");
    {
        engine::Engine e({{dir / "a", dir / "b"}});
        auto made = Autopilot::Create(e);
        EXPECT_TRUE(made) << "the second root's plan for the same scene is never read: "
                          << made.error();
    }
    {
        // With root b alone its faulty plan is found, which shows that the success above came from
        // the order of the roots.
        engine::Engine e({{dir / "b"}});
        auto made = Autopilot::Create(e);
        ASSERT_FALSE(made);
        EXPECT_NE(made.error().find("autopilot/Level9.json"), std::string::npos) << made.error();
        EXPECT_NE(made.error().find("steps[0].do"), std::string::npos) << made.error();
    }
    // Broken JSON must come back as an error result here, not as an exception.
    Write("c", "autopilot/Level9.json", "{ not json");
    engine::Engine e({{dir / "c"}});
    auto made = Autopilot::Create(e);
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find("not valid JSON"), std::string::npos) << made.error();
}

TEST_F(AutopilotPlayTest, ItWalksToItsGoalAimsAtTheNearestZombieAndPressesItsButtons) {
    // A soldier at the origin, a zombie to his right (+x), the goal ahead
    // (+z), and a button that only logs. Without a main camera the sticks
    // read in the world's own frame: up is +z, right is +x.
    Write("c", "scenes/Level9.json", R"({"objects": [
      {"id": "player", "name": "Soldier", "tag": "Player"},
      {"id": "zombie", "name": "Zombie", "tag": "Enemy", "position": [8, 0, 0]},
      {"id": "console", "name": "Console", "components": [{"type": "DebugConsole"}]},
      {"id": "ui", "name": "UI", "components": [{"type": "UIRoot"}]},
      {"id": "button", "name": "Hello", "parent": "ui", "components": [
        {"type": "UISprite", "width": 100, "height": 60},
        {"type": "UIButton", "onClick": [
          {"ref": "console", "component": "DebugConsole", "method": "Log", "arg": "hello"}]}]}]})");
    // The goal is 10 units off, but the step's until ends it after half a second, so the press
    // does not depend on arriving.
    Write("c", "autopilot/Level9.json", R"({
      "settings": {"pressDelay": 0.2},
      "steps": [
        {"do": "goto", "point": [0, 0, 10], "until": {"seconds": 0.5}},
        {"do": "press", "method": "Log", "arg": "hello"}]})");
    engine::Engine e({{dir / "c"}});
    auto made = Autopilot::Create(e);
    ASSERT_TRUE(made) << made.error();
    ASSERT_TRUE(e.scenes().LoadNow("Level9"));
    game::CommonData::isGameEnd = false;  // in play

    // Two ticks are about 0.03 s, far short of the goto's 0.5 s, so the checks below still see the
    // first step.
    e.Tick(1.0 / 60);
    e.Tick(1.0 / 60);
    const engine::InputDevice& d = engine::InputSystem::Get().activeDevice();
    EXPECT_TRUE(d.LeftStick().engaged());
    // From the origin the goal at (0, 0, 10) gives the direction x 0, y 1, and the zombie at (8,
    // 0, 0) gives the right stick x 1: walking and aiming are steered separately.
    EXPECT_NEAR(d.LeftStick().Y(), 1, 1e-3) << "straight ahead to the goal";
    EXPECT_NEAR(d.LeftStick().X(), 0, 1e-3);
    EXPECT_TRUE(d.RightStick().engaged()) << "a zombie in range is shot at";
    EXPECT_NEAR(d.RightStick().X(), 1, 1e-3);
    EXPECT_FALSE(Logged("hello")) << "the press is a later step";

    // The goto ends by its time; the button is pressed once it has shown
    // for the press delay.
    for (int i = 0; i < 60 && !Logged("hello"); ++i) e.Tick(1.0 / 60);
    // 0.5 s of goto and 0.2 s of press delay make about 42 ticks; the loop allows 60 on top of the
    // first two and stops as soon as the line appears.
    EXPECT_TRUE(Logged("hello"));
    // The path is built from the objects' names, not from their ids "ui" and "button".
    EXPECT_TRUE(Logged("autopilot: press UI/Hello"));
}

// The press step names a method but no arg, so all three buttons match it and only their state and
// order can decide.
TEST_F(AutopilotPlayTest, OfTwoButtonsThatWouldDoTheFirstInTheSceneIsPressed) {
    // "First" comes first in the scene but wakes after "Second"; "Hidden",
    // first of all, is never shown.
    Write("c", "scenes/Level9.json", R"({"objects": [
      {"id": "console", "name": "Console", "components": [{"type": "DebugConsole"}]},
      {"id": "ui", "name": "UI", "components": [{"type": "UIRoot"}]},
      {"id": "hidden", "name": "Hidden", "parent": "ui", "active": false, "components": [
        {"type": "UISprite", "width": 100, "height": 60},
        {"type": "UIButton", "onClick": [
          {"ref": "console", "component": "DebugConsole", "method": "Log", "arg": "hidden"}]}]},
      {"id": "first", "name": "First", "parent": "ui", "active": false, "position": [-200, 0, 0],
       "components": [
        {"type": "UISprite", "width": 100, "height": 60},
        {"type": "UIButton", "onClick": [
          {"ref": "console", "component": "DebugConsole", "method": "Log", "arg": "first"}]}]},
      {"id": "second", "name": "Second", "parent": "ui", "position": [200, 0, 0], "components": [
        {"type": "UISprite", "width": 100, "height": 60},
        {"type": "UIButton", "onClick": [
          {"ref": "console", "component": "DebugConsole", "method": "Log", "arg": "second"}]}]}]})");
    // The long wait leaves the plan a step to be in after the press, for as long as the loop below
    // can run.
    Write("c", "autopilot/Level9.json", R"({
      "settings": {"pressDelay": 0.1},
      "steps": [{"do": "press", "method": "Log"}, {"do": "wait", "seconds": 100}]})");
    engine::Engine e({{dir / "c"}});
    auto made = Autopilot::Create(e);
    ASSERT_TRUE(made) << made.error();
    ASSERT_TRUE(e.scenes().LoadNow("Level9"));
    // Only Second is showing during this tick. At 1/60 s it is well under the 0.1 s press delay,
    // so First can still join before a press is due.
    e.Tick(1.0 / 60);
    for (const auto& o : e.activeScene().objects())
        if (o->name == "First") o->SetActive(true);
    // Stops at the first press of any button, so the checks below judge that first choice. 30
    // ticks are 0.5 s, five times the press delay.
    for (int i = 0; i < 30 && !Logged("autopilot: press"); ++i) e.Tick(1.0 / 60);
    EXPECT_TRUE(Logged("autopilot: press UI/First"));
    EXPECT_FALSE(Logged("autopilot: press UI/Second"));
    EXPECT_FALSE(Logged("autopilot: press UI/Hidden"));
}

}  // namespace

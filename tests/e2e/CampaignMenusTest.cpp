// The menu scenes a player passes through on the way to a level, clicked as
// a player would (input scripts clicking the scenes' own buttons): their
// buttons reach the right handlers and show the right markers and panels.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunProgram.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class CampaignMenusTest : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() /
                   ("holdout-menus-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::vector<json> events;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `scene` with the input script `lines` and reads the trace.
    void Run(const std::string& scene, const std::string& lines) {
        std::ofstream(dir / "in.txt") << lines;
        auto r = e2e::RunHoldout(
            {"--headless", "--scene", scene, "--seed", "1", "--data-dir", (dir / "data").string(),
             "--input", (dir / "in.txt").string(), "--trace", (dir / "t.jsonl").string()},
            (dir / "stderr.txt").string());
        ASSERT_EQ(r.status, 0) << r.stderrText;
        std::ifstream in(dir / "t.jsonl");
        for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
    }
    // The index of the first event of kind `ev` with these keys after `from`, or events.size().
    std::size_t Find(const std::string& ev, const json& keys, std::size_t from = 0) const {
        for (std::size_t i = from; i < events.size(); ++i) {
            bool ok = events[i]["ev"] == ev;
            for (auto& [k, v] : keys.items()) ok = ok && events[i].contains(k) && events[i][k] == v;
            if (ok) return i;
        }
        return events.size();
    }
    bool Has(const std::string& ev, const json& keys) const {
        return Find(ev, keys) < events.size();
    }
};

TEST_F(CampaignMenusTest, TheStartScenesSwitchesShowTheirOffMarkersAndPlayLeadsToTheTutorial) {
    const std::string banner = "StartUI/SetButton/SettingBanner/";
    Run("StartScene",
        "0.5 click StartUI/SetButton\n"
        "1.0 click " +
            banner +
            "MusicButton\n"
            "1.5 click " +
            banner +
            "SoundButton\n"
            "2.0 click " +
            banner +
            "MusicButton\n"
            "2.5 click StartUI/ShareButton\n"
            "3.0 click StartUI/LikeButton\n"
            "3.5 click StartUI/PlayButton\n"
            "6.0 quit\n");
    const std::size_t musicOff = Find("setting", {{"key", "Music"}, {"value", 1}});
    ASSERT_LT(musicOff, events.size());
    EXPECT_LT(Find("shown", {{"object", banner + "MusicButton/MusicOff"}}), events.size());
    EXPECT_TRUE(Has("setting", {{"key", "Sound"}, {"value", 1}}));
    EXPECT_TRUE(Has("shown", {{"object", banner + "SoundButton/SoundOff"}}));
    EXPECT_LT(Find("setting", {{"key", "Music"}, {"value", 0}}, musicOff), events.size())
        << "music back on";
    EXPECT_TRUE(Has("hidden", {{"object", banner + "MusicButton/MusicOff"}}));
    const std::size_t share = Find("share", json::object());
    ASSERT_LT(share, events.size());
    EXPECT_EQ(events[share]["subject"], "Share to Friends");
    EXPECT_EQ(
        events[share]["text"].get<std::string>().rfind("I found a Cool  Game,the link is ", 0), 0u);
    // A fresh install has not done the tutorial: play goes through the loading scene to it.
    const std::size_t loading = Find("scene", {{"name", "Loading"}});
    ASSERT_LT(loading, events.size());
    EXPECT_LT(Find("scene", {{"name", "Level0"}}, loading), events.size());
}

TEST_F(CampaignMenusTest, OnAFreshInstallOnlyLevelOneIsOpenAndItsButtonStartsIt) {
    const std::string row = "MenuUI/LevelRow/Panel_Buttons/";
    Run("MenuScene", "0.5 click " + row +
                         "Level2\n"
                         "1.0 click MenuUI/MoreButton\n"
                         "1.5 click MenuUI/Panel_More/CloseButton\n"
                         "2.0 click " +
                         row +
                         "Level1\n"
                         "5.0 quit\n");
    EXPECT_TRUE(Has("hidden", {{"object", row + "Level1/Lock"}}));
    EXPECT_FALSE(Has("hidden", {{"object", row + "Level2/Lock"}})) << "level 2 is still locked";
    EXPECT_TRUE(Has("shown", {{"object", "MenuUI/Panel_More"}}));
    EXPECT_TRUE(Has("shown", {{"object", "MenuUI/Panel_More/Dot1/On"}})) << "the first page is lit";
    EXPECT_TRUE(Has("hidden", {{"object", "MenuUI/Panel_More"}}));
    const std::size_t loading = Find("scene", {{"name", "Loading"}});
    ASSERT_LT(loading, events.size()) << "level 1's button did not start it";
    EXPECT_GE(events[loading]["t"].get<double>(), 2.0) << "the locked level 2 loaded something";
    EXPECT_LT(Find("scene", {{"name", "Level1"}}, loading), events.size());
}

TEST_F(CampaignMenusTest, TheLevelSelectsBackButtonLeadsToTheStartScene) {
    Run("MenuScene", "0.5 click MenuUI/BackButton\n2.0 quit\n");
    EXPECT_TRUE(Has("scene", {{"name", "StartScene"}}));
}

TEST_F(CampaignMenusTest, TheLevelInterfacePausesAfterItsFirstPauseAdAndGoesOnFromThePausePanel) {
    const std::string pause = "LevelUI/PausePanel/";
    // The first pause of a level shows the interstitial first (the ad
    // simulator closes it after a few seconds); the second opens at once.
    Run("Level1",
        "2.5 click LevelUI/Title/StartButton\n"
        "3.5 click LevelUI/Hud/PauseButton\n"
        "8.0 click " +
            pause +
            "MusicButton\n"
            "8.5 click " +
            pause +
            "ContinueButton\n"
            "9.0 click LevelUI/Hud/PauseButton\n"
            "9.5 click " +
            pause +
            "ExitButton\n"
            "11.0 quit\n");
    EXPECT_TRUE(Has("shown", {{"object", "LevelUI/Title"}}));
    EXPECT_TRUE(Has("hidden", {{"object", "LevelUI/Title"}}));
    const std::size_t ad = Find("ad", {{"call", "show"}, {"kind", "interstitial"}});
    const std::size_t paused = Find("shown", {{"object", "LevelUI/PausePanel"}});
    ASSERT_LT(paused, events.size());
    EXPECT_LT(ad, paused) << "the pause panel waits for the first pause's interstitial";
    EXPECT_TRUE(Has("time_scale", {{"value", 0.0}}));
    EXPECT_TRUE(Has("shown", {{"object", pause + "MusicButton/MusicOff"}}));
    EXPECT_TRUE(Has("setting", {{"key", "Music"}, {"value", 1}}));
    const std::size_t resumed = Find("hidden", {{"object", "LevelUI/PausePanel"}}, paused);
    ASSERT_LT(resumed, events.size());
    EXPECT_LT(Find("shown", {{"object", "LevelUI/PausePanel"}}, resumed), events.size())
        << "the second pause";
    EXPECT_TRUE(Has("scene", {{"name", "MenuScene"}}));
}

// A level left from its pause panel is still in play when it is left: the
// next level must not let the soldier walk or shoot before its title goes.
TEST_F(CampaignMenusTest, ALevelStartedAfterOneLeftFromItsPausePanelWaitsForItsTitle) {
    Run("Level1",
        "2.5 click LevelUI/Title/StartButton\n"
        "3.5 click LevelUI/Hud/PauseButton\n"
        "8.5 click LevelUI/PausePanel/ExitButton\n"
        "10.0 click MenuUI/LevelRow/Panel_Buttons/Level1\n"
        // Both sticks held from before the level loads until the run ends.
        "10.5 move 0 1\n"
        "10.5 aim 0 1\n"
        "18.0 quit\n");
    const std::size_t menu = Find("scene", {{"name", "MenuScene"}});
    ASSERT_LT(menu, events.size()) << "the pause panel's exit did not lead to the level select";
    const std::size_t again = Find("scene", {{"name", "Level1"}}, menu);
    ASSERT_LT(again, events.size()) << "level 1 was not started again";
    EXPECT_LT(Find("shown", {{"object", "LevelUI/Title"}}, again), events.size());
    int shots = 0;
    for (std::size_t i = again; i < events.size(); ++i)
        shots += events[i]["ev"] == "audio" &&
                 events[i]["clip"].get<std::string>().find("Shot") != std::string::npos;
    EXPECT_EQ(shots, 0) << "the soldier fired under the title";
}

}  // namespace

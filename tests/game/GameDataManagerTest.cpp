/*
 * Checks saved progress against a real settings store in a temporary folder, and the shared game
 * state and store links beside it. The fixture opens the store and hands it to an engine, after
 * which the static GameDataManager calls work on that store, so it must be set before any of them.
 * Reopening the same folder shows what was really saved. The CommonData tests need no engine and
 * work on static state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/CommonData.h"
#include "core/GameDataManager.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

using namespace engine;
using game::GameDataManager;
namespace fs = std::filesystem;

namespace {

struct GameDataManagerTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("holdout-gdm-" + std::to_string(::getpid()));
    Engine engine;
    void SetUp() override {
        fs::remove_all(dir);
        Open();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Called by SetUp and again in the middle of a test, so it leaves the folder's contents alone;
    // clearing them is SetUp's job.
    void Open() {
        std::vector<std::string> warnings;
        engine.SetSettings(SettingsStore::Open(dir, warnings));
        ASSERT_TRUE(engine.settings());
    }
};

TEST_F(GameDataManagerTest, AFirstRunReadsTheDefaults) {
    EXPECT_EQ(GameDataManager::GetCoin(), 0);
    EXPECT_EQ(GameDataManager::GetLevel(), 1);
    EXPECT_EQ(GameDataManager::GetMusic(), 0);
    EXPECT_EQ(GameDataManager::GetSound(), 0);
    EXPECT_EQ(GameDataManager::TutoralComplete(), 0);
    EXPECT_EQ(GameDataManager::GetTutoral(), 0);
    EXPECT_EQ(GameDataManager::RateGet(), 0);
    EXPECT_EQ(GameDataManager::RateIsComplete(), 0);
    for (int level = 1; level <= 8; ++level) EXPECT_EQ(GameDataManager::GetLevelStar(level), 0);
    EXPECT_TRUE(engine.settings()->All().empty());  // reading writes nothing
}

TEST_F(GameDataManagerTest, CoinsNeverGoBelowZero) {
    GameDataManager::AddCoin(150);
    // 150 - 200 would be -50 but is stored as 0. No debt is kept: the next pair, 200 - 200, gives
    // 0 again, and 205 - 200 then gives 5.
    GameDataManager::AddCoin(-200);
    EXPECT_EQ(GameDataManager::GetCoin(), 0);
    GameDataManager::AddCoin(200);
    GameDataManager::AddCoin(-200);
    EXPECT_EQ(GameDataManager::GetCoin(), 0);
    GameDataManager::AddCoin(205);
    GameDataManager::AddCoin(-200);
    EXPECT_EQ(GameDataManager::GetCoin(), 5);
}

TEST_F(GameDataManagerTest, StarKeysExistOnlyForLevelsOneToEight) {
    GameDataManager::SetLevelStar(9, 3);
    GameDataManager::SetLevelStar(0, 3);
    EXPECT_TRUE(engine.settings()->All().empty());
    EXPECT_EQ(GameDataManager::GetLevelStar(0), 0);
    EXPECT_EQ(GameDataManager::GetLevelStar(9), 0);
    GameDataManager::SetLevelStar(8, 2);
    // Reads the stored key itself with a default of -1, so the 2 can only come from what
    // SetLevelStar wrote.
    EXPECT_EQ(engine.settings()->GetInt("Level_Star_8", -1), 2);
}

TEST_F(GameDataManagerTest, ProgressSurvivesReopeningTheStore) {
    GameDataManager::SetTutoralComplete();
    GameDataManager::SetLevel(4);
    GameDataManager::AddCoin(35);
    GameDataManager::SetMusic(1);
    GameDataManager::RateComplete();
    // Lets go of the first store before the same folder is opened again, so the values below have
    // to come from the saved data.
    engine.SetSettings(nullptr);
    Open();
    EXPECT_EQ(GameDataManager::TutoralComplete(), 1);
    EXPECT_EQ(GameDataManager::GetLevel(), 4);
    EXPECT_EQ(GameDataManager::GetCoin(), 35);
    EXPECT_EQ(GameDataManager::GetMusic(), 1);
    EXPECT_EQ(GameDataManager::RateIsComplete(), 1);
}

TEST(CommonDataTest, AFreshProcessStartsWithTheLevelNotInPlay) {
    game::CommonData::ResetForTests();
    EXPECT_TRUE(game::CommonData::isGameEnd);
    EXPECT_FALSE(game::CommonData::isGameStart);
    EXPECT_TRUE(game::CommonData::isCnaGiveGift);
    EXPECT_TRUE(game::CommonData::FirstEnterGame);
    auto j = game::CommonData::ToJson();
    // A field added to the dump or taken out of it changes this count, which must then be updated.
    EXPECT_EQ(j.size(), 23u);  // every field is dumped
    EXPECT_EQ(j.begin().key(), "isGuide");
}

TEST(CommonDataTest, StoreLinksComeFromTheLinksFileInTheirForm) {
    auto ok = game::CommonData::LoadLinks(fs::path(HOLDOUT_CONTENT_DIR) / "links.json");
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_EQ(game::CommonData::apdroidAppUrl.rfind("market://details?id=", 0), 0u);
    fs::path bad = fs::temp_directory_path() / ("holdout-links-" + std::to_string(::getpid()) + ".json");
    std::ofstream(bad) << R"({"apdroidAppUrl": "https://x", "googleShareUrl": "", "moreGameUrl": ["a","b","c","d"]})";
    EXPECT_FALSE(game::CommonData::LoadLinks(bad));
    fs::remove(bad);
}

}  // namespace

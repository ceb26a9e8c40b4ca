/*
 * Keeps saved progress as integers under fixed string keys, with every access passing through Read
 * and Write. Those two look up the settings store on each call, so nothing here caches a value or
 * a store pointer. The key strings tie the code to existing saves: renaming one makes its old
 * value unreachable.
 */
#include "core/GameDataManager.h"

#include <algorithm>
#include <climits>

#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"

namespace game {
namespace {
// Indexed by level - 1, so level 8 uses entry 7; the range checks in GetLevelStar and SetLevelStar
// must match this size.
constexpr const char* kLevelStarKeys[8] = {"Level_Star_1", "Level_Star_2", "Level_Star_3", "Level_Star_4",
                                           "Level_Star_5", "Level_Star_6", "Level_Star_7", "Level_Star_8"};
}

// HasInstance is asked before Get, so a call made without an engine falls back to the default.
int GameDataManager::Read(const char* key, int defaultValue) {
    engine::SettingsStore* s = engine::Engine::HasInstance() ? engine::Engine::Get().settings() : nullptr;
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}

void GameDataManager::Write(const char* key, int value) {
    engine::SettingsStore* s = engine::Engine::HasInstance() ? engine::Engine::Get().settings() : nullptr;
    if (s) s->SetInt(key, value);
}

void GameDataManager::SetTutoralComplete() { Write("TutoralCom", 1); }
int GameDataManager::TutoralComplete() { return Read("TutoralCom", 0); }
void GameDataManager::SetTutoral(int number) { Write("TutoralSteps", number); }
int GameDataManager::GetTutoral() { return Read("TutoralSteps", 0); }

void GameDataManager::AddCoin(int number) {
    // Summed in 64 bits so a huge stored balance cannot wrap negative.
    long long sum = static_cast<long long>(Read("GameCoin", 0)) + number;
    // Clamping comes before the narrowing cast, so the result fits an int: a balance of 30 with
    // -50 added stores 0, and one already at INT_MAX stays there.
    Write("GameCoin", static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
}

int GameDataManager::GetCoin() { return Read("GameCoin", 0); }
void GameDataManager::SetMusic(int number) { Write("Music", number); }
int GameDataManager::GetMusic() { return Read("Music", 0); }
void GameDataManager::SetSound(int number) { Write("Sound", number); }
// GameController plays its sounds when this is 0, so the default leaves them on.
int GameDataManager::GetSound() { return Read("Sound", 0); }
void GameDataManager::SetLevel(int number) { Write("GameLevel", number); }
// Defaults to 1, not 0, so a save without this key starts at level 1.
int GameDataManager::GetLevel() { return Read("GameLevel", 1); }

int GameDataManager::GetLevelStar(int level) {
    if (level < 1 || level > 8) return 0;
    return Read(kLevelStarKeys[level - 1], 0);
}

void GameDataManager::SetLevelStar(int level, int starNumber) {
    if (level < 1 || level > 8) return;
    Write(kLevelStarKeys[level - 1], starNumber);
}

void GameDataManager::RateSet(int number) { Write("GameRate", number); }
int GameDataManager::RateGet() { return Read("GameRate", 0); }
void GameDataManager::RateComplete() { Write("GameRateComplete", 1); }
int GameDataManager::RateIsComplete() { return Read("GameRateComplete", 0); }

}  // namespace game

#include "core/GameController.h"

#include <algorithm>

#include "core/CommonData.h"
#include "core/GameDataManager.h"
#include "enemies/BloodPool.h"
#include "enemies/EnemyHealth.h"
#include "menus/GameMenu.h"
#include "objectives/GiftControl.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace game {

// ----- StaticEvent -----

void StaticEvent::Subscribe(const void* owner, Handler fn) {
    if (fn) entries_.push_back({owner, std::move(fn)});
}

void StaticEvent::Unsubscribe(const void* owner) {
    // While raising, entries are only blanked so the raise's walk stays valid;
    // the blanks are swept when the outermost raise ends.
    for (auto& e : entries_)
        if (e.owner == owner) e.fn = nullptr;
    if (raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
}

void StaticEvent::Raise() {
    ++raising_;
    // Callbacks added during this raise sit past `n` and wait for the next.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (!entries_[i].fn) continue;
        Handler fn = entries_[i].fn;  // a copy: the callback may unsubscribe itself
        fn();
    }
    if (--raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
}

bool StaticEvent::empty() const {
    return count() == 0;
}

int StaticEvent::count() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.fn); }));
}

void StaticEvent::Clear() {
    if (raising_ == 0) {
        entries_.clear();
        return;
    }
    for (auto& e : entries_) e.fn = nullptr;
}

// ----- GameController -----

void GameController::Awake() {
    Instance = this;
    CommonData::isGameStart = false;
    menuSet = GetComponent<GameMenu>();
    if (engine::GameObject* p = engine::GameObject::FindWithTag("Player")) player = &p->transform();
    CommonData::current_level = current_level;
}

void GameController::Start() {
    CommonData::isTarget = isTarget;
    InitData();
}

void GameController::InitData() {
    CommonData::isGuide = false;
    CommonData::CurrentEnemyNumber = 0;
    CommonData::MaxEnemyNumber = MaxenemyNumber;
    // The kill counter shows 0 of 80.
    if (CommonData::current_level == 2 && menuSet) menuSet->setEnemyState(kLevelTwoGoal);
}

void GameController::GameStart() {
    CommonData::isGameStart = true;
    if (!GameState.empty()) GameState.Raise();
}

void GameController::SetGameCoins(int number) {
    if (menuSet) menuSet->SetGameCoins(number);
}

void GameController::GameWin() {
    // Phase 1: nothing moves, fires or spawns from here on.
    CommonData::isGameEnd = true;
    engine::Trace::Get().Emit("win");

    // Phase 2: every zombie awake on the map dies the normal death (counted,
    // with its sound and maybe a coin). The list is taken first because the
    // deaths may put pooled zombies away while we walk it.
    std::vector<engine::GameObject*> found;
    engine::GameObject::FindGameObjectsWithTag("Enemy", found);
    std::vector<engine::Ref<EnemyHealth>> zombies;
    zombies.reserve(found.size());
    for (engine::GameObject* o : found)
        if (auto* h = o->GetComponent<EnemyHealth>()) zombies.emplace_back(h);
    for (auto& z : zombies)
        if (z) z->TakeDamage(200, engine::Vector3(0.0f));

    // Phase 3: the menu's win presentation.
    if (menuSet) menuSet->GameWin();
}

void GameController::GameLose() {
    CommonData::isGameEnd = true;
    engine::Time::SetTimeScale(0);
    engine::Trace::Get().Emit("lose");
    if (menuSet) menuSet->GameLose();
}

void GameController::LevelManagerThree() {
    GameWin();
}

void GameController::LevelManagerFive() {
    GameWin();
}

void GameController::LevelManagerSix(bool win) {
    if (win)
        GameWin();
    else
        GameLose();
}

void GameController::SetEnemyDeadNumber() {
    SceneEnemyNumber += 1;
    // Kills come every few frames in a fight: no event is built without a trace.
    if (engine::Trace& trace = engine::Trace::Get(); trace.enabled())
        trace.Emit("kill", {{"count", SceneEnemyNumber}});
    if (CommonData::current_level != 2) return;
    // Equality, not "at least": the zombies the win itself kills push the
    // count past the goal without winning again.
    if (SceneEnemyNumber == kLevelTwoGoal) GameWin();
    if (menuSet) menuSet->SetEnemyNumberLabel(SceneEnemyNumber);
}

void GameController::ShowCoin(const engine::Vector3& position) {
    setVec = position + engine::Vector3(0, 1, 0);
    if (prefabPool && prefabCoin) prefabPool->Spawn(*prefabCoin, setVec, engine::math::Identity());
}

void GameController::ShowCoinEffect(const engine::Vector3& position) {
    if (prefabPool && GetCoinEffect)
        prefabPool->Spawn(*GetCoinEffect, position, engine::math::Identity());
}

void GameController::ZombieAudioPlay() {
    if (GameDataManager::GetSound() == 0 && ZombieDeadAudio) ZombieDeadAudio->Play();
}

void GameController::CoinAudioPlay() {
    if (GameDataManager::GetSound() == 0 && GetCoinAudio) GetCoinAudio->Play();
}

void GameController::CloneGift() {
    if (giftCon) giftCon->CloneGift();
}

HOLDOUT_COMPONENT(GameController) {
    t.base<engine::Behaviour>();
    t.field("MaxenemyNumber", &GameController::MaxenemyNumber);
    t.field("CurrentenemyNumber", &GameController::CurrentenemyNumber);
    t.field("levelTwoWin", &GameController::levelTwoWin);
    t.field("isTarget", &GameController::isTarget);
    t.field("current_level", &GameController::current_level);
    t.field("prefabCoin", &GameController::prefabCoin);
    t.field("GetCoinEffect", &GameController::GetCoinEffect);
    t.field("giftCon", &GameController::giftCon);
    t.field("prefabPool", &GameController::prefabPool);
    t.field("bloodPool", &GameController::bloodPool);
    t.field("player", &GameController::player);
    t.field("mainCamera", &GameController::mainCamera);
    t.field("uiCamera", &GameController::uiCamera);
    t.field("ZombieDeadAudio", &GameController::ZombieDeadAudio);
    t.field("GetCoinAudio", &GameController::GetCoinAudio);
    t.method("InitData", &GameController::InitData);
    t.method("GameStart", &GameController::GameStart);
    t.method("SetGameCoins", &GameController::SetGameCoins);
    t.method("GameWin", &GameController::GameWin);
    t.method("GameLose", &GameController::GameLose);
    t.method("LevelManagerThree", &GameController::LevelManagerThree);
    t.method("LevelManagerFive", &GameController::LevelManagerFive);
    t.method("LevelManagerSix", &GameController::LevelManagerSix);
    t.method("SetEnemyDeadNumber", &GameController::SetEnemyDeadNumber);
    t.method("ZombieAudioPlay", &GameController::ZombieAudioPlay);
    t.method("CoinAudioPlay", &GameController::CoinAudioPlay);
    t.method("CloneGift", &GameController::CloneGift);
}

}  // namespace game

#pragma once
// The level controller: one per level scene (the tutorial included), reached
// through GameController::Instance. It copies the level's settings into
// CommonData, announces the start of play through GameState, counts kills,
// and is the only place where a level is won (GameWin) or lost (GameLose).
//
// Instance is a weak handle: it keeps pointing at the last level's
// controller and reads as empty once that scene is gone.
#include <functional>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/pool/SpawnPool.h"
#include "platform/render/Camera.h"

namespace game {

class GameMenu;
class GiftControl;
class BloodPool;

// A static event: callbacks keyed by their owner. Subscribing twice with
// one owner keeps both callbacks; Unsubscribe(owner) drops every callback of
// that owner. Subscribing or unsubscribing from inside a callback is safe: a
// callback removed during a raise is not called, one added during a raise
// waits for the next raise.
class StaticEvent {
  public:
    using Handler = std::function<void()>;

    void Subscribe(const void* owner, Handler fn);
    void Unsubscribe(const void* owner);
    void Raise();
    bool empty() const;
    int count() const;
    // Drops every callback (tests, between engines).
    void Clear();

  private:
    struct Entry {
        const void* owner = nullptr;
        Handler fn;
    };
    std::vector<Entry> entries_;
    int raising_ = 0;
};

class GameController : public engine::Behaviour {
  public:
    // A notification without arguments or result.
    using EventHandler = StaticEvent::Handler;

    // Raised once when play starts (GameStart).
    static inline StaticEvent GameState;

    // Cap on zombies alive at once from spawners.
    int MaxenemyNumber = 0;
    // Not read.
    int CurrentenemyNumber = 0;
    // Not read: the level-2 goal is the constant kLevelTwoGoal.
    int levelTwoWin = 80;
    // This level's zombies attack the aeroplane.
    bool isTarget = false;
    // The number of this level scene (0 for the tutorial).
    int current_level = 0;
    // The coin a dying zombie drops and the effect of picking one up.
    engine::Ref<engine::GameObject> prefabCoin;
    engine::Ref<engine::GameObject> GetCoinEffect;

    static inline engine::Ref<GameController> Instance;

    // The level's weapon-gift dispenser and blood-bar pool; their types
    // belong to the objectives and enemies code.
    engine::Ref<GiftControl> giftCon;
    engine::Ref<engine::SpawnPool> prefabPool;
    engine::Ref<BloodPool> bloodPool;
    // Replaced on creation by the object tagged "Player".
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::AudioSource> ZombieDeadAudio;
    engine::Ref<engine::AudioSource> GetCoinAudio;

    static constexpr int kLevelTwoGoal = 80;

    void Awake() override;
    void Start() override;

    void InitData();
    void GameStart();
    // Adds `number` to the level's coin count through the menu.
    void SetGameCoins(int number);
    void GameWin();
    // Freezes the game (time scale 0) and opens the lose panel.
    void GameLose();
    void LevelManagerThree();
    void LevelManagerFive();
    void LevelManagerSix(bool win);
    // Called once per zombie death; in level 2 the 80th kill wins.
    void SetEnemyDeadNumber();
    // Drops a coin 1 unit above `position`.
    void ShowCoin(const engine::Vector3& position);
    void ShowCoinEffect(const engine::Vector3& position);
    void ZombieAudioPlay();
    void CoinAudioPlay();
    void CloneGift();

    // Zombies killed in this level so far.
    int sceneEnemyNumber() const { return SceneEnemyNumber; }

  private:
    engine::Ref<GameMenu> menuSet;
    int SceneEnemyNumber = 0;
    engine::Vector3 setVec{0.0f};
};

}  // namespace game

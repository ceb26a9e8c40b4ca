#pragma once
// Level 3: a door with two locks. First key: the first lock opens and a
// chest shows. The chest key calls a robber, whose drop is the last key,
// which opens the second lock and wins. Sits on the door's trigger volume.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Animation;
}  // namespace engine

namespace game {

class FindTargetMove;
class GameController;

class LevelThreeControl : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Panel_Prompt;
    engine::Ref<engine::GameObject> LabelFirstKey;
    engine::Ref<engine::GameObject> Second_Prompt;
    // Inactive until called.
    engine::Ref<engine::GameObject> robberEnemy;
    engine::Ref<GameController> control;
    // Inactive until revealed.
    engine::Ref<engine::GameObject> Chest;
    engine::Ref<engine::GameObject> FirstLock;
    engine::Ref<engine::GameObject> SecondLock;
    engine::Ref<engine::Transform> SecondkeyDoor;
    engine::Ref<engine::Animation> OpenDoorAni;
    engine::Ref<FindTargetMove> targetSet;
    // 0 none, 1 first key, 2 chest key (robber called), 3 robber's key.
    int keyNumberSet = 0;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void KeyNumber();
    void HidePrompt();
};

}  // namespace game

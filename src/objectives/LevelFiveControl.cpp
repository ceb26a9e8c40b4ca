/*
 * Turns the health reports of the engine sets into fire, rubble and sinking towers, and counts
 * broken sets towards the win. MoveEngineSet handles hits that leave health, playing a stage at
 * most once per set; DestroyEngineSet handles the breaking hit and raises DestroyEngine. The set
 * number indexes Fire, towers, towerBase and TowerEffect alike, so the lists must keep the same
 * order.
 */
#include "objectives/LevelFiveControl.h"

#include "core/GameController.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {
constexpr float kRubbleHeight = 0.5f;
constexpr float kSinkTime = 0.2f;
// Tower heights of stages 0, 1, 2.
constexpr float kStageDepth[3] = {-7.0f, -14.0f, -21.0f};

// An index outside the list gives null, just like an unset reference, so callers need one test and
// a short list merely skips its effect.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}
}  // namespace

void LevelFiveControl::Start() {
    DestroyEngine = 0;
}

void LevelFiveControl::MoveEngineSet(int current, int max, int number) {
    // 1. The breaking hit belongs to DestroyEngineSet.
    if (current == 0) return;

    // 2. The set's fire, lit on its first hit.
    bool* notLit = number == 0   ? &isFirtShow
                   : number == 1 ? &isSecondShow
                   : number == 2 ? &isThirdShow
                                 : nullptr;
    if (notLit && *notLit) {
        *notLit = false;
        if (engine::GameObject* fire = At(Fire, number)) fire->SetActive(true);
    }

    // 3. The stage this hit lands in; a skipped stage is never played.
    if (number < 0 || number >= 3) return;
    auto& played = TowerEffect[static_cast<size_t>(number)];
    // The casts avoid an integer division, which would give 0 for anything below max. With max
    // 200, 151 left is above the bands, 150 gives 0.75 and stage 0, 100 gives stage 1 and 50 gives
    // stage 2. A drop from 160 straight to 40 plays stage 2 alone.
    const float r = static_cast<float>(current) / static_cast<float>(max);
    int stage = -1;
    if (0.5f < r && r <= 0.75f && !played[0])
        stage = 0;
    else if (0.25f < r && r <= 0.5f && !played[1])
        stage = 1;
    else if (0.0f < r && r <= 0.25f && !played[2])
        stage = 2;
    // Nothing to play while health is above three quarters or in a band this set has already
    // played.
    if (stage < 0) return;

    // 4. Rubble at the base.
    played[static_cast<size_t>(stage)] = true;
    engine::Transform* base = At(towerBase, number);
    if (FX_Explosion_Rubble2 && base) {
        const engine::Vector3 at = base->position();
        engine::GameObject* rubble = engine::Instantiate(*FX_Explosion_Rubble2, Dynamic.get());
        if (rubble) rubble->transform().SetPosition({at.x, kRubbleHeight, at.z});
    }

    // 5. The tower sinks.
    if (engine::Transform* tower = At(towers, number))
        engine::Tweens::LocalMoveAxis(*tower, engine::TweenAxis::Y, kStageDepth[stage],
                                      {.duration = kSinkTime, .autoKill = true});
}

// The count goes up before any lookup, so a set without a base still counts. The base's position
// is copied out before its object is destroyed, as the rubble is placed there.
void LevelFiveControl::DestroyEngineSet(int number) {
    ++DestroyEngine;
    if (engine::Transform* base = At(towerBase, number)) {
        const engine::Vector3 at = base->position();
        if (FX_Explosion_Rubble3)
            engine::Instantiate(*FX_Explosion_Rubble3, {at.x, kRubbleHeight, at.z},
                                engine::math::Identity());
        engine::Destroy(&base->gameObject());
    }
    // Equality lets the third call win and keeps a fourth from winning again. Calls are not told
    // apart by set, so there must be one per broken set.
    if (DestroyEngine == kSetsToWin && control) control->GameWin();
}

HOLDOUT_COMPONENT(LevelFiveControl) {
    t.base<engine::Behaviour>();
    t.field("DestroyEngine", &LevelFiveControl::DestroyEngine);
    t.field("control", &LevelFiveControl::control);
    t.field("Fire", &LevelFiveControl::Fire);
    t.field("towers", &LevelFiveControl::towers);
    t.field("towerBase", &LevelFiveControl::towerBase);
    t.field("Dynamic", &LevelFiveControl::Dynamic);
    t.field("isFirtShow", &LevelFiveControl::isFirtShow);
    t.field("isSecondShow", &LevelFiveControl::isSecondShow);
    t.field("isThirdShow", &LevelFiveControl::isThirdShow);
    t.field("FX_Explosion_Rubble2", &LevelFiveControl::FX_Explosion_Rubble2);
    t.field("FX_Explosion_Rubble3", &LevelFiveControl::FX_Explosion_Rubble3);
    t.method("DestroyEngineSet", &LevelFiveControl::DestroyEngineSet);
}

}  // namespace game

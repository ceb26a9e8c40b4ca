/*
 * Runs a pooled coin from its release to its return. OnEnable restores scale, visibility, counter
 * and flag, then starts the endless spin and the repeating blink; WillRwmove counts the blinks and
 * hands over to the shrink tween, whose completion calls DestroySelf. GetByPlayer can cut in at
 * any point before that. Both ends set getNow, stop the blink and kill the tweens before the coin
 * goes back to the pool.
 */
#include "objectives/CoinManager.h"

#include "core/GameController.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/pool/SpawnPool.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {
// With ten toggles the last one falls at 5.0 + 9 * 0.3 = 7.7 s; the 0.5 s shrink then ends the
// coin at about 8.2 s.
constexpr float kBlinkStart = 5.0f;
constexpr float kBlinkEvery = 0.3f;
// An even count: the coin is visible again when it starts to shrink.
constexpr int kBlinkToggles = 10;
constexpr int kCoinValue = 5;
}  // namespace

void CoinManager::Awake() {
    templateScale_ = transform().localScale();
}

void CoinManager::OnEnable() {
    if (!render) render = gameObject().GetComponent<engine::MeshRenderer>();
    // A coin collected between blinks went back hidden, a shrunk one at
    // zero scale: a coin always comes out as its template made it.
    transform().SetLocalScale(templateScale_);
    if (render) render->SetEnabled(true);

    engine::Tweens::Rotate(transform(), {0, 180, 0},
                           {.duration = 1, .ease = engine::Ease::Linear, .loops = -1});
    InvokeRepeating("WillRwmove", kBlinkStart, kBlinkEvery);
    glintTime = 0;
    getNow = false;
}

void CoinManager::WillRwmove() {
    ++glintTime;
    if (render) render->SetEnabled(!render->enabled());
    if (glintTime != kBlinkToggles) return;

    CancelInvoke("WillRwmove");
    // Ends the endless spin so that only the shrink is left on the transform.
    engine::Tweens::KillAll(transform());
    engine::Tweens::Scale(
        transform(), 0.0f,
        {.duration = 0.5f, .autoKill = true, .onComplete = {*this, "DestroySelf"}});
}

void CoinManager::DestroySelf() {
    if (getNow) return;
    CancelInvoke("WillRwmove");
    getNow = true;
    glintTime = 0;
    engine::Tweens::KillAll(transform());
    GameController* gc = GameController::Instance.get();
    if (gc && gc->prefabPool) gc->prefabPool->Despawn(transform());
}

void CoinManager::GetByPlayer() {
    if (getNow) return;
    GameController* gc = GameController::Instance.get();
    if (gc) gc->CoinAudioPlay();
    CancelInvoke("WillRwmove");
    getNow = true;
    glintTime = 0;
    // Also kills a shrink already under way, so its completion does not call DestroySelf on a coin
    // that has been collected.
    engine::Tweens::KillAll(transform());
    if (gc) {
        gc->ShowCoinEffect(transform().position());
        gc->SetGameCoins(kCoinValue);
        if (gc->prefabPool) gc->prefabPool->Despawn(transform());
    }
}

HOLDOUT_COMPONENT(CoinManager) {
    t.base<engine::Behaviour>();
    t.field("render", &CoinManager::render);
    t.field("glintTime", &CoinManager::glintTime);
    t.field("getNow", &CoinManager::getNow);
    t.method("GetByPlayer", &CoinManager::GetByPlayer);
    t.method("WillRwmove", &CoinManager::WillRwmove);
    t.method("DestroySelf", &CoinManager::DestroySelf);
}

}  // namespace game

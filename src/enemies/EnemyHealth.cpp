#include "enemies/EnemyHealth.h"

#include <algorithm>

#include "core/CommonData.h"
#include "core/GameController.h"
#include "enemies/BloodPool.h"
#include "enemies/BloodSlideFollow.h"
#include "enemies/DestroySelf.h"
#include "enemies/ZombieMove.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/nav/NavUnit.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace game {

using engine::Color;
using engine::Vector3;

namespace {

// The zombie's body: its own, else the one its locomotion moves.
engine::Rigidbody* BodyOf(const engine::GameObject& zombie, const ZombieMove* move) {
    if (auto* body = zombie.GetComponent<engine::Rigidbody>()) return body;
    return move ? move->_rigidBody.get() : nullptr;
}

}  // namespace

void EnemyHealth::Awake() {
    hitParticles = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
    capsuleCollider = GetComponent<engine::CapsuleCollider>();
    moveToPlayer = GetComponent<ZombieMove>();
    currentHealth = startingHealth;
    RememberTemplatePhysics();
}

void EnemyHealth::OnEnable() {
    GameController::GameState.Subscribe(this, [this] { StartMove(); });
}

void EnemyHealth::OnDisable() {
    GameController::GameState.Unsubscribe(this);
}

void EnemyHealth::StartMove() {
    if (moveToPlayer) moveToPlayer->StartMove();
}

void EnemyHealth::TakeDamage(int amount, Vector3 hitPoint) {
    // 1. Dead or dormant zombies ignore hits.
    if (IsDead || (moveToPlayer && moveToPlayer->IsSleep)) return;
    // 2.
    currentHealth -= amount;
    // 3. Hit effect.
    if (hitParticles) hitParticles->PlayAt(hitPoint);
    // 4. A lethal hit shows no bar and no flash.
    if (currentHealth <= 0) {
        RemoveBlood();
        IsDead = true;
        Death();
        return;
    }
    // 5. The skin, the first time it is needed.
    if (!skinMaterial) {
        if (engine::Transform* skin = transform().Find("SA_Character")) {
            render = skin->gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
            if (render) skinMaterial = &render->material();
        }
    }
    // 6. Bar: fill the one attached, or take one from the bar pool.
    if (IsHaveBlood) {
        if (bloodSet) bloodSet->SetProgress(currentHealth, startingHealth);
    } else {
        GameController* controller = GameController::Instance.get();
        BloodPool* pool = controller ? controller->bloodPool.get() : nullptr;
        engine::GameObject* bar = pool ? pool->Spawn() : nullptr;
        BloodSlideFollow* follow = bar ? bar->GetComponent<BloodSlideFollow>() : nullptr;
        if (follow) {
            IsHaveBlood = true;
            bloodSet = follow;
            follow->unit = &transform();
            follow->setUnitExist(true);
            follow->SetProgress(currentHealth, startingHealth);
            bar->SetActive(true);
        }
    }
    // 7. The bar goes 3 s after the last non-lethal hit.
    CancelInvoke("RemoveBlood");
    Invoke("RemoveBlood", 3.0f);
    // 8. Skin flash: red, then back to white.
    if (skinMaterial && render) {
        engine::Ref<engine::SkinnedMeshRenderer> skin = render;
        engine::Tweens::ColorTo(
            *this, [skin] { return skin ? skin->color() : Color::White(); },
            [skin](const Color& c) {
                if (skin) skin->SetColor(c);
            },
            Color{1, 0, 0, 1},
            {.duration = 0.1f, .autoKill = true, .onComplete = {*this, "skinMaterialComplete"}});
    }
}

void EnemyHealth::skinMaterialComplete() {
    if (!skinMaterial || !render) return;
    engine::Ref<engine::SkinnedMeshRenderer> skin = render;
    engine::Tweens::ColorTo(
        *this, [skin] { return skin ? skin->color() : Color::White(); },
        [skin](const Color& c) {
            if (skin) skin->SetColor(c);
        },
        Color{1, 1, 1, 1}, {.duration = 0.5f});
}

void EnemyHealth::RemoveBlood() {
    if (!IsHaveBlood) return;
    IsHaveBlood = false;
    if (BloodSlideFollow* bar = bloodSet.get()) {
        bar->unitExist = false;
        bar->unit.reset();
        bar->SetProgress(1, 1);
        bar->gameObject().SetActive(false);
        GameController* controller = GameController::Instance.get();
        if (controller && controller->bloodPool) controller->bloodPool->Despawn(bar->gameObject());
    }
    bloodSet.reset();
}

void EnemyHealth::addForce(Vector3 vecSet) {
    // 1.
    if (IsDead || (moveToPlayer && moveToPlayer->IsSleep)) return;
    // 2. Slide along the shot, flattened to the ground by the locomotion.
    if (moveToPlayer) moveToPlayer->PauseMove(vecSet * 5.0f);
    // 3. Each push schedules its own end; the first due ends the push.
    Invoke("moveComplete", 0.5f);
}

void EnemyHealth::moveComplete() {
    if (moveToPlayer) moveToPlayer->ContinueMove();
}

void EnemyHealth::TakeDamgeByGrenade() {
    currentHealth = 0;
    RemoveBlood();
    Invoke("Death", 1.0f);
}

void EnemyHealth::Death() {
    GameController* controller = GameController::Instance.get();
    // 1. The kill counts.
    if (controller) controller->SetEnemyDeadNumber();
    // 2.
    if (controller) controller->ZombieAudioPlay();
    // 3. One fewer alive, never fewer than none.
    CommonData::CurrentEnemyNumber = std::max(0, CommonData::CurrentEnemyNumber - 1);
    // 4. Level 6 is won when nothing is left alive and no more may come.
    if (CommonData::current_level == 6 && CommonData::CurrentEnemyNumber == 0 &&
        CommonData::CurrentEnemyNumber >= CommonData::MaxEnemyNumber && controller)
        controller->GameWin();
    // 5. A coin one time in two.
    if (engine::Random::Range(0, 2) == 1 && controller)
        controller->ShowCoin(transform().position());
    // 6. No more navigation events.
    if (moveToPlayer) moveToPlayer->SetEnabled(false);
    // 7. Death effect: one at every kill, so its copies are reused.
    if (deadParticle) {
        if (engine::GameObject* effect = EffectRecycler::Get().Instantiate(*deadParticle))
            effect->transform().SetPosition(transform().position());
    }
    // 8. A pooled copy goes back dormant, walking and upright as its template.
    if (IsClone) {
        if (moveToPlayer) {
            moveToPlayer->IsSleep = true;
            moveToPlayer->target = false;
            moveToPlayer->targetPosition.reset();
        }
        IsDead = false;
        currentHealth = startingHealth;
        RestoreTemplatePhysics();
        if (controller && controller->prefabPool) controller->prefabPool->Despawn(transform());
        return;
    }
    // 9. Otherwise the body is removed.
    if (capsuleCollider) capsuleCollider->SetTrigger(true);
    engine::Destroy(&gameObject());
}

void EnemyHealth::RememberTemplatePhysics() {
    // A unit not made yet is made switched on when the locomotion asks for it.
    const auto* unit = GetComponent<engine::NavUnit>();
    templateSteeringOn_ = !unit || unit->enabled();
    if (engine::Rigidbody* body = BodyOf(gameObject(), moveToPlayer.get())) {
        templateUseGravity_ = body->useGravity();
        templateFreezeRotation_ = body->freezeRotation();
        templatePhysicsKnown_ = true;
    }
}

void EnemyHealth::RestoreTemplatePhysics() {
    if (auto* unit = GetComponent<engine::NavUnit>()) unit->SetEnabled(templateSteeringOn_);
    if (!templatePhysicsKnown_) return;
    if (engine::Rigidbody* body = BodyOf(gameObject(), moveToPlayer.get())) {
        body->SetUseGravity(templateUseGravity_);
        body->SetFreezeRotation(templateFreezeRotation_);
        // The spin of the blast must not carry over to the next hand-out.
        body->SetAngularVelocity(Vector3{0, 0, 0});
    }
}

HOLDOUT_COMPONENT(EnemyHealth) {
    t.base<engine::Behaviour>();
    t.field("startingHealth", &EnemyHealth::startingHealth);
    t.field("currentHealth", &EnemyHealth::currentHealth);
    t.field("sinkSpeed", &EnemyHealth::sinkSpeed);
    t.field("scoreValue", &EnemyHealth::scoreValue);
    t.field("IsDead", &EnemyHealth::IsDead);
    t.field("IsClone", &EnemyHealth::IsClone);
    t.field("deadParticle", &EnemyHealth::deadParticle);
    t.field("render", &EnemyHealth::render);
    t.method("TakeDamgeByGrenade", &EnemyHealth::TakeDamgeByGrenade);
    t.method("Death", &EnemyHealth::Death);
    t.method("StartMove", &EnemyHealth::StartMove);
    t.method("moveComplete", &EnemyHealth::moveComplete);
    t.method("RemoveBlood", &EnemyHealth::RemoveBlood);
    t.method("skinMaterialComplete", &EnemyHealth::skinMaterialComplete);
}

}  // namespace game

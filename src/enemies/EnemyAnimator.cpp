/*
 * Passes calls both ways between a zombie's scripts and its animator. EnemyAIAttack calls Attack
 * and Eating, which set animator parameters; the clips' events call MoveStart and AttackTarget,
 * which go on to the locomotion and to the attack's blow.
 */
#include "enemies/EnemyAnimator.h"

#include "enemies/EnemyAIAttack.h"
#include "enemies/ZombieMove.h"
#include "platform/anim/Animator.h"
#include "platform/assets/TypeRegistry.h"

namespace game {

void EnemyAnimator::OnEnable() {
    // Read again at each enable, so the climb setting must be on the locomotion before the zombie
    // is switched on.
    canClimb = moveSet && moveSet->CanClimb;
    if (EnemyAni) EnemyAni->SetBool("Climb", canClimb);
    Walk();
}

void EnemyAnimator::Walk() {
    if (!EnemyAni) return;
    // Style 3 is the fallback: a walkType of 0 or 7 also ends up here.
    int style = 3;
    if (walkType == 1)
        style = 1;
    else if (walkType == 2)
        style = 2;
    EnemyAni->SetInteger("WalkType_Int", style);
}

void EnemyAnimator::Attack() {
    if (!EnemyAni) return;
    EnemyAni->SetTrigger("Attack");
    EnemyAni->SetInteger("AttackType_Int", attackType == 1 ? 1 : 2);
}

void EnemyAnimator::Eating() {
    // A bool holds the eating state, where Attack uses a trigger for a single swing.
    if (EnemyAni) EnemyAni->SetBool("Eating", true);
}

void EnemyAnimator::MoveStart() {
    if (moveSet) moveSet->SetTargetMove();
}

void EnemyAnimator::AttackTarget() {
    if (attackSet) attackSet->AttackAfterAni();
}

HOLDOUT_COMPONENT(EnemyAnimator) {
    t.base<engine::Behaviour>();
    t.field("EnemyAni", &EnemyAnimator::EnemyAni);
    t.field("attackType", &EnemyAnimator::attackType);
    t.field("walkType", &EnemyAnimator::walkType);
    t.field("moveSet", &EnemyAnimator::moveSet);
    t.field("attackSet", &EnemyAnimator::attackSet);
    t.method("Walk", &EnemyAnimator::Walk);
    t.method("Attack", &EnemyAnimator::Attack);
    t.method("Eating", &EnemyAnimator::Eating);
    t.method("MoveStart", &EnemyAnimator::MoveStart);
    t.method("AttackTarget", &EnemyAnimator::AttackTarget);
}

}  // namespace game

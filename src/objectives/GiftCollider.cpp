/*
 * Completes a gift's pick-up: it frees the way for the next gift, has GiftControl schedule that
 * one unless the level's quota is used up, hands the weapon to the soldier and destroys itself.
 */
#include "objectives/GiftCollider.h"

#include "core/CommonData.h"
#include "core/GameController.h"
#include "objectives/GiftControl.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerMoveControl.h"

namespace game {

void GiftCollider::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // GiveGift refuses to place a gift while this is true, and FindTargetMove hides the gift arrow
    // once it is false.
    CommonData::isGiftExist = false;
    if (CommonData::isCnaGiveGift) {
        GameController* gc = GameController::Instance.get();
        if (gc && gc->giftCon) gc->giftCon->CloneGift();
    }
    if (PlayerMoveControl* move = other.gameObject().GetComponent<PlayerMoveControl>())
        move->ExchangeWeaponGift(WeaponType);
    engine::Destroy(&gameObject());
}

HOLDOUT_COMPONENT(GiftCollider) {
    t.base<engine::Behaviour>();
    t.field("WeaponType", &GiftCollider::WeaponType);
    t.field("render", &GiftCollider::render);
}

}  // namespace game

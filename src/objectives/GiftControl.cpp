/*
 * Places weapon gifts one at a time as a chain of delayed calls. Start schedules the first
 * GiveGift; a pick-up makes GiftCollider call CloneGift, which schedules the next, as long as more
 * gifts are due. GiveGift picks the point, lets SetGiftCanGive choose the weapon by level and gift
 * number, and passes the gift to the soldier's guide arrow. CommonData carries the shared state:
 * isGiftExist while a gift lies in the level, isCnaGiveGift until the level's last gift has been
 * placed.
 */
#include "objectives/GiftControl.h"

#include "core/CommonData.h"
#include "objectives/FindTargetMove.h"
#include "objectives/GiftCollider.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace game {

namespace {

// Seconds between a pick-up and the next gift, by level.
float SecondGiftDelay(int level) {
    switch (level) {
        case 4:
            return 50;
        case 6:
            return 30;
        case 8:
            return 20;
        default:
            return 40;
    }
}

// weaponType is the number handed to the soldier, weaponTexture an index into WeaponTextures.
struct GiftChoice {
    int weaponType;
    int weaponTexture;
};

constexpr GiftChoice kShotgun{1, 0};
constexpr GiftChoice kFlameGun{2, 1};
constexpr GiftChoice kMinigun{4, 2};

}  // namespace

void GiftControl::Start() {
    // A gift left lying or a quota reached in an earlier level of the run
    // must not starve this one: every level starts its gift chain afresh.
    CommonData::isGiftExist = false;
    CommonData::isCnaGiveGift = true;

    Invoke("GiveGift", FirstTime);
    // GiveGift counts up before it uses the index, so with two or more points the first gift lies
    // at point 1, not at point 0.
    currentPoint = 0;
    level = CommonData::current_level;
}

void GiftControl::GiveGift() {
    // 1. A paused or ended level, or a gift still lying, ends the chain.
    if (CommonData::isGameEnd || CommonData::isGamePause || CommonData::isGiftExist) return;

    // 2. The soldier's guide arrows.
    if (!moveGuide) {
        // Looked up on first need and kept. Without a guide no gift is placed, as step 7 uses it
        // unchecked.
        engine::GameObject* player = engine::GameObject::FindWithTag("Player");
        if (player) moveGuide = player->GetComponent<FindTargetMove>();
        if (!moveGuide) return;
    }
    if (GiftPoint.empty() || !Gift) return;

    // 3. The next point; past the end, any point (0 included).
    ++currentPoint;
    // With four points the gifts go to 1, 2 and 3; the next count, 4, is past the end and is
    // replaced by a random index.
    if (currentPoint >= static_cast<int>(GiftPoint.size()))
        currentPoint = engine::Random::Range(0, static_cast<int>(GiftPoint.size()));

    // 4. The gift itself, with the template's rotation.
    engine::GameObject* gift = engine::Instantiate(
        *Gift, GiftPoint[static_cast<size_t>(currentPoint)], Gift->transform().rotation());
    if (!gift) return;

    // 5.
    SetGiftCanGive();

    // 6. Its weapon and picture.
    if (GiftCollider* collider = gift->GetComponent<GiftCollider>()) {
        collider->WeaponType = weaponType;
        // An index outside the list leaves the template's picture in place.
        if (collider->render && weaponTexture >= 0 &&
            weaponTexture < static_cast<int>(WeaponTextures.size()))
            collider->render->material().SetMainTexture(
                WeaponTextures[static_cast<size_t>(weaponTexture)]);
    }

    // 7.
    CommonData::isGiftExist = true;
    // isGiftExist has to be true when the guide next updates, or it drops the gift at once.
    moveGuide->ExchangeGift(&gift->transform());
}

void GiftControl::CloneGift() {
    Invoke("GiveGift", SecondGiftDelay(level));
}

float GiftControl::GetSecondGiftTime() {
    return SecondGiftDelay(level);
}

void GiftControl::SetGiftCanGive() {
    auto choose = [this](GiftChoice c) {
        weaponType = c.weaponType;
        weaponTexture = c.weaponTexture;
    };
    // The point index doubles as the gift's number. In level 3, n = 1 gives the shotgun; n = 2
    // gives the minigun and equals lastGift, so the flag is cleared and that gift's pick-up
    // schedules nothing more.
    const int n = currentPoint;
    int lastGift = 0;  // 0: the chain is never cut
    switch (level) {
        case 1:
            choose(kShotgun);
            lastGift = 1;
            break;
        case 2:
            choose(kShotgun);
            lastGift = 2;
            break;
        case 3:
            if (n == 1)
                choose(kShotgun);
            else if (n == 2)
                choose(kMinigun);
            lastGift = 2;
            break;
        case 4:
            choose(kMinigun);
            lastGift = 2;
            break;
        case 5:
            if (n == 1)
                choose(kMinigun);
            else if (n == 2 || n == 3)
                choose(kFlameGun);
            lastGift = 3;
            break;
        case 6:
            choose(kFlameGun);
            lastGift = 3;
            break;
        case 8:
            if (n == 1 || n == 2)
                choose(kShotgun);
            else if (n == 3)
                choose(kFlameGun);
            lastGift = 3;
            break;
        // Levels without a case keep the weapon fields as they are, and their chain has no last
        // gift.
        default:
            break;
    }
    if (lastGift != 0 && n == lastGift) CommonData::isCnaGiveGift = false;
}

HOLDOUT_COMPONENT(GiftControl) {
    t.base<engine::Behaviour>();
    t.field("GiftPoint", &GiftControl::GiftPoint);
    t.field("WeaponTextures", &GiftControl::WeaponTextures);
    t.field("currentPoint", &GiftControl::currentPoint);
    t.field("Gift", &GiftControl::Gift);
    t.field("FirstTime", &GiftControl::FirstTime);
    t.field("weaponType", &GiftControl::weaponType);
    t.field("weaponTexture", &GiftControl::weaponTexture);
    t.field("moveGuide", &GiftControl::moveGuide);
    t.field("level", &GiftControl::level);
    t.method("GiveGift", &GiftControl::GiveGift);
    t.method("CloneGift", &GiftControl::CloneGift);
    t.method("SetGiftCanGive", &GiftControl::SetGiftCanGive);
    t.method("GetSecondGiftTime", &GiftControl::GetSecondGiftTime);
}

}  // namespace game

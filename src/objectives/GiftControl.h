#pragma once
// The level's weapon-gift dispenser: the first gift FirstTime seconds after
// the level starts, each further one a per-level delay after the previous
// was picked up, until the level's quota is reached.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class Texture;
}  // namespace engine

namespace game {

class FindTargetMove;

class GiftControl : public engine::Behaviour {
  public:
    // Where gifts are put; index 0 is used only by a random draw.
    std::vector<engine::Vector3> GiftPoint;
    // The picture on a gift, indexed by weaponTexture.
    std::vector<std::shared_ptr<engine::Texture>> WeaponTextures;
    // The gift point used last; the number of gifts given until it wraps.
    int currentPoint = 0;
    // The gift template (not pooled).
    engine::Ref<engine::GameObject> Gift;
    // Seconds from the level start to the first gift.
    float FirstTime = 40;
    // Weapon number and picture index of the next gift.
    int weaponType = 0;
    int weaponTexture = 0;
    // The soldier's guide arrows; found on first use.
    engine::Ref<FindTargetMove> moveGuide;
    // CommonData::current_level, taken before the first frame.
    int level = 0;

    void Start() override;

    // Creates the next gift (delayed call).
    void GiveGift();
    // Schedules the next gift after the level's delay.
    void CloneGift();
    // Chooses weapon and picture of the gift being made; cuts the chain at
    // the level's quota.
    void SetGiftCanGive();
    // Seconds between a pick-up and the next gift in this level.
    float GetSecondGiftTime();
};

}  // namespace game

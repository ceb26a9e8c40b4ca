#pragma once
// People: zombie and soldier silhouettes, standing with their feet at `feet`,
// `height` pixels tall, facing right unless `facingLeft`.
#include <cstdint>

#include "imagegen/Draw.h"

namespace tools::img {

// A shambling zombie: arms reaching forward, head hung, one leg dragging;
// the seed varies the pose. Glowing eyes when `eyes`.
void Zombie(Canvas& c, Vec2 feet, float height, Rgba colour, std::uint64_t seed,
            bool facingLeft = false, bool eyes = true);
// A zombie hand and forearm breaking out of the ground at `base`.
void RisingHand(Canvas& c, Vec2 base, float height, Rgba colour, bool facingLeft = false);
// The soldier: helmet, pack and rifle levelled.
void Soldier(Canvas& c, Vec2 feet, float height, Rgba colour, bool facingLeft = false);

}  // namespace tools::img

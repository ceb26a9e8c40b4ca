#pragma once
// Objects of the levels, drawn for the loading pictures: vehicles, graves,
// doors, chests, fences, towers, flags, targets and collectables.
// `base` is the middle of where the object touches the ground.
#include <cstdint>

#include "imagegen/Draw.h"

namespace tools::img {

void Car(Canvas& c, Vec2 base, float length, Rgba body, bool headlightsLeft = false);
void Truck(Canvas& c, Vec2 base, float length, Rgba body, bool facingLeft = false);
void Boat(Canvas& c, Vec2 waterline, float length, Rgba hull);
// Side view of a propeller aeroplane.
void Aeroplane(Canvas& c, Vec2 base, float length, Rgba body);
// A tombstone (style 0), a cross (1) or a broken slab (2).
void Grave(Canvas& c, Vec2 base, float size, Rgba colour, int style);
// An iron-banded wooden door in a stone arch with padlocks on it.
void LockedDoor(Canvas& c, Vec2 base, float width, float height, int locks);
void Chest(Canvas& c, Vec2 base, float width, bool open);
// A chain-link fence with posts from x0 to x1, standing on `baseY`.
void Fence(Canvas& c, float x0, float x1, float baseY, float height, Rgba colour);
// An industrial cooling tower.
void Tower(Canvas& c, Vec2 base, float width, float height, Rgba colour);
void GoalFlag(Canvas& c, Vec2 base, float height, Rgba cloth);
void Target(Canvas& c, Vec2 base, float size);
void Sandbags(Canvas& c, Vec2 base, float width);
void CoinDisc(Canvas& c, Vec2 centre, float radius);
void Gem(Canvas& c, Vec2 centre, float size, Rgba colour);
void KeyProp(Canvas& c, Vec2 centre, float size);

}  // namespace tools::img

/*
 * Steers two screen arrows from the soldier's world position. Update throttles the work and calls
 * ArrowStep for the target and for the gift; ArrowStep turns the direction to the object into an
 * angle from setVec plus a side, and ShapePoint turns those two into a point on the rectangle or
 * ellipse. The gift arrow also follows CommonData::isGiftExist and goes away once that flag is
 * cleared.
 */
#include "objectives/FindTargetMove.h"

#include <algorithm>
#include <cmath>

#include "core/CommonData.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;
}  // namespace

void FindTargetMove::Update() {
    if (CommonData::isGameEnd || CommonData::isGamePause) return;

    // At most 20 updates a second.
    TimeSet += engine::Time::deltaTime();
    if (TimeSet < kUpdateInterval) return;
    // The surplus is dropped: with frames of 0.03 s the arrows move every 0.06 s, not every 0.05
    // s.
    TimeSet = 0;

    if (IsCanGuide && Target && TargetGuide) ArrowStep(*Target, *TargetGuide);

    if (IsCanGift) {
        if (CommonData::isGiftExist) {
            if (Gift && GiftGuide) ArrowStep(*Gift, *GiftGuide);
        } else {
            // Cleared here because HideGiftGuide returns early when the arrow is already hidden
            // and would then leave the flag set.
            IsCanGift = false;
            Gift = nullptr;
            HideGiftGuide();
        }
    }
}

void FindTargetMove::ArrowStep(engine::Transform& tracked, engine::Transform& arrow) {
    const engine::Vector3 p = transform().position();
    const engine::Vector3 toTarget = tracked.position() - p;
    const float d = glm::length(toTarget);
    engine::GameObject& arrowObject = arrow.gameObject();

    if (d <= kShowDistance) {
        if (arrowObject.activeSelf()) arrowObject.SetActive(false);
        return;
    }
    if (!arrowObject.activeSelf()) arrowObject.SetActive(true);

    const engine::Vector3 n = toTarget / d;
    const float dot = glm::dot(n, setVec);
    const float side = glm::cross(n, setVec).y;
    // setVec is close to unit length, so dot is the cosine of the angle. Rounding can push it just
    // past 1, where acos gives NaN, hence the clamp.
    const float theta = std::acos(std::clamp(dot, -1.0f, 1.0f)) * kRadToDeg;

    arrow.SetRotation(engine::math::Euler({0, 0, theta * (side > 0 ? 1.0f : -1.0f)}));
    result = ShapePoint(theta, side);
    arrow.SetLocalPosition(result);
}

engine::Vector3 FindTargetMove::ShapePoint(float theta, float side) const {
    // Straight up and straight down have no finite slope, so they are answered before the tangent
    // is taken.
    if (theta == 0.0f) return {0, b, 0};
    if (theta == 180.0f) return {0, -b, 0};

    // The slope of the direction on the screen.
    const float c = std::tan((90.0f - theta) * kDegToRad);
    float x = 0;
    float y = 0;
    switch (type) {
        case BeaconMoveType::RectMove:
            // With a = 200 and b = 150, theta 45 gives c = 1 and x = 150, inside the width, so the
            // point is (150, 150). Theta 60 gives c = 0.577 and x = 260, too wide, so the side
            // edge applies: y is about 115 and x = 200.
            x = b / c;
            if (-a < x && x < a) {
                // Leaves through the top or the bottom edge.
                y = b;
                if (theta > 90) {
                    x = -x;
                    y = -b;
                }
            } else {
                // Leaves through a side edge.
                y = c * a;
                if (-b < y && y < b) x = y / c;
            }
            break;
        case BeaconMoveType::Rllipse:
            // Where the line y = c * x meets the ellipse; for c = 1, a = 200 and b = 150, x is
            // 30000 / 250 = 120, so the point is (120, 120).
            x = a * b * std::sqrt(1.0f / (b * b + c * c * a * a));
            y = c * x;
            break;
        default:
            return result;
    }
    if (side > 0) x = -x;
    return {x, y, 0};
}

void FindTargetMove::ExchangeTarget(engine::Ref<engine::Transform> targetSet) {
    IsCanGuide = false;
    Target = targetSet;
    if (Target) IsCanGuide = true;
}

void FindTargetMove::ExchangeGift(engine::Ref<engine::Transform> targetSet) {
    IsCanGift = false;
    Gift = targetSet;
    if (Gift) IsCanGift = true;
}

void FindTargetMove::HideGiftGuide() {
    if (!GiftGuide || !GiftGuide->gameObject().activeSelf()) return;
    IsCanGift = false;
    GiftGuide->gameObject().SetActive(false);
}

HOLDOUT_COMPONENT(FindTargetMove) {
    t.base<engine::Behaviour>();
    t.field("Target", &FindTargetMove::Target);
    t.field("Gift", &FindTargetMove::Gift);
    t.field("TargetGuide", &FindTargetMove::TargetGuide);
    t.field("GiftGuide", &FindTargetMove::GiftGuide);
    t.field("type", &FindTargetMove::type);
    t.field("IsCanGuide", &FindTargetMove::IsCanGuide);
    t.field("IsCanGift", &FindTargetMove::IsCanGift);
    t.field("setVec", &FindTargetMove::setVec);
    t.field("result", &FindTargetMove::result);
    t.field("a", &FindTargetMove::a);
    t.field("b", &FindTargetMove::b);
    t.field("TimeSet", &FindTargetMove::TimeSet);
    t.method("HideGiftGuide", &FindTargetMove::HideGiftGuide);
}

}  // namespace game

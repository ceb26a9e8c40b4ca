/*
 * Maps time progress to value progress from one formula per curve family. EvaluateEase clamps the
 * time, derives the family and variant from the enum's order, and calls In for the shape. Out and
 * InOut are made by flipping and halving that shape; the elastic and bounce formulas are written
 * as Out curves, so In flips them first.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"

namespace engine {
namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kHalfPi = math::kPi * 0.5f;

// Four parabolas that meet at 1, dipping to 0.75, 0.9375 and 0.984375 between contacts.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // At t = 1 the formula gives about 1.0005, so the ends bypass it to stay exact.
    if (t <= 0 || t >= 1) return t;
    constexpr float c = 2 * math::kPi / 3;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
}

// The In curve of a family; Out and InOut are derived from it.
float In(Ease family, float t) {
    switch (family) {
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::InQuad:
            return t * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::InExpo:
            // Without the test, t = 0 would give 2^-10 instead of 0.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::InCirc:
            return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
        case Ease::InBack:
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case Ease::InElastic:
            return 1 - OutElastic(1 - t);
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        default:
            return t;
    }
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    t = math::Clamp01(t);
    if (ease == Ease::Linear) return t;
    // Families are laid out In, Out, InOut after Linear.
    const int index = static_cast<int>(ease) - 1;
    // Integer division finds the family's In entry: OutQuad is 5, so index is 4, family is 4
    // (InQuad) and the remainder 1 selects Out; t = 0.5 gives 1 - 0.25 = 0.75.
    const auto family = static_cast<Ease>(1 + index / 3 * 3);
    switch (index % 3) {
        case 0:
            return In(family, t);
        case 1:
            return 1 - In(family, 1 - t);
        default:
            return t < 0.5f ? In(family, 2 * t) * 0.5f : 1 - In(family, 2 - 2 * t) * 0.5f;
    }
}

}  // namespace engine

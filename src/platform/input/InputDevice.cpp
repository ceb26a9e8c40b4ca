/*
 * Filters what the game reads of a stick and buffers what backends write. Writes land in pending_
 * and reach the sticks only when Commit copies them. The switch, dead zone and engage threshold
 * are asked of the input system at each read, so a change to them acts without a new commit.
 */
#include "platform/input/InputDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/input/TouchStick.h"

namespace engine {

Vector2 Stick::value() const {
    if (!live()) return {0, 0};
    // The dead zone cuts without rescaling: with 0.1, a length of 0.05 reads zero and 0.2 stays
    // 0.2.
    if (const TouchStick* c = system_->GoverningStick(side_))
        if (glm::length(raw_) < c->deadZone) return {0, 0};
    return raw_;
}

bool Stick::engaged() const {
    if (!engaged_ || !live()) return false;
    if (const TouchStick* c = system_->GoverningStick(side_))
        return glm::length(raw_) >= c->engageThreshold;
    return true;
}

bool Stick::live() const {
    return system_->stickEnabled(side_);
}

void InputDevice::SetStick(StickSide side, float x, float y, bool engaged) {
    // NaN from a broken backend must not reach the game as a direction.
    auto clamp = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
    Pending& p = pending_[side == StickSide::Left ? 0 : 1];
    p.value = {clamp(x), clamp(y)};
    p.engaged = engaged;
}

void InputDevice::ReleaseSticks() {
    SetStick(StickSide::Left, 0, 0, false);
    SetStick(StickSide::Right, 0, 0, false);
}

void InputDevice::Commit() {
    left_.raw_ = pending_[0].value;
    left_.engaged_ = pending_[0].engaged;
    right_.raw_ = pending_[1].value;
    right_.engaged_ = pending_[1].engaged;
}

}  // namespace engine

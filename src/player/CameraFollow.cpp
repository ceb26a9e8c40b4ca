/*
 * Keeps a camera, or the rig above it, at its starting offset from a target and plays named camera
 * clips on request. Start() must pick the moved transform before it measures the offset, and
 * FixedUpdate() then eases that transform through Ease().
 */
#include "player/CameraFollow.h"

#include "core/CommonData.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game {

namespace {
constexpr int kTruckLevel = 7;
}  // namespace

void CameraFollow::Start() {
    if (!target)
        if (engine::GameObject* p = engine::GameObject::FindWithTag("Player"))
            target = &p->transform();
    // In the numbered levels the rig follows and the clips move the camera
    // under it; the tutorial has no rig.
    engine::Transform* own = &transform();
    // A camera without a parent follows by itself in any level.
    parent = (CommonData::current_level != 0 && own->parent()) ? own->parent() : own;
    if (target) offset = parent->position() - target->position();
}

void CameraFollow::FixedUpdate() {
    if (!canFollow || !target || !parent) return;
    Ease(*parent, target->position() + offset, smoothing, engine::Time::deltaTime());
}

void CameraFollow::Ease(engine::Transform& moved, const engine::Vector3& goal, float smoothing,
                        float dt) {
    // With smoothing 5 and dt 0.02, t is 0.1, so a tenth of the remaining distance is covered. The
    // clamp stops a long step from overshooting the goal.
    const float t = engine::math::Clamp01(smoothing * dt);
    const engine::Vector3 p = moved.position();
    moved.SetPosition(p + (goal - p) * t);
}

void CameraFollow::PlayClip(const char* name) {
    if (moveTOtarget) moveTOtarget->Play(name);
}

void CameraFollow::CameraMove(int level, bool GameEnd) {
    if (level == kTruckLevel) {
        // GameEnd matters for this level only; elsewhere it is ignored.
        if (!GameEnd) PlayClip("CameraMoveSeven");
        return;
    }
    PlayClip("CameraMove");
}

void CameraFollow::CameraMoveReset(int level, bool GameEnd) {
    if (level == kTruckLevel) {
        if (!GameEnd) PlayClip("CameraSevenReset");
        return;
    }
    PlayClip("CameraMoveReset");
}

HOLDOUT_COMPONENT(CameraFollow) {
    t.base<engine::Behaviour>();
    t.field("target", &CameraFollow::target);
    t.field("smoothing", &CameraFollow::smoothing);
    t.field("moveTOtarget", &CameraFollow::moveTOtarget);
    t.field("canFollow", &CameraFollow::canFollow);
}

}  // namespace game

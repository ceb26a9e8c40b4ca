#include "platform/tween/Tweens.h"

#include "platform/tween/TweenManager.h"

namespace engine {
namespace {

Tween AddTransformTween(TweenProperty property, Transform& target, const Vector4& to,
                        TweenParams params, RotateMode mode = RotateMode::Fast, int axis = 0) {
    TweenSpec spec;
    spec.property = property;
    spec.transform = &target;
    spec.to = to;
    spec.axis = axis;
    spec.rotateMode = mode;
    spec.params = std::move(params);
    return TweenManager::Get().Add(std::move(spec));
}

}  // namespace

Tween Tweens::Move(Transform& target, const Vector3& to, TweenParams params) {
    return AddTransformTween(TweenProperty::Position, target, Vector4(to, 0), std::move(params));
}

Tween Tweens::LocalMove(Transform& target, const Vector3& to, TweenParams params) {
    return AddTransformTween(TweenProperty::LocalPosition, target, Vector4(to, 0),
                             std::move(params));
}

Tween Tweens::LocalMoveAxis(Transform& target, TweenAxis axis, float to, TweenParams params) {
    return AddTransformTween(TweenProperty::LocalAxis, target, Vector4(to, 0, 0, 0),
                             std::move(params), RotateMode::Fast, static_cast<int>(axis));
}

Tween Tweens::Path(Transform& target, PathParams path, TweenParams params) {
    TweenSpec spec;
    spec.property = TweenProperty::Path;
    spec.transform = &target;
    spec.params = std::move(params);
    spec.path = std::move(path);
    return TweenManager::Get().Add(std::move(spec));
}

Tween Tweens::Rotate(Transform& target, const Vector3& eulerDegrees, TweenParams params,
                     RotateMode mode) {
    return AddTransformTween(TweenProperty::Rotation, target, Vector4(eulerDegrees, 0),
                             std::move(params), mode);
}

Tween Tweens::LocalRotate(Transform& target, const Vector3& eulerDegrees, TweenParams params,
                          RotateMode mode) {
    return AddTransformTween(TweenProperty::LocalRotation, target, Vector4(eulerDegrees, 0),
                             std::move(params), mode);
}

Tween Tweens::Scale(Transform& target, const Vector3& to, TweenParams params) {
    return AddTransformTween(TweenProperty::LocalScale, target, Vector4(to, 0), std::move(params));
}

Tween Tweens::Scale(Transform& target, float to, TweenParams params) {
    return Scale(target, Vector3(to), std::move(params));
}

Tween Tweens::ColorTo(ColorTarget& target, const Color& to, TweenParams params) {
    TweenSpec spec;
    spec.property = TweenProperty::Color;
    spec.color = &target;
    spec.to = Vector4(to.r, to.g, to.b, to.a);
    spec.params = std::move(params);
    return TweenManager::Get().Add(std::move(spec));
}

int Tweens::KillAll(const Object& target, bool complete) {
    // No manager yet means no tweens; do not make one just to find that out.
    auto* m = Engine::Get().FindSubsystem<TweenManager>();
    return m ? m->KillAll(target, complete) : 0;
}

int Tweens::ActiveCount() {
    auto* m = Engine::Get().FindSubsystem<TweenManager>();
    return m ? m->activeCount() : 0;
}

}  // namespace engine

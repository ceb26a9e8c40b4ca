#include "platform/tween/Tweens.h"

#include <cassert>
#include <memory>

#include "platform/tween/TweenManager.h"

namespace engine {
namespace {

class FunctionColorTarget final : public ColorTarget {
  public:
    FunctionColorTarget(Component& owner, std::function<Color()> get,
                        std::function<void(const Color&)> set)
        : owner_(owner), get_(std::move(get)), set_(std::move(set)) {}
    Color GetColor() const override { return get_(); }
    void SetColor(const Color& c) override { set_(c); }
    const Object* colorOwner() const override { return &owner_; }

  private:
    Component& owner_;  // the tween stops before it dies
    std::function<Color()> get_;
    std::function<void(const Color&)> set_;
};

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

Tween Tweens::ColorTo(Component& owner, std::function<Color()> get,
                      std::function<void(const Color&)> set, const Color& to, TweenParams params) {
    assert(get && set && "a colour tween needs both a getter and a setter");
    TweenSpec spec;
    spec.property = TweenProperty::Color;
    spec.ownedColor = std::make_unique<FunctionColorTarget>(owner, std::move(get), std::move(set));
    spec.color = spec.ownedColor.get();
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

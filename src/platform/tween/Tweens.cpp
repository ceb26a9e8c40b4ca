/*
 * Turns each tween call into a TweenRequest and hands it to the TweenManager, which returns the
 * handle. The transform calls other than Path share AddTransformTween, which takes the end value
 * as a Vector4; paths and colours fill in their own requests. A colour reached through functions
 * is wrapped in a small target that the request owns, and the memory of those targets is recycled
 * through one global list without a lock. The kill and count calls look the manager up without
 * creating it.
 */
#include "platform/tween/Tweens.h"

#include <cassert>
#include <memory>

#include "platform/tween/TweenManager.h"

namespace engine {
namespace {

// Blocks of finished function colour targets, kept for the next one: a hit
// flash makes one or two of these, and a fight makes hits all the time.
// Trivially destructible, so blocks still here at exit stay reachable.
struct SpareBlocks {
    // Blocks beyond this number go back to the heap, so a burst of tweens does not keep its peak
    // memory.
    static constexpr int kMax = 64;
    void* blocks[kMax];
    // The kept blocks are at 0 to count - 1, and the last one put in is the first taken out.
    int count;
};
// Initialised at compile time, so the list is ready before any constructor of a static object
// runs.
constinit SpareBlocks g_spareColorTargets{};

// Presents a getter and a setter as a ColorTarget, so the manager handles both kinds of colour
// tween alike.
class FunctionColorTarget final : public ColorTarget {
  public:
    FunctionColorTarget(Component& owner, std::function<Color()> get,
                        std::function<void(const Color&)> set)
        : owner_(owner), get_(std::move(get)), set_(std::move(set)) {}
    Color GetColor() const override { return get_(); }
    void SetColor(const Color& c) override { set_(c); }
    // Reports the component, not this wrapper, because callers of KillAll know only the component.
    const Object* colorOwner() const override { return &owner_; }

    // Main thread only, like the tweens.
    static void* operator new(std::size_t n) {
        SpareBlocks& s = g_spareColorTargets;
        // With a count of 3 this hands out blocks[2] and leaves 2. The size test keeps a block
        // from serving a request it was not made for.
        if (n == sizeof(FunctionColorTarget) && s.count > 0) return s.blocks[--s.count];
        return ::operator new(n);
    }
    static void operator delete(void* p, std::size_t n) {
        SpareBlocks& s = g_spareColorTargets;
        // The destructor has already run, so p is raw memory that can be kept as it is. At a count
        // of 64 the list is full and the block is freed instead.
        if (n == sizeof(FunctionColorTarget) && s.count < SpareBlocks::kMax) {
            s.blocks[s.count++] = p;
            return;
        }
        ::operator delete(p);
    }

  private:
    Component& owner_;  // the tween stops before it dies
    std::function<Color()> get_;
    std::function<void(const Color&)> set_;
};

// Shared by the calls that need only an end value. The mode matters to rotations and the axis to
// LocalMoveAxis; the other callers leave both at their defaults.
Tween AddTransformTween(TweenProperty property, Transform& target, const Vector4& to,
                        TweenParams params, RotateMode mode = RotateMode::Fast, int axis = 0) {
    TweenRequest request;
    request.property = property;
    request.transform = &target;
    request.to = to;
    request.axis = axis;
    request.rotateMode = mode;
    request.params = std::move(params);
    return TweenManager::Get().Add(std::move(request));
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
    // The end value goes in the first component whichever axis is meant: moving Y to 5 sends (5,
    // 0, 0, 0) with axis 1.
    return AddTransformTween(TweenProperty::LocalAxis, target, Vector4(to, 0, 0, 0),
                             std::move(params), RotateMode::Fast, static_cast<int>(axis));
}

Tween Tweens::Path(Transform& target, PathParams path, TweenParams params) {
    TweenRequest request;
    request.property = TweenProperty::Path;
    request.transform = &target;
    request.params = std::move(params);
    // The points travel in the request's path, so `to` is not filled in here.
    request.path = std::move(path);
    return TweenManager::Get().Add(std::move(request));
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
    TweenRequest request;
    request.property = TweenProperty::Color;
    // Only the address is stored and ownedColor stays empty: this target belongs to the caller.
    request.color = &target;
    request.to = Vector4(to.r, to.g, to.b, to.a);
    request.params = std::move(params);
    return TweenManager::Get().Add(std::move(request));
}

Tween Tweens::ColorTo(Component& owner, std::function<Color()> get,
                      std::function<void(const Color&)> set, const Color& to, TweenParams params) {
    // Both are needed because calling an empty std::function throws, and that would happen later,
    // far from the call that caused it.
    assert(get && set && "a colour tween needs both a getter and a setter");
    TweenRequest request;
    request.property = TweenProperty::Color;
    // make_unique uses the class's own operator new, so this takes a spare block when there is
    // one.
    request.ownedColor =
        std::make_unique<FunctionColorTarget>(owner, std::move(get), std::move(set));
    // Points at the heap object, so it stays valid when the request, and the ownership with it, is
    // moved into the manager.
    request.color = request.ownedColor.get();
    request.to = Vector4(to.r, to.g, to.b, to.a);
    request.params = std::move(params);
    return TweenManager::Get().Add(std::move(request));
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

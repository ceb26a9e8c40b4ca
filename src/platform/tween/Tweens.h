#pragma once
// Making tweens. Each call starts a tween on its target with the given
// descriptor (TweenParams: duration or speed, ease, loops, update, ...)
// and returns its handle; a refused descriptor logs why and returns an
// empty handle. Targets are held weakly: a tween whose target is destroyed
// stops, calling nothing. Values are taken as they are when the tween
// starts (after its delay) and are not rounded.
//
//   Tweens::Rotate(coin, {0, 180, 0}, {.ease = Ease::Linear, .loops = -1});
//   Tweens::Path(truck, {.points = route, .lookAhead = 0.01f,
//                        .onWaypoint = {*this, "onCarWayPoint"}},
//                {.speed = 5, .ease = Ease::Linear, .update = TweenUpdate::FixedStep});
#include <functional>

#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/tween/ColorTarget.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenParams.h"

namespace engine {

enum class TweenAxis { X = 0, Y = 1, Z = 2 };

class Tweens {
  public:
    // World position to `to`.
    static Tween Move(Transform& target, const Vector3& to, TweenParams params = {});
    // Local position to `to`.
    static Tween LocalMove(Transform& target, const Vector3& to, TweenParams params = {});
    // One axis of the local position to `to`; the other two are left alone.
    static Tween LocalMoveAxis(Transform& target, TweenAxis axis, float to,
                               TweenParams params = {});
    // Along a path from the world position at the start through `path.points`.
    static Tween Path(Transform& target, PathParams path, TweenParams params = {});
    // World rotation: to Euler angles (degrees), or adding them (see RotateMode).
    static Tween Rotate(Transform& target, const Vector3& eulerDegrees, TweenParams params = {},
                        RotateMode mode = RotateMode::Fast);
    // Local rotation, the same way (the "world" axes of WorldAxisAdd are the parent's).
    static Tween LocalRotate(Transform& target, const Vector3& eulerDegrees,
                             TweenParams params = {}, RotateMode mode = RotateMode::Fast);
    // Local scale to `to` (or to `to` on every axis).
    static Tween Scale(Transform& target, const Vector3& to, TweenParams params = {});
    static Tween Scale(Transform& target, float to, TweenParams params = {});
    // Colour to `to`, component by component (kept in [0, 1]).
    static Tween ColorTo(ColorTarget& target, const Color& to, TweenParams params = {});
    // The same for a colour reached through functions, e.g. a renderer's
    // material: `get` and `set` are called only while `owner` lives, and
    // the tween counts as one of `owner`'s for KillAll.
    static Tween ColorTo(Component& owner, std::function<Color()> get,
                         std::function<void(const Color&)> set, const Color& to,
                         TweenParams params = {});

    // Kills every tween on `target`: a transform, a game object (the
    // tweens of its transform), or the owner of colour targets. With
    // `complete`, each jumps to its end and calls its completion first.
    // Returns how many were killed.
    static int KillAll(const Object& target, bool complete = false);
    // Tweens alive now (for tests and benchmarks).
    static int ActiveCount();
};

}  // namespace engine

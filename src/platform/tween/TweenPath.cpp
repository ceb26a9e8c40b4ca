/*
 * Turns the settings a scene stores on an object into a path tween and keeps the handle to it.
 * Start, Play and Restart lead to Make, which builds the two descriptors, checks them and passes
 * them to Tweens::Path. The made_ flag decides whether Play makes a tween or resumes the one
 * already held.
 */
#include "platform/tween/TweenPath.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

namespace engine {

void TweenPath::Start() {
    // A Play() that came before Start has already set made_, so autoplay does not make a second
    // tween.
    if (autoPlay && !made_) Make();
}

void TweenPath::Play() {
    if (!made_)
        Make();
    else
        tween_.Play();
}

void TweenPath::Pause() {
    tween_.Pause();
}

void TweenPath::Kill(bool complete) {
    // made_ stays true, so a later Play() goes to this same handle; Restart() is the way to a new
    // tween.
    tween_.Kill(complete);
}

void TweenPath::Restart() {
    tween_.Kill(false);
    Make();
}

void TweenPath::Make() {
    // Set before the checks, so bad settings are logged once and not again at each Play().
    made_ = true;
    // The fields are copied, not moved, because Restart() builds from them again.
    PathParams path{.points = waypoints,
                    .type = pathType,
                    .resolution = resolution,
                    .lookAhead = lookAhead,
                    .onWaypoint = onWaypoint};
    if (lookAt) path.lookAt = lookAt->position();
    TweenParams params{.duration = duration,
                       .speed = speed,
                       .ease = ease,
                       .loops = loops,
                       .loopType = loopType,
                       .update = update,
                       .autoKill = autoKill,
                       .delay = delay,
                       .onComplete = onComplete};
    // Scene values are data: name the object when they do not hold.
    Result<void> ok = params.Check();
    // The path is checked only once the parameters pass, so a single error, the first, is logged.
    if (ok) ok = path.Check();
    if (!ok) {
        Log::Error("TweenPath on '", gameObject().path(), "': ", ok.error());
        return;
    }
    tween_ = Tweens::Path(transform(), std::move(path), std::move(params));
}

HOLDOUT_COMPONENT(TweenPath) {
    t.base<Behaviour>();
    t.field("waypoints", &TweenPath::waypoints);
    t.field("duration", &TweenPath::duration);
    t.field("speed", &TweenPath::speed);
    t.field("ease", &TweenPath::ease);
    t.field("loops", &TweenPath::loops);
    t.field("loopType", &TweenPath::loopType);
    t.field("update", &TweenPath::update);
    t.field("pathType", &TweenPath::pathType);
    t.field("resolution", &TweenPath::resolution);
    t.field("lookAhead", &TweenPath::lookAhead);
    t.field("lookAt", &TweenPath::lookAt);
    t.field("delay", &TweenPath::delay);
    t.field("autoPlay", &TweenPath::autoPlay);
    t.field("autoKill", &TweenPath::autoKill);
    t.field("onComplete", &TweenPath::onComplete);
    t.field("onWaypoint", &TweenPath::onWaypoint);
    t.method("Play", &TweenPath::Play);
    t.method("Pause", &TweenPath::Pause);
    t.method("Kill", &TweenPath::Kill);
    t.method("Restart", &TweenPath::Restart);
    t.method("IsPlaying", &TweenPath::IsPlaying);
}

}  // namespace engine

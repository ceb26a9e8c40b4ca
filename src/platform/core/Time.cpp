/*
 * Answers time queries from the engine's clock fields, with neutral defaults when no engine
 * exists. During a physics step, scaled time and delta switch to the step's values, so the same
 * game code works in both hooks; unscaled values do not switch.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"

namespace engine {

float Time::time() { return static_cast<float>(timeAsDouble()); }

double Time::timeAsDouble() {
    if (!Engine::HasInstance()) return 0;
    const Engine& e = Engine::Get();
    return e.inFixedStep_ ? e.fixedTime_ : e.time_;
}

float Time::deltaTime() {
    if (!Engine::HasInstance()) return 0;
    const Engine& e = Engine::Get();
    if (e.inFixedStep_) return kFixedDeltaTime;
    return e.deltaTime_;
}

float Time::unscaledTime() { return static_cast<float>(unscaledTimeAsDouble()); }

double Time::unscaledTimeAsDouble() { return Engine::HasInstance() ? Engine::Get().unscaledTime_ : 0; }

float Time::unscaledDeltaTime() { return Engine::HasInstance() ? Engine::Get().unscaledDelta_ : 0; }

float Time::timeScale() { return Engine::HasInstance() ? Engine::Get().timeScale_ : 1; }

void Time::SetTimeScale(float scale) {
    // Unlike the readers, this has no fallback and needs a running engine.
    Engine& e = Engine::Get();
    scale = std::max(0.0f, scale);
    // Setting the current value again leaves no trace event.
    if (scale == e.timeScale_) return;
    e.timeScale_ = scale;
    Trace::Get().Emit("time_scale", {{"value", static_cast<double>(scale)}});
}

int Time::frameCount() { return Engine::HasInstance() ? Engine::Get().frameCount_ : 0; }

bool Time::inFixedStep() { return Engine::HasInstance() && Engine::Get().inFixedStep_; }

}  // namespace engine

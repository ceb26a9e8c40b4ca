#pragma once
// Game time of the running engine. Scaled values stop while the time scale
// is 0; unscaled values follow the run's clock (1/60 s a frame headless).
// Inside a physics step deltaTime is the step, 0.02 s, and time the step's time.
namespace engine {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr int kMaxStepsPerFrame = 8;

    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float timeScale();
    // Values below 0 are taken as 0. Traced when it changes.
    static void SetTimeScale(float scale);
    static int frameCount();
    static bool inFixedStep();
    // Double-precision scaled time, for schedulers.
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
};

}  // namespace engine

#pragma once
// Handle of a running tween, as returned by Tweens::Move and the others.
// Weak: it never keeps a tween alive, and reads as inactive once the tween
// is killed, auto-killed at its end, or stopped because its target died.
// Cheap to copy; an empty handle ignores every call. Main thread only.
#include <cstdint>

namespace engine {

class TweenManager;

class Tween {
  public:
    Tween() = default;

    // Stops advancing; Play resumes from where it stood.
    void Pause() const;
    void Play() const;
    // Removes the tween. With `complete` it first jumps to its end value
    // (the end of its last cycle; of the current one for endless loops) and
    // calls its completion callback; without, it stays where it is, silently.
    void Kill(bool complete = false) const;

    // Not killed and its target alive (a complete tween that is not
    // auto-killed stays active).
    bool IsActive() const;
    // Active, not paused and not yet complete (also while it waits its delay).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds of one cycle; for a speed-based tween 0 until it has started.
    float Duration() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

  private:
    friend class TweenManager;
    Tween(std::uint32_t manager, std::uint32_t index, std::uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}
    TweenManager* Manager() const;

    std::uint32_t manager_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine

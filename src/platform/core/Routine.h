#pragma once
// Timed routines as C++20 coroutines. A function returning Routine may
// co_await one of the waits below; nothing else. A Routine does nothing
// until it is started on a component (Component::StartCoroutine), which runs
// it at once up to its first wait. It stops for good when its component's
// object is deactivated or destroyed, or when stopped by hand.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind : std::uint8_t {
    NextFrame,    // resume in the next frame's routine phase
    Seconds,      // scaled game time
    Realtime,     // the run's unscaled clock
    FixedUpdate,  // after the next physics step
    EndOfFrame,   // after this frame's drawing
};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::NextFrame;
        float seconds = 0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
template <WaitKind K>
struct WaitAwaiter {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = K;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await WaitForSeconds(1.5f): resumes once 1.5 s of scaled time passed.
inline detail::WaitAwaiter<WaitKind::Seconds> WaitForSeconds(float s) { return {s}; }
// Unscaled: keeps running while the time scale is 0.
inline detail::WaitAwaiter<WaitKind::Realtime> WaitForSecondsRealtime(float s) { return {s}; }
inline detail::WaitAwaiter<WaitKind::FixedUpdate> WaitForFixedUpdate() { return {}; }
inline detail::WaitAwaiter<WaitKind::EndOfFrame> WaitForEndOfFrame() { return {}; }
inline detail::WaitAwaiter<WaitKind::NextFrame> NextFrame() { return {}; }

// Identifies a started routine for StopCoroutine.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace engine

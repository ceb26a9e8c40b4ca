#pragma once
// The game's view of the controls: a left (move) and a right (aim) stick,
// each with X and Y in [-1, 1] (x right, y up the screen) and an engaged
// state (a finger, the mouse button or a pad's stick is on it). Device
// backends and the headless input script write the device's state; the
// game reads the sticks. What is written takes effect at the frame's input
// commit (see InputSystem), so every reader in a frame sees the same state.
//
// A stick reads zero and not engaged while it is switched off: by its own
// switch or by its TouchStick components (the switch for all on-screen
// controls works through those).
#include "platform/assets/FieldCodec.h"
#include "platform/math/Math.h"

namespace engine {

class InputSystem;

enum class StickSide { Left, Right };

template <>
struct EnumNames<StickSide> {
    static constexpr std::pair<StickSide, const char*> values[] = {{StickSide::Left, "Left"},
                                                                   {StickSide::Right, "Right"}};
};

class Stick {
  public:
    float X() const { return value().x; }
    float Y() const { return value().y; }
    // Zero inside the stick's dead zone and while switched off.
    Vector2 value() const;
    bool engaged() const;
    // Switched on by every switch that governs it.
    bool live() const;
    StickSide side() const { return side_; }

  private:
    friend class InputDevice;
    Stick(const InputSystem& system, StickSide side) : system_(&system), side_(side) {}
    const InputSystem* system_;
    StickSide side_;
    Vector2 raw_{0, 0};
    bool engaged_ = false;
};

class InputDevice {
  public:
    explicit InputDevice(const InputSystem& system)
        : left_(system, StickSide::Left), right_(system, StickSide::Right) {}

    const Stick& LeftStick() const { return left_; }
    const Stick& RightStick() const { return right_; }
    const Stick& GetStick(StickSide side) const { return side == StickSide::Left ? left_ : right_; }

    // Backends: the stick's position, each axis clamped to [-1, 1]; seen
    // from the next input commit on, and kept until written again.
    void SetStick(StickSide side, float x, float y, bool engaged);
    // Both sticks centred and released.
    void ReleaseSticks();

    // Called by the input system at the commit.
    void Commit();

  private:
    struct Pending {
        Vector2 value{0, 0};
        bool engaged = false;
    };
    Stick left_, right_;
    Pending pending_[2];
};

}  // namespace engine

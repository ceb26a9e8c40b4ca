#pragma once
// Turns the desktop's devices into the platform's sticks, buttons and UI
// pointer, so that the game never sees a device.
//
//  - Keyboard: WASD or the arrows (by key position) move the left stick; G
//    presses the grenade button; P presses the pause button; Escape is the
//    back key and presses the pause button too.
//  - Mouse: holding the left button aims the right stick from the soldier's
//    screen point toward the cursor and fires; over a UI button (or a
//    scrolling panel) it presses the UI instead. The right button presses
//    the grenade button.
//  - Game controllers (hot-plugged): the left stick moves, the right stick
//    aims and fires past the dead zone, either shoulder throws a grenade,
//    Start pauses, Back is the back key; the d-pad (and the left stick while
//    it does not steer the soldier) moves the UI focus and A clicks it.
//  - Touch: a finger landing on a UI button (or a scrolling panel) is the
//    UI pointer; any other finger starts the stick of its half of the
//    screen, which follows that finger alone: floating, its ring appears
//    under the finger (and is dragged along past its edge); a scene
//    TouchStick that does not float keeps its ring where it stands. Mouse
//    events SDL makes from touches are ignored.
//
// Several devices may be held at once: each stick follows the device that
// last moved it among those holding it. The window's events go to
// HandleEvent as they are polled; Update runs once a frame after them and
// before the engine's tick, and writes the sticks for that frame.
//
// Screen points are pixels of the drawable (Screen), origin bottom-left, as
// the cameras and the UI use them.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input/InputDevice.h"
#include "platform/math/Math.h"

namespace engine {

class InputSystem;

class SdlInputMapper {
  public:
    // The on-screen buttons the keys press (a UIButton answers to one
    // through its inputButton).
    static constexpr const char* kGrenadeButton = "Grenade";
    static constexpr const char* kPauseButton = "Pause";

    // A pad stick reads zero up to this deflection (0..1) and is rescaled
    // past it, so the aim stick does not fire from a resting stick's drift.
    float padDeadZone = 0.25f;
    // A touch stick's dead zone and ring radius (in UI units of a 720 unit
    // high screen) when no TouchStick in the scene sets them.
    float touchDeadZone = 0.1f;
    float touchRadius = 100;
    // The left pad stick moves the UI focus once past this deflection, then
    // again every focusRepeat seconds while held.
    float focusThreshold = 0.6f;
    float focusRepeat = 0.3f;

    explicit SdlInputMapper(InputSystem& input);
    ~SdlInputMapper();
    SdlInputMapper(const SdlInputMapper&) = delete;
    SdlInputMapper& operator=(const SdlInputMapper&) = delete;

    // `windowW` x `windowH` is the window's size in the events' own units
    // (SDL_GetWindowSize). True when the event was the mapper's.
    bool HandleEvent(const SDL_Event& event, int windowW, int windowH);
    void Update(float unscaledDelta);

    // Touch is the device used last: the touch sticks are drawn.
    bool touchActive() const { return lastDevice_ == Device::Touch; }

    // Where the soldier is on the screen; mouse aiming points away from it.
    // Without one (or with an empty function), the screen's centre.
    void SetAimOrigin(std::function<Vector2()> origin) { aimOrigin_ = std::move(origin); }

    // A touch stick as it is to be drawn: its ring's centre and the knob
    // under the finger (pixels), while a finger holds it.
    struct TouchStickView {
        bool held = false;
        Vector2 centre{0, 0};
        Vector2 knob{0, 0};
        float radius = 0;
    };
    TouchStickView touchStick(StickSide side) const;

    // Game controllers opened and not unplugged since.
    int controllerCount() const;

  private:
    enum class Device { None, Keyboard, Mouse, Pad, Touch };
    enum class Pointer { None, Mouse, Finger };

    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;
        Vector2 left{0, 0}, right{0, 0};  // raw, y up
        std::uint64_t leftUse = 0, rightUse = 0;
        bool focusHeld = false;
        float focusTimer = 0;
    };
    struct Finger {
        bool held = false;
        SDL_FingerID id = 0;
        Vector2 centre{0, 0}, at{0, 0};
        std::uint64_t use = 0;
    };
    struct Feed {
        Vector2 value{0, 0};
        bool engaged = false;
        std::uint64_t use = 0;
    };

    bool OnKey(const SDL_KeyboardEvent& key);
    bool OnMouse(const SDL_Event& event, int windowW, int windowH);
    bool OnFinger(const SDL_TouchFingerEvent& finger);
    bool OnController(const SDL_Event& event);
    void OnPadButton(int button);
    void ReleaseAll();
    Pad& PadFor(SDL_JoystickID id);
    void RemovePad(SDL_JoystickID id);
    Vector2 FingerPoint(const SDL_TouchFingerEvent& finger) const;
    float TouchRadiusPixels(StickSide side) const;
    // Where a scene stick that does not float stands on the screen.
    bool FixedCentre(StickSide side, Vector2& centre) const;
    float TouchDeadZone(StickSide side) const;
    Vector2 AimOrigin() const;
    Vector2 PadStick(const Vector2& raw) const;
    Feed KeyboardFeed() const;
    Feed TouchFeed(StickSide side) const;
    void Use(Device device) { lastDevice_ = device; }
    std::uint64_t Tick() { return ++useClock_; }
    static int Index(StickSide side) { return side == StickSide::Left ? 0 : 1; }

    InputSystem& input_;
    std::function<Vector2()> aimOrigin_;
    bool controllersInit_ = false;
    Device lastDevice_ = Device::None;
    std::uint64_t useClock_ = 0;

    // Keyboard: held directions (up, down, left, right) by key position.
    bool keys_[4] = {false, false, false, false};
    std::uint64_t keyUse_ = 0;

    // Mouse.
    Vector2 mouseAt_{0, 0};
    bool mouseAiming_ = false;
    std::uint64_t mouseUse_ = 0;
    Vector2 lastAim_{0, 1};

    // Who holds the UI pointer, and which finger.
    Pointer pointer_ = Pointer::None;
    SDL_FingerID pointerFinger_ = 0;

    std::vector<Pad> pads_;
    Finger fingers_[2];
};

}  // namespace engine

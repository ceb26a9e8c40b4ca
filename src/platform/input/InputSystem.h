#pragma once
// Input for one engine: the active device's sticks, the on-screen buttons
// pressed this frame, the back key, and the switches.
//
// Writers (device backends, the input script) call SetStick / PressButton /
// PressBack at any time; the writes are committed by a FrameBegin hook at
// order kCommitOrder, after every backend (lower orders) has fed the frame.
// From then until the next commit the sticks hold their values and
// GetButtonDown / backPressed report what was pressed for this frame.
//
// Switches: each stick has its own switch, and a scene may govern a stick
// with TouchStick components (then the stick is live only while one of them
// is switched on on an active object, so those components are the stick's
// switch). SetControlsEnabled sets every control's own switch at once: the
// buttons', and each stick's (its components where the scene places them,
// otherwise the stick's switch). Switching all off and one stick back on
// therefore leaves just that stick live. Switching off never forgets the
// device's state: a stick still held reads again when switched back on.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputDevice.h"

namespace engine {

class TouchStick;

class InputSystem final : public Subsystem {
  public:
    static constexpr int kCommitOrder = 1000;

    InputSystem();
    ~InputSystem() override;
    // The running engine's input system (made on first use).
    static InputSystem& Get();

    InputDevice& activeDevice() { return device_; }
    const InputDevice& activeDevice() const { return device_; }

    // Sets the switch of every on-screen control (sticks and buttons).
    void SetControlsEnabled(bool on);
    // The buttons' switch, i.e. the last setting for all controls.
    bool controlsEnabled() const { return controlsEnabled_; }
    // A stick's own switch; stickEnabled also asks its TouchStick components.
    void SetStickEnabled(StickSide side, bool on) { stickSwitch_[Index(side)] = on; }
    bool stickEnabled(StickSide side) const;

    // Feeding, for backends and scripts.
    void SetStick(StickSide side, float x, float y, bool engaged) {
        device_.SetStick(side, x, y, engaged);
    }
    void PressButton(std::string name) { pendingButtons_.push_back(std::move(name)); }
    void PressBack() { pendingBack_ = true; }

    // An on-screen button pressed this frame (false while controls are off).
    bool GetButtonDown(std::string_view name) const;
    // The back key (Escape on desktop) pressed this frame.
    bool backPressed() const { return backPressed_; }

    // Called at the commit with each button pressed this frame while the
    // controls are on (the UI clicks the buttons that answer to it).
    int AddButtonListener(std::function<void(const std::string&)> fn);
    void RemoveButtonListener(int id);

    // TouchStick components register themselves for their whole life.
    void Register(TouchStick* stick);
    void Unregister(TouchStick* stick);
    // The first live TouchStick of a side, or nullptr.
    const TouchStick* GoverningStick(StickSide side) const;

  private:
    static int Index(StickSide side) { return side == StickSide::Left ? 0 : 1; }
    void Commit();
    InputDevice device_;
    bool controlsEnabled_ = true;
    bool stickSwitch_[2] = {true, true};
    std::vector<std::string> pendingButtons_, pressed_;
    bool pendingBack_ = false, backPressed_ = false;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
    int nextListener_ = 1;
    std::vector<TouchStick*> sticks_;
    int hook_ = 0;
};

}  // namespace engine

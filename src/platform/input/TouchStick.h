#pragma once
// An on-screen stick placed in a scene: it governs the input system's
// stick of its side. While a scene has a TouchStick for a side, that stick
// is live only while one of them is switched on on an active object, so
// the game switches one stick off by switching its component off.
//
// On the desktop the touch backend draws it (centred on the transform, or
// under the finger when floating) and feeds the stick; the dead zone and
// engage threshold apply to whatever feeds it.
#include "platform/assets/FieldCodec.h"
#include "platform/core/Behaviour.h"
#include "platform/input/InputDevice.h"

namespace engine {

class TouchStick : public Behaviour {
  public:
    StickSide side = StickSide::Left;
    // Deflections shorter than this (0..1) read as zero.
    float deadZone = 0.1f;
    // The stick is engaged only from this deflection on (0: when touched).
    float engageThreshold = 0;
    // Size of the stick's ring in UI units, for drawing and touch.
    float radius = 100;
    // The stick appears where the finger lands on its half of the screen.
    bool floating = true;

    TouchStick();
    ~TouchStick() override;

    // The governed stick as the game reads it.
    float X() const;
    float Y() const;
    bool engaged() const;
};

}  // namespace engine

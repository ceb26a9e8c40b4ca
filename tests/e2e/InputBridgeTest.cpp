/*
 * Drives the scripted-input bridge against a bare engine, with no scene loaded by the test. Values
 * handed to the bridge stay pending until Engine::Tick commits them to the active device, so each
 * check follows a tick, except the one proving that nothing arrives early.
 */
#include <gtest/gtest.h>

#include "app/InputBridge.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

using namespace engine;

namespace {

TEST(InputBridgeTest, ScriptedActionsReachTheSticksAndButtonsAtTheNextCommit) {
    Engine e;
    InputSystem& input = InputSystem::Get();
    app::InputBridge::Move(0.5f, -1);
    app::InputBridge::Aim(1, 0, true);
    app::InputBridge::Grenade();
    EXPECT_FALSE(input.activeDevice().LeftStick().engaged());  // not before the frame's commit
    e.Tick(1.0 / 60);
    const InputDevice& d = input.activeDevice();
    EXPECT_TRUE(d.LeftStick().engaged());
    EXPECT_FLOAT_EQ(d.LeftStick().X(), 0.5f);
    EXPECT_FLOAT_EQ(d.LeftStick().Y(), -1);
    EXPECT_TRUE(d.RightStick().engaged());
    EXPECT_TRUE(input.GetButtonDown(app::InputBridge::kGrenadeButton));

    // Sticks hold their state until told otherwise, so both are released explicitly; the grenade
    // press gets no release call and must lapse by itself.
    app::InputBridge::Move(0, 0);
    app::InputBridge::Aim(0, 0, false);
    e.Tick(1.0 / 60);
    EXPECT_FALSE(d.LeftStick().engaged());
    EXPECT_FALSE(d.RightStick().engaged());
    EXPECT_FALSE(input.GetButtonDown(app::InputBridge::kGrenadeButton));  // one frame only
}

}  // namespace

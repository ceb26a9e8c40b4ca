#pragma once
// How scripted input reaches the game: through the same sticks, buttons and
// UI clicks that the device backends feed, never by writing game state.

namespace engine {
class GameObject;
}

namespace app {

struct InputBridge {
    // The on-screen button a grenade throw presses (the G key, a pad's
    // shoulder and the script's "grenade" all press it).
    static constexpr const char* kGrenadeButton = "Grenade";

    static void Move(float x, float y);
    static void Aim(float x, float y, bool engaged);
    static void Grenade();
    static void Back();
    static void Click(engine::GameObject& object);
};

}  // namespace app

#pragma once
// How scripted input reaches the game: through the same sticks, buttons and
// UI clicks that the device backends feed, never by writing game state.
#include <functional>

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

    // Told of every click that lands on a button, before it is made (the
    // input recorder); nullptr for none.
    static void SetClickObserver(std::function<void(engine::GameObject&)> observer);
};

}  // namespace app

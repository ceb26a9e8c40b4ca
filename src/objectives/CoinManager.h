#pragma once
// A pooled coin that a dying zombie leaves behind. It spins, blinks from
// 5 s on, shrinks away after its tenth blink and goes back to the level's
// pool; touching it first gives the level 5 coins. Whatever ends the coin
// first (pick-up or shrink) wins: getNow makes every later request a no-op,
// so a coin can neither pay twice nor be returned to the pool twice.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

namespace game {

class CoinManager : public engine::Behaviour {
  public:
    // The renderer that blinks; found on the coin itself when left empty.
    engine::Ref<engine::MeshRenderer> render;
    // Blink toggles since the coin came out of the pool.
    int glintTime = 0;
    // Collected or removed: further requests are ignored.
    bool getNow = false;

    void Awake() override;
    void OnEnable() override;

    // The soldier (or the level-4 car) touched the coin.
    void GetByPlayer();
    // One blink step (repeating delayed call).
    void WillRwmove();
    // Back to the pool (completion of the shrink tween).
    void DestroySelf();

  private:
    // The scale the coin was made with; a pooled copy gets it back when it
    // comes out again, as a shrunk coin would otherwise stay at zero.
    engine::Vector3 templateScale_{1, 1, 1};
};

}  // namespace game

#pragma once
// Network A's main-thread executor: its events arrive on the ad worker, and
// game code that reads game time or touches the scene posts its work here.
#include <functional>

namespace engine::ads::netA {

class MainThread {
  public:
    // Runs `fn` on the main thread in the coming update of the current
    // engine (after the components' Update); posted from inside such a run,
    // in the next frame's. Call from the main thread or from a network-A
    // handler (on the ad worker); posts run in the order they were made.
    static void Post(std::function<void()> fn);
};

}  // namespace engine::ads::netA

/*
 * Forwards posted work to the simulator's executor queue, which an Update hook empties.
 */
#include "platform/services/ads/netA/MainThread.h"

#include "platform/services/ads/AdSimulator.h"

namespace engine::ads::netA {

void MainThread::Post(std::function<void()> fn) {
    AdSimulator::Get().PostToMain(std::move(fn));
}

}  // namespace engine::ads::netA

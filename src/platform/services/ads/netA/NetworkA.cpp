/*
 * Keeps network A's initialised flag and request configuration as a subsystem of the current
 * engine. Initialize queues its result on the simulator, and the flag turns true only when a
 * successful result is delivered, so loads made before then are refused.
 */
#include "platform/services/ads/netA/NetworkA.h"

#include <atomic>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/services/ads/AdSimulator.h"
#include "platform/services/ads/AdTrace.h"

namespace engine::ads::netA {
namespace {

struct NetworkAState final : engine::Subsystem {
    std::atomic<bool> initialized{false};
    std::mutex mutex;
    RequestConfiguration configuration;
};

NetworkAState& State() {
    return Engine::Get().Subsystem<NetworkAState>();
}

}  // namespace

void Initialize(std::function<void(const InitStatus&)> onComplete) {
    TraceAd(Network::A, "initialize");
    AdSimulator& sim = AdSimulator::Get();
    // Read at the time of the call: once initialised, a repeat succeeds at the next frame whatever
    // initOk says, while a second call made before the first result waits the full delay.
    const bool again = State().initialized;
    const AdBehaviour b = sim.Behaviour(Network::A, "");
    const bool ok = again || b.initOk;
    sim.Schedule(Network::A, again ? AdDelay{} : b.delay, [ok, onComplete = std::move(onComplete)] {
        InitStatus status{ok, ok ? "" : "initialisation failed (simulated)"};
        // Set before the callback runs, so a Load made inside it already finds the network
        // initialised.
        if (ok) State().initialized = true;
        TraceAd(Network::A, ok ? "initialized" : "init_failed");
        if (onComplete) onComplete(status);
    });
}

bool IsInitialized() {
    return State().initialized;
}

void SetRequestConfiguration(RequestConfiguration configuration) {
    // An unset childDirected is traced as false, though the stored configuration keeps it unset.
    TraceAd(Network::A, "configure",
            {{"child_directed", configuration.childDirected.value_or(false)},
             {"test_devices", configuration.testDeviceIds.size()}});
    NetworkAState& s = State();
    std::lock_guard lock(s.mutex);
    s.configuration = std::move(configuration);
}

RequestConfiguration GetRequestConfiguration() {
    NetworkAState& s = State();
    std::lock_guard lock(s.mutex);
    return s.configuration;
}

}  // namespace engine::ads::netA

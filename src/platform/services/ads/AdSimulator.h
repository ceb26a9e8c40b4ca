#pragma once
// The engine side of the simulated ad networks: their settings, the queue
// of events they have promised, and the frame hooks that deliver them.
//
// Delivery. At each frame start (a FrameBegin hook) the events that have
// come due are taken from the queue in the order they were scheduled.
// Network A's are handed to the ad worker thread and the frame waits until
// the worker has delivered them all; network B's then run on the main
// thread. Events scheduled while a batch is delivered wait for a later
// frame. As nothing depends on how threads happen to be scheduled, a
// headless run gives the same events at the same frames every time.
//
// Network A's main-thread executor queue runs in an Update hook, after the
// components' Update, in the frame it was filled (or the next one when it
// was filled from inside the queue's own run).
//
// Threads: every member may be called from the main thread, and from the
// ad worker while it delivers a batch. The executor queue (PostToMain) may
// be filled from any thread.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/ads/AdSimSettings.h"
#include "platform/services/ads/AdWorker.h"

namespace engine::ads {

class AdSimulator final : public engine::Subsystem {
  public:
    // Hook orders: after input and UI clicks at frame start; before the
    // tweens in the update.
    static constexpr int kFrameBeginOrder = 500;
    static constexpr int kExecutorOrder = 50;

    AdSimulator();
    // Drops the events still queued and joins the worker.
    ~AdSimulator() override;

    // The simulator of the current engine, made on first use.
    static AdSimulator& Get();

    void Configure(AdSimSettings settings);
    AdBehaviour Behaviour(Network network, std::string_view scope) const;

    // Whether the next load of a scope fills. A counter, not a dice roll:
    // of the first n loads exactly round(n * fill) fill, so runs repeat and
    // the game's random sequence is left alone.
    bool NextFill(Network network, std::string_view scope);

    // Delivers `fn` at the first frame start at least one frame and `delay`
    // from now: on the ad worker for network A, on the main thread for B.
    void Schedule(Network network, AdDelay delay, std::function<void()> fn);

    // Runs `fn` on the main thread in the coming update.
    void PostToMain(std::function<void()> fn);

    // Events not delivered yet (tests and shutdown checks).
    std::size_t pendingCount() const;
    std::thread::id workerThreadId() const { return worker_.id(); }

  private:
    struct Pending {
        Network network;
        int dueFrame;
        double dueTime;
        std::function<void()> fn;
    };
    void DeliverDue();
    void RunExecutorQueue();

    mutable std::mutex mutex_;
    AdSimSettings settings_;
    std::vector<Pending> pending_;  // in the order scheduled
    std::map<std::string, double, std::less<>> fillCounters_;
    std::vector<std::function<void()>> mainQueue_;
    int frameHook_ = 0, executorHook_ = 0;
    AdWorker worker_;
};

}  // namespace engine::ads

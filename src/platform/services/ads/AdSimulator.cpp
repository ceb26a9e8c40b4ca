#include "platform/services/ads/AdSimulator.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace engine::ads {
namespace {

// The run's clock is a sum of frame times; a wait of exactly 0.5 s must not
// slip a frame because of rounding.
constexpr double kClockSlack = 1e-7;

std::string CounterKey(Network network, std::string_view scope) {
    return (network == Network::A ? "a." : "b.") + std::string(scope);
}

}  // namespace

AdSimulator::AdSimulator() {
    Engine& e = Engine::Get();
    frameHook_ = e.AddHook(HookPhase::FrameBegin, kFrameBeginOrder, [this] { DeliverDue(); });
    executorHook_ = e.AddHook(HookPhase::Update, kExecutorOrder, [this] { RunExecutorQueue(); });
}

AdSimulator::~AdSimulator() {
    if (Engine::HasInstance()) {
        Engine::Get().RemoveHook(frameHook_);
        Engine::Get().RemoveHook(executorHook_);
    }
}

AdSimulator& AdSimulator::Get() {
    return Engine::Get().Subsystem<AdSimulator>();
}

void AdSimulator::Configure(AdSimSettings settings) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
    fillCounters_.clear();
}

AdBehaviour AdSimulator::Behaviour(Network network, std::string_view scope) const {
    std::lock_guard lock(mutex_);
    return settings_.Resolve(network, scope);
}

bool AdSimulator::NextFill(Network network, std::string_view scope) {
    std::lock_guard lock(mutex_);
    const double fill = settings_.Resolve(network, scope).fill;
    auto [it, fresh] = fillCounters_.try_emplace(CounterKey(network, scope), 0.5);
    // Error diffusion: starting at one half rounds the filled share to the
    // nearest whole load instead of always failing the first ones.
    it->second += fill;
    if (it->second + 1e-9 < 1) return false;
    it->second -= 1;
    return true;
}

void AdSimulator::Schedule(Network network, AdDelay delay, std::function<void()> fn) {
    Pending p{network, Time::frameCount() + std::max(1, delay.frames),
              Time::unscaledTimeAsDouble() + delay.seconds, std::move(fn)};
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(p));
}

void AdSimulator::PostToMain(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    mainQueue_.push_back(std::move(fn));
}

std::size_t AdSimulator::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void AdSimulator::DeliverDue() {
    const int frame = Time::frameCount();
    const double now = Time::unscaledTimeAsDouble() + kClockSlack;
    std::vector<std::function<void()>> onWorker, onMain;
    {
        std::lock_guard lock(mutex_);
        std::vector<Pending> later;
        for (auto& p : pending_) {
            if (p.dueFrame <= frame && p.dueTime <= now)
                (p.network == Network::A ? onWorker : onMain).push_back(std::move(p.fn));
            else
                later.push_back(std::move(p));
        }
        pending_.swap(later);
    }
    // Handlers may schedule more events or post to the executor; the lock
    // is free while they run.
    worker_.Run(std::move(onWorker));
    for (auto& fn : onMain) fn();
}

void AdSimulator::RunExecutorQueue() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard lock(mutex_);
        run.swap(mainQueue_);
    }
    for (auto& fn : run) fn();
}

}  // namespace engine::ads

#include "platform/services/ads/AdWorker.h"

#include <cassert>

namespace engine::ads {

AdWorker::AdWorker() : thread_([this] { Loop(); }) {}

AdWorker::~AdWorker() {
    assert(std::this_thread::get_id() != thread_.get_id());
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void AdWorker::Run(std::vector<std::function<void()>> jobs) {
    if (jobs.empty()) return;
    assert(std::this_thread::get_id() != thread_.get_id() && "a job cannot wait for its own batch");
    std::unique_lock lock(mutex_);
    assert(!busy_);
    jobs_ = std::move(jobs);
    busy_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return !busy_; });
}

void AdWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        cv_.wait(lock, [this] { return busy_ || stop_; });
        if (!busy_) return;  // stopping with nothing handed over
        auto jobs = std::move(jobs_);
        jobs_.clear();
        // The main thread is parked in Run until busy_ drops, so the jobs
        // can touch engine state without racing it. The lock is not held
        // while they run, so nothing they call can deadlock against it.
        lock.unlock();
        for (auto& job : jobs) job();
        jobs.clear();
        lock.lock();
        busy_ = false;
        cv_.notify_all();
    }
}

}  // namespace engine::ads

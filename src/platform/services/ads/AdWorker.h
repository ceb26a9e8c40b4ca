#pragma once
// The thread network A reports its events on. Real SDKs call back on
// threads of their own; the game must cope with that, so the simulator does
// the same. To keep headless runs reproducible the worker never runs on its
// own schedule: the frame hands it a batch and waits until the batch is
// done, so the main thread and the worker never run at once.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::ads {

class AdWorker {
  public:
    // Starts the thread.
    AdWorker();
    // Stops and joins the thread. Must not be called from the worker.
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    // Runs `jobs` in order on the worker and returns when the last one has
    // returned. Everything the main thread wrote before the call is visible
    // to the jobs, and everything they wrote is visible after it. Call from
    // one thread only (the main thread), never from a job.
    void Run(std::vector<std::function<void()>> jobs);

    std::thread::id id() const { return thread_.get_id(); }

  private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: starts once the members above exist
};

}  // namespace engine::ads

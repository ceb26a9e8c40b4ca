#pragma once
// A list of handlers an ad object calls when something happens to it (the
// ad loaded, closed, earned a reward). Handlers run in the order they were
// subscribed, on the thread the network delivers on (network A: the ad
// worker). A handler may subscribe, unsubscribe (itself too) or release the
// ad object while it runs: handlers removed during a call are skipped,
// handlers added during it wait for the next one.
//
// Threads: subscribing, unsubscribing and raising never overlap, because
// the ad worker runs only while the main thread waits for it; nothing here
// is locked.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ads {

template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Unsubscribe (never 0).
    int Subscribe(Handler handler) {
        const int id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    // Unknown ids (0, or already removed) are ignored.
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    bool empty() const { return handlers_.empty(); }

    // Called by the network that owns the object.
    void Raise(Args... args) {
        const auto snapshot = handlers_;
        for (const auto& [id, handler] : snapshot) {
            const bool stillThere = std::any_of(handlers_.begin(), handlers_.end(),
                                                [id = id](const auto& h) { return h.first == id; });
            if (stillThere) handler(args...);
        }
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

}  // namespace engine::ads

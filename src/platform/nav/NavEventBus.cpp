#include "platform/nav/NavEventBus.h"

#include <algorithm>

#include "platform/core/Room.h"
#include "platform/nav/NavWorld.h"

namespace engine {

NavEventBus& NavEventBus::Get() {
    return NavWorld::Get().events();
}

void NavEventBus::Subscribe(NavEventHandler& handler) {
    if (IsSubscribed(handler)) return;
    handlers_.push_back(&handler);
}

void NavEventBus::Unsubscribe(NavEventHandler& handler) {
    auto it = std::find(handlers_.begin(), handlers_.end(), &handler);
    if (it == handlers_.end()) return;
    // Erasing while a delivery walks the list would skip the next handler.
    if (delivering_ > 0)
        *it = nullptr;
    else
        handlers_.erase(it);
}

bool NavEventBus::IsSubscribed(const NavEventHandler& handler) const {
    return std::find(handlers_.begin(), handlers_.end(), &handler) != handlers_.end();
}

std::size_t NavEventBus::HandlerCount() const {
    return static_cast<std::size_t>(
        std::count_if(handlers_.begin(), handlers_.end(), [](auto* h) { return h != nullptr; }));
}

void NavEventBus::Post(const NavEvent& event) {
    queue_.push_back(event);
}

void NavEventBus::ExpectUnits(std::size_t units) {
    KeepRoom(queue_, 2 * units);
}

void NavEventBus::Deliver() {
    if (delivering_ > 0) return;  // the running delivery picks up what is posted meanwhile
    ++delivering_;
    while (next_ < queue_.size()) {
        // A copy: a handler's Post may grow the queue under a reference.
        NavEvent event = queue_[next_++];
        for (std::size_t i = 0; i < handlers_.size(); ++i)
            if (NavEventHandler* h = handlers_[i]) h->OnNavEvent(event);
    }
    queue_.clear();
    next_ = 0;
    --delivering_;
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), nullptr), handlers_.end());
}

}  // namespace engine

#pragma once
// The message bus on which navigation publishes unit events (NavWorld owns
// the engine's bus: NavEventBus::Get()).
//
// Events of a steering step are gathered during the step and delivered
// after it, in the order they happened, each to every handler subscribed at
// the time it is delivered. A unit has at most one arrival (waypoint or
// destination reached) per step. Handlers are not owned: a handler must
// unsubscribe before it is destroyed.
//
// Main thread only.
#include <cstddef>
#include <vector>

#include "platform/nav/NavEvent.h"
#include "platform/nav/NavEventHandler.h"

namespace engine {

class NavEventBus {
  public:
    // The running engine's bus (made with the navigation world on first use).
    static NavEventBus& Get();

    // Subscribing a subscribed handler does nothing; unsubscribing one that is
    // not subscribed does nothing. Both are safe during delivery: a handler
    // removed during delivery gets no further events, one added during
    // delivery gets the events that follow.
    void Subscribe(NavEventHandler& handler);
    void Unsubscribe(NavEventHandler& handler);
    bool IsSubscribed(const NavEventHandler& handler) const;
    std::size_t HandlerCount() const;

    // Queues an event for the next Deliver().
    void Post(const NavEvent& event);
    // Room for a step in which each of `units` units posts what one may (a
    // last waypoint and the destination together), so that a crowd all
    // arriving at once does not grow the queue mid-fight.
    void ExpectUnits(std::size_t units);
    // Delivers every queued event (also those posted by handlers meanwhile).
    void Deliver();
    std::size_t Pending() const { return queue_.size() - next_; }

  private:
    std::vector<NavEventHandler*> handlers_;  // nullptr: removed during delivery
    std::vector<NavEvent> queue_;             // reused, so warm steps do not allocate
    std::size_t next_ = 0;
    int delivering_ = 0;
};

}  // namespace engine

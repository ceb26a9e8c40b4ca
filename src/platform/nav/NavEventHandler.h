#pragma once
// The role of an object that receives unit navigation events from the bus
// (see NavEventBus). Usually a component that subscribes in OnEnable and
// unsubscribes in OnDisable.
#include "platform/nav/NavEvent.h"

namespace engine {

class NavEventHandler {
  public:
    // Called on the main thread after the steering step, for every event of
    // every unit, in subscription order. The handler may order units (also the
    // event's own unit) and subscribe or unsubscribe handlers, itself included:
    // new orders take effect at the next steering step, so nothing recurses.
    virtual void OnNavEvent(NavEvent& event) = 0;

    virtual ~NavEventHandler() = default;
};

}  // namespace engine

#pragma once
// One navigation event of one unit, as the bus hands it to its handlers.
#include <cstdint>

#include "platform/math/Math.h"

namespace engine {

class GameObject;

enum class NavEventKind : std::uint8_t {
    WaypointReached,     // an appended order point was reached; the unit goes on to the next
    DestinationReached,  // the last point of the order was reached; the unit is idle
    Stuck,               // no progress for NavUnit::stuckTime seconds; the unit plans again
    NoRoute,             // nothing walkable connects the unit to its goal; the unit stands
};

const char* ToString(NavEventKind kind);

struct NavEvent {
    // The unit's scene object. Valid for the duration of the delivery; keep a
    // Ref<GameObject> to hold on to it longer.
    GameObject* gameObject = nullptr;
    NavEventKind kind = NavEventKind::DestinationReached;
    // The order point the event is about (the reached point, or the goal
    // that has no route), in world units.
    Vector3 point{0.0f};
    // Set by a handler that took care of the event; later handlers see it
    // and may leave the event alone. The bus itself never reads it.
    bool handled = false;
};

}  // namespace engine

/*
 * Gives each navigation event kind a fixed text name.
 */
#include "platform/nav/NavEvent.h"

namespace engine {

const char* ToString(NavEventKind kind) {
    switch (kind) {
        case NavEventKind::WaypointReached:
            return "waypoint_reached";
        case NavEventKind::DestinationReached:
            return "destination_reached";
        case NavEventKind::Stuck:
            return "stuck";
        case NavEventKind::NoRoute:
            return "no_route";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "unknown";
}

}  // namespace engine

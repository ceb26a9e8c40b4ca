/*
 * Gives each ad error code the fixed text that the trace events carry.
 */
#include "platform/services/ads/netA/AdTypes.h"

namespace engine::ads::netA {

std::string_view ToString(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Internal:
            return "internal";
        case AdErrorCode::InvalidRequest:
            return "invalid_request";
        case AdErrorCode::NoFill:
            return "no_fill";
        case AdErrorCode::NotInitialized:
            return "not_initialized";
        case AdErrorCode::NotReady:
            return "not_ready";
    }
    // Reached only by a value outside the enumerators, as every case above returns.
    return "internal";
}

}  // namespace engine::ads::netA

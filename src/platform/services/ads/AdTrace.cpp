/*
 * Builds one trace event from the network letter, the call name and then the caller's own fields,
 * and returns before building anything when tracing is off.
 */
#include "platform/services/ads/AdTrace.h"

namespace engine::ads {

void TraceAd(Network network, std::string_view call, const Trace::Fields& fields) {
    Trace& trace = Trace::Get();
    if (!trace.enabled()) return;
    Trace::Fields f{{"network", network == Network::A ? "A" : "B"}, {"call", call}};
    f.insert(f.end(), fields.begin(), fields.end());
    trace.Emit("ad", f);
}

}  // namespace engine::ads

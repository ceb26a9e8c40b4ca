// Autopilot plans: any JSON is read into a plan or refused, never a crash.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "app/AutopilotPlan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    (void)app::AutopilotPlan::Parse(doc, "fuzz.json");
    return 0;
}

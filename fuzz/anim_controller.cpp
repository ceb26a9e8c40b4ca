// Animation controllers and clips from any bytes: built or refused with an
// error, never a crash. A document with curves goes to the clip reader and
// any other to the controller reader, so one corpus feeds both.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    if (doc.is_object() && doc.contains("curves"))
        (void)engine::AnimationClip::FromJson(doc, "fuzz");
    else
        (void)engine::AnimatorController::FromJson(doc, "fuzz");
    return 0;
}

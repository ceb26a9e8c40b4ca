// Scene and prefab files: any bytes either build detached objects or give an
// error, never a crash, a leak or undefined behaviour. Prefabs a file names
// are looked up in the real content, so instances and overrides are reached.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/assets/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

engine::Engine& TheEngine() {
    static engine::Engine* e = [] {
        engine::Log::SetQuiet(true);
        engine::EngineConfig config;
        config.contentRoots = {HOLDOUT_CONTENT_DIR, HOLDOUT_GENERATED_DIR};
        return new engine::Engine(std::move(config));
    }();
    return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& e = TheEngine();
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    auto built = engine::SceneLoader::BuildJson(e, doc, "fuzz.json");
    (void)built;
    return 0;
}

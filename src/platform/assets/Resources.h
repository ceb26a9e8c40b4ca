#pragma once
// Shared assets loaded by path and cached for the engine's life: clips,
// textures, animation controllers, anything a module registers a loader for.
// A path is tried as given from each content root, then with the loader's
// extensions, then under resources/ ("BackGroundAudio/Level3" finds
// resources/BackGroundAudio/Level3.wav).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/assets/ContentRoots.h"
#include "platform/core/Result.h"

namespace engine {

class Resources {
public:
    using RawLoad = std::function<Result<std::shared_ptr<void>>(const std::filesystem::path& file)>;
    struct Loader {
        std::vector<std::string> extensions;
        // A missing file gives an empty asset and no error (e.g. audio clips:
        // a missing sound is silence, not a fault).
        bool missingIsEmpty = false;
        RawLoad load;
    };

    template <class T>
    static bool RegisterLoader(std::vector<std::string> extensions, bool missingIsEmpty,
                               std::function<Result<std::shared_ptr<T>>(const std::filesystem::path&)> load) {
        Loader l{std::move(extensions), missingIsEmpty,
                 [load = std::move(load)](const std::filesystem::path& f) -> Result<std::shared_ptr<void>> {
                     auto r = load(f);
                     if (!r) return MakeError(r.error());
                     return std::shared_ptr<void>(*r);
                 }};
        Loaders()[typeid(T)] = std::move(l);
        return true;
    }

    explicit Resources(const ContentRoots& roots) : roots_(roots) {}
    ~Resources() { Clear(); }
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    template <class T>
    Result<std::shared_ptr<T>> Load(std::string_view path) {
        auto r = LoadRaw(typeid(T), path);
        if (!r) return MakeError(r.error());
        return std::static_pointer_cast<T>(*r);
    }

    // The path an asset was loaded from ("" if unknown).
    static std::string PathOf(const void* asset);
    void Clear();

private:
    Result<std::shared_ptr<void>> LoadRaw(std::type_index type, std::string_view path);
    static std::map<std::type_index, Loader>& Loaders();
    const ContentRoots& roots_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, std::less<>> cache_;
};

}  // namespace engine

/*
 * Loads assets through the loader registered for their type and caches them by type and path, so a
 * repeated request returns the same object. A side table shared by the whole process maps asset
 * addresses back to paths for PathOf, and Clear removes its entries along with the cache.
 */
#include "platform/assets/Resources.h"

#include <mutex>
#include <unordered_map>

#include "platform/core/Log.h"

namespace engine {
namespace {
std::unordered_map<const void*, std::string>& Paths() {
    static std::unordered_map<const void*, std::string> paths;
    return paths;
}
}  // namespace

std::map<std::type_index, Resources::Loader>& Resources::Loaders() {
    static std::map<std::type_index, Loader> loaders;
    return loaders;
}

Result<std::shared_ptr<void>> Resources::LoadRaw(std::type_index type, std::string_view path) {
    auto key = std::make_pair(type, std::string(path));
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto l = Loaders().find(type);
    if (l == Loaders().end()) return MakeError("no loader for the asset '" + std::string(path) + "'");
    static const std::string prefixes[] = {"", "resources"};
    auto file = roots_.Find(path, l->second.extensions, prefixes);
    if (!file) {
        // A malformed path is reported even for types that tolerate missing files.
        if (auto form = ContentRoots::CheckRelative(path); !form) return MakeError(form.error());
        if (l->second.missingIsEmpty) {
            // The empty result is cached as well, so the roots are not searched again on the next
            // request.
            cache_[key] = nullptr;
            return std::shared_ptr<void>();
        }
        return MakeError(file.error());
    }
    auto asset = l->second.load(*file);
    if (!asset) return MakeError(std::string(path) + ": " + asset.error());
    Paths()[asset->get()] = std::string(path);
    cache_[key] = *asset;
    return *asset;
}

std::string Resources::PathOf(const void* asset) {
    auto it = Paths().find(asset);
    return it == Paths().end() ? std::string() : it->second;
}

void Resources::Clear() {
    for (auto& [k, v] : cache_) Paths().erase(v.get());
    cache_.clear();
}

}  // namespace engine

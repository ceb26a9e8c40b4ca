/*
 * Keeps the list behind lookups of pools by name: registration appends a pool and the search runs
 * from the back, so the newest live one wins.
 */
#include "platform/pool/PoolManager.h"

#include <algorithm>

#include "platform/pool/SpawnPool.h"

namespace engine {

SpawnPool* PoolManager::Find(std::string_view name) {
    if (!Engine::HasInstance()) return nullptr;
    const PoolManager* m = Engine::Get().FindSubsystem<PoolManager>();
    if (!m) return nullptr;
    for (auto it = m->pools_.rbegin(); it != m->pools_.rend(); ++it)
        if (it->first == name && it->second) return it->second.get();
    return nullptr;
}

void PoolManager::Register(SpawnPool& pool, std::string name) {
    // Registering a pool again moves it to the back under the new name instead of listing it
    // twice.
    Unregister(pool);
    // Pools of unloaded scenes leave no trace behind.
    std::erase_if(pools_, [](const auto& p) { return !p.second; });
    pools_.emplace_back(std::move(name), Ref<SpawnPool>(pool));
}

void PoolManager::Unregister(const SpawnPool& pool) {
    std::erase_if(pools_, [&](const auto& p) { return p.second.get() == &pool; });
}

}  // namespace engine

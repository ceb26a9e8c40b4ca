#pragma once
// Finds pools by name. A SpawnPool registers itself when it wakes (its
// object's first activation) and leaves when it is destroyed; with two
// pools of one name, the one that woke last is found.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace engine {

class SpawnPool;

class PoolManager final : public Subsystem {
  public:
    // The live pool named `name` in the current engine, or nullptr.
    static SpawnPool* Find(std::string_view name);

    void Register(SpawnPool& pool, std::string name);
    void Unregister(const SpawnPool& pool);

  private:
    std::vector<std::pair<std::string, Ref<SpawnPool>>> pools_;
};

}  // namespace engine

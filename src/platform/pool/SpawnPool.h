#pragma once
// A named pool of copies of templates (bullets, effects, coins, zombies),
// handed out and taken back instead of made and destroyed.
//
// - Spawn takes the copy of that template that was despawned longest ago,
//   or makes a new one when none is free (the pool grows; a pool whose
//   prewarm counts cover the peak never does). It hands the copy out at the
//   given pose (world position and rotation, under `parent` or as a root
//   object of the pool's scene), at the template's local scale, with its
//   renderers switched on and off as on the template, and then activates it,
//   so its enable hooks run with everything in place.
// - Despawn deactivates a copy (its disable hooks run) and puts it under the
//   pool's transform, or under the parent given.
// - Prewarm copies are made when the pool wakes, inactive: they wake at
//   their first spawn, not before.
//
// The pool's transform holds the despawned copies and one inactive staging
// object in which copies are made. Copies destroyed by others are dropped
// from the pool. Spawning and despawning a warm pool allocate nothing.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/pool/PoolPrefab.h"

namespace engine {

class Renderer;

class SpawnPool : public Behaviour {
  public:
    std::string poolName;
    std::vector<PoolPrefab> prefabs;  // templates a scene lists, with their prewarm counts

    void Awake() override;
    void OnDestroy() override;

    // The live pool of that name (PoolManager::Find).
    static SpawnPool* Find(std::string_view name);

    // A copy of `prefab`, active; nullptr only when copying failed. A
    // template the pool does not list yet is added (with no prewarm).
    GameObject* Spawn(GameObject& prefab, const Vector3& position, const Quaternion& rotation,
                      Transform* parent = nullptr);
    // At the template's own local position and rotation.
    GameObject* Spawn(GameObject& prefab);
    Transform* Spawn(Transform& prefab, const Vector3& position, const Quaternion& rotation,
                     Transform* parent = nullptr);
    Transform* Spawn(Transform& prefab);

    // Takes a copy back. False (with a warning, once per pool) for an object
    // that is not a copy of this pool or is already despawned.
    bool Despawn(GameObject& copy);
    bool Despawn(GameObject& copy, Transform& parent);
    bool Despawn(Transform& copy) { return Despawn(copy.gameObject()); }
    bool Despawn(Transform& copy, Transform& parent) { return Despawn(copy.gameObject(), parent); }
    // Despawns every copy handed out.
    void DespawnAll();

    bool IsSpawned(const GameObject& object) const;
    bool IsSpawned(const Transform& object) const { return IsSpawned(object.gameObject()); }

    // Live copies of `prefab` (handed out, free, both); 0 for an unknown template.
    int SpawnedCount(const GameObject& prefab) const;
    int DespawnedCount(const GameObject& prefab) const;
    int CopyCount(const GameObject& prefab) const {
        return SpawnedCount(prefab) + DespawnedCount(prefab);
    }
    // Over every template.
    int spawnedCount() const;
    int copyCount() const;
    // Copies made since the pool woke (prewarm included): grows only when
    // a spawn finds no free copy.
    int madeCount() const { return made_; }

  private:
    // Free copies of one template, oldest despawned first. A ring, so that
    // a warm pool cycles through it without allocating.
    class FreeQueue {
      public:
        void Push(std::uint32_t item);
        bool Pop(std::uint32_t& item);
        int size() const { return count_; }

      private:
        std::vector<std::uint32_t> ring_;
        int head_ = 0;
        int count_ = 0;
    };
    struct Entry {
        Ref<GameObject> prefab;
        std::vector<Ref<Renderer>> renderers;  // the template's, in hierarchy order
        FreeQueue free;
    };
    struct Item {
        Ref<GameObject> object;
        std::vector<Ref<Renderer>> renderers;  // the copy's, matching the template's
        std::uint32_t entry = 0;
        bool spawned = false;
    };

    void Prewarm();
    std::uint32_t EntryFor(GameObject& prefab);
    const Entry* FindEntry(const GameObject& prefab) const;
    bool MakeCopy(std::uint32_t entry, std::uint32_t& item);
    Transform& Staging();
    Item* ItemOf(const GameObject& object);
    const Item* ItemOf(const GameObject& object) const;
    void HandOut(Item& item, const Entry& entry, const Vector3& position,
                 const Quaternion& rotation, Transform* parent);
    bool TakeBack(GameObject& copy, Transform& parent);
    void WarnOnce(std::string_view what, const GameObject& object);

    std::vector<Entry> entries_;
    std::vector<Item> items_;
    std::unordered_map<std::uint32_t, std::uint32_t> itemByObject_;  // instance id -> items_ index
    Ref<GameObject> staging_;
    int made_ = 0;
    bool prewarmed_ = false;
    bool warned_ = false;
};

}  // namespace engine

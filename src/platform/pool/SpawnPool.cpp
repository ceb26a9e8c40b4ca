/*
 * Hands out copies of templates and takes them back for reuse. Each template has an entry with a
 * queue of free item indices, and each copy has an item that names its entry. Both vectors only
 * grow, so an index stays good for the life of the pool, while a pointer or reference into them
 * may not survive a hook that spawns. Spawn pops an index or makes a copy, then poses and
 * activates it; TakeBack deactivates the copy, reparents it and queues its index again.
 */
#include "platform/pool/SpawnPool.h"

#include <algorithm>
#include <utility>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/pool/PoolManager.h"
#include "platform/render/Renderer.h"

namespace engine {

// ----- free queue -----

void SpawnPool::FreeQueue::Push(std::uint32_t item) {
    const int capacity = static_cast<int>(ring_.size());
    // A new queue has capacity 0 and so counts as full: the first Push makes a ring of 8, and the
    // modulo below never sees a size of 0.
    if (count_ == capacity) {
        // Full: lay the ring out from its head again, with room to spare.
        std::vector<std::uint32_t> grown(static_cast<std::size_t>(capacity > 0 ? capacity * 2 : 8));
        // With capacity 8 and head_ 3, slots 3 to 7 move to 0 to 4 and slots 0 to 2 move to 5 to
        // 7, so the oldest item stays first.
        for (int i = 0; i < count_; ++i)
            grown[static_cast<std::size_t>(i)] =
                ring_[static_cast<std::size_t>((head_ + i) % capacity)];
        ring_ = std::move(grown);
        head_ = 0;
    }
    // The tail wraps round: with 8 slots, head_ 6 and count_ 3, the item lands in slot 9 % 8 = 1.
    ring_[static_cast<std::size_t>((head_ + count_) % static_cast<int>(ring_.size()))] = item;
    ++count_;
}

bool SpawnPool::FreeQueue::Pop(std::uint32_t& item) {
    // Also keeps a queue that was never pushed to away from the modulo below, where its ring size
    // would be 0.
    if (count_ == 0) return false;
    item = ring_[static_cast<std::size_t>(head_)];
    head_ = (head_ + 1) % static_cast<int>(ring_.size());
    --count_;
    return true;
}

// ----- life -----

void SpawnPool::Awake() {
    Engine::Get().Subsystem<PoolManager>().Register(*this, poolName);
    Prewarm();
}

void SpawnPool::OnDestroy() {
    if (auto* m = Engine::Get().FindSubsystem<PoolManager>()) m->Unregister(*this);
}

SpawnPool* SpawnPool::Find(std::string_view name) {
    return PoolManager::Find(name);
}

void SpawnPool::Prewarm() {
    // Both Awake and Spawn come here, so a pool used before it wakes still has its copies ready.
    // The flag is set before the loop, so a call made during it returns at once.
    if (prewarmed_) return;
    prewarmed_ = true;
    for (const PoolPrefab& p : prefabs) {
        if (!p.prefab) {
            Log::Error("SpawnPool '", poolName, "' on '", gameObject().path(),
                       "': a template is missing");
            continue;
        }
        // A template listed twice shares one entry and its counts add up: prewarm 5 and 3 give 8
        // free copies.
        const std::uint32_t entry = EntryFor(*p.prefab);
        for (int i = 0; i < p.prewarm; ++i) {
            std::uint32_t item;
            // A failed copy ends the prewarm of this template only; the next ones still get
            // theirs.
            if (!MakeCopy(entry, item)) break;
            entries_[entry].free.Push(item);
        }
    }
}

// ----- templates and copies -----

const SpawnPool::Entry* SpawnPool::FindEntry(const GameObject& prefab) const {
    for (const Entry& e : entries_)
        if (e.prefab.id() == prefab.handleId()) return &e;
    return nullptr;
}

std::uint32_t SpawnPool::EntryFor(GameObject& prefab) {
    if (const Entry* e = FindEntry(prefab)) return static_cast<std::uint32_t>(e - entries_.data());
    Entry& e = entries_.emplace_back();
    e.prefab = Ref<GameObject>(prefab);
    std::vector<Renderer*> found;
    // MakeCopy gathers the copy's renderers with the same call, so that index i means the same
    // renderer in both lists.
    prefab.GetComponentsInChildren(found, true);
    e.renderers.assign(found.begin(), found.end());
    return static_cast<std::uint32_t>(entries_.size() - 1);
}

// A child of the pool that is never active: copies made inside it do not
// wake until they are handed out.
Transform& SpawnPool::Staging() {
    // Made on first use, and again if something has destroyed the earlier one.
    if (!staging_) {
        GameObject* s = Engine::Get().CreateGameObject("SpawnPool staging", &transform());
        s->SetActive(false);
        staging_ = Ref<GameObject>(s);
    }
    return staging_->transform();
}

bool SpawnPool::MakeCopy(std::uint32_t entry, std::uint32_t& item) {
    GameObject* prefab = entries_[entry].prefab.get();
    if (!prefab) return false;
    GameObject* copy = Instantiate(*prefab, &Staging());
    if (!copy) return false;
    // Switched off while still under the inactive staging object. If it moved to the pool first,
    // it would become active there and its hooks would run before any spawn.
    copy->SetActive(false);
    copy->transform().SetParent(&transform(), false);
    ++made_;

    item = static_cast<std::uint32_t>(items_.size());
    Item& it = items_.emplace_back();
    it.object = Ref<GameObject>(copy);
    it.entry = entry;
    std::vector<Renderer*> found;
    copy->GetComponentsInChildren(found, true);
    it.renderers.assign(found.begin(), found.end());
    // A mismatch is only reported; HandOut then goes no further than the shorter list.
    if (it.renderers.size() != entries_[entry].renderers.size())
        WarnOnce("a copy's renderers do not match its template's", *copy);
    // Assigned rather than inserted, so an id left behind by a dead copy now leads to this one.
    itemByObject_[copy->instanceId()] = item;
    return true;
}

SpawnPool::Item* SpawnPool::ItemOf(const GameObject& object) {
    return const_cast<Item*>(std::as_const(*this).ItemOf(object));
}

const SpawnPool::Item* SpawnPool::ItemOf(const GameObject& object) const {
    // Nothing is erased from this map, so a hit may belong to a copy that is gone.
    auto it = itemByObject_.find(object.instanceId());
    if (it == itemByObject_.end()) return nullptr;
    const Item& item = items_[it->second];
    // The id may have been reused by another object after a copy died.
    return item.object.get() == &object ? &item : nullptr;
}

// ----- spawning -----

GameObject* SpawnPool::Spawn(GameObject& prefab, const Vector3& position,
                             const Quaternion& rotation, Transform* parent) {
    Prewarm();
    const std::uint32_t entry = EntryFor(prefab);
    std::uint32_t index = 0;
    bool found = false;
    // Takes the oldest live copy: if the queue holds 4, 7, 2 and copy 4 was destroyed, 4 is
    // dropped, 7 goes out and 2 stays queued.
    while (entries_[entry].free.Pop(index)) {
        // Copies someone destroyed are simply dropped.
        if (items_[index].object) {
            found = true;
            break;
        }
    }
    if (!found && !MakeCopy(entry, index)) {
        Log::Error("SpawnPool '", poolName, "': could not copy '", prefab.name, "'");
        return nullptr;
    }
    // Taken first: the copy's enable hooks may spawn from this pool too,
    // which can move the items.
    GameObject* copy = items_[index].object.get();
    HandOut(items_[index], entries_[entry], position, rotation, parent);
    return copy;
}

GameObject* SpawnPool::Spawn(GameObject& prefab) {
    const Transform& t = prefab.transform();
    // The copy goes out without a parent, so the template's local pose becomes its world pose.
    return Spawn(prefab, t.localPosition(), t.localRotation());
}

Transform* SpawnPool::Spawn(Transform& prefab, const Vector3& position, const Quaternion& rotation,
                            Transform* parent) {
    GameObject* o = Spawn(prefab.gameObject(), position, rotation, parent);
    return o ? &o->transform() : nullptr;
}

Transform* SpawnPool::Spawn(Transform& prefab) {
    GameObject* o = Spawn(prefab.gameObject());
    return o ? &o->transform() : nullptr;
}

// Activation comes last, and nothing of `item` or `entry` is touched after
// it: enable hooks may spawn more and move both.
void SpawnPool::HandOut(Item& item, const Entry& entry, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    GameObject& o = *item.object;
    // Set before activation, so that an enable hook which despawns the copy straight away is not
    // refused by TakeBack.
    item.spawned = true;
    Transform& t = o.transform();
    // The parent comes first: the pose below is in world space and the scale is local to the new
    // parent, so a later change of parent could upset them.
    t.SetParent(parent, false);
    t.SetPositionAndRotation(position, rotation);
    // Whatever the last user did to it (shrunk it, hid it), it goes out as
    // the template is.
    const GameObject* prefab = entry.prefab.get();
    if (prefab) t.SetLocalScale(prefab->transform().localScale());
    const std::size_t n = std::min(item.renderers.size(), entry.renderers.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Either renderer may have been destroyed since the lists were gathered; such a pair is
        // skipped.
        Renderer* mine = item.renderers[i].get();
        const Renderer* theirs = entry.renderers[i].get();
        if (mine && theirs) mine->SetEnabled(theirs->enabled());
    }
    o.SetActive(true);
}

// ----- despawning -----

bool SpawnPool::Despawn(GameObject& copy) {
    return TakeBack(copy, transform());
}

bool SpawnPool::Despawn(GameObject& copy, Transform& parent) {
    return TakeBack(copy, parent);
}

bool SpawnPool::TakeBack(GameObject& copy, Transform& parent) {
    Item* item = ItemOf(copy);
    if (!item) {
        WarnOnce("despawn of an object that is not its copy", copy);
        return false;
    }
    if (!item->spawned) {
        WarnOnce("despawn of a copy that is already despawned", copy);
        return false;
    }
    // Cleared before the disable hooks run, so a hook that despawns the same copy again is turned
    // away above and its index is not queued twice.
    item->spawned = false;
    // The index is taken now because a disable hook may spawn, grow items_ and leave `item`
    // dangling.
    const auto index = static_cast<std::uint32_t>(item - items_.data());
    const std::uint32_t entry = item->entry;
    Ref<GameObject> alive(copy);
    copy.SetActive(false);
    // A disable hook may have destroyed it or despawned it already.
    if (!alive) return true;
    if (items_[index].spawned) return true;
    copy.transform().SetParent(&parent, true);
    // Queued only after the hooks have run, so a spawn made inside one cannot be given this copy
    // while it is being switched off.
    entries_[entry].free.Push(index);
    return true;
}

void SpawnPool::DespawnAll() {
    // Goes by index and reads the size on each pass, since disable hooks may spawn and so grow
    // items_ during the loop.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].spawned && items_[i].object) TakeBack(*items_[i].object, transform());
}

void SpawnPool::WarnOnce(std::string_view what, const GameObject& object) {
    // One flag serves every kind of warning: after the first, the others stay silent too.
    if (warned_) return;
    warned_ = true;
    Log::Warn("SpawnPool '", poolName, "': ", what, " ('", object.name, "')");
}

// ----- counts -----

bool SpawnPool::IsSpawned(const GameObject& object) const {
    const Item* item = ItemOf(object);
    return item && item->spawned;
}

int SpawnPool::SpawnedCount(const GameObject& prefab) const {
    const Entry* e = FindEntry(prefab);
    if (!e) return 0;
    const auto entry = static_cast<std::uint32_t>(e - entries_.data());
    int n = 0;
    // The item of a destroyed copy stays in the list with its flag, so the object is checked too:
    // 3 items marked spawned, one of them destroyed, count as 2.
    for (const Item& it : items_) n += it.entry == entry && it.spawned && it.object ? 1 : 0;
    return n;
}

int SpawnPool::DespawnedCount(const GameObject& prefab) const {
    const Entry* e = FindEntry(prefab);
    if (!e) return 0;
    const auto entry = static_cast<std::uint32_t>(e - entries_.data());
    int n = 0;
    for (const Item& it : items_) n += it.entry == entry && !it.spawned && it.object ? 1 : 0;
    return n;
}

int SpawnPool::spawnedCount() const {
    int n = 0;
    for (const Item& it : items_) n += it.spawned && it.object ? 1 : 0;
    return n;
}

// Unlike made_, this falls when a copy is destroyed: 10 made and 2 destroyed give 8.
int SpawnPool::copyCount() const {
    int n = 0;
    for (const Item& it : items_) n += it.object ? 1 : 0;
    return n;
}

HOLDOUT_COMPONENT(SpawnPool) {
    t.base<Behaviour>();
    t.field("poolName", &SpawnPool::poolName);
    t.field("prefabs", &SpawnPool::prefabs);
    t.method("DespawnAll", &SpawnPool::DespawnAll);
    t.method("spawnedCount", &SpawnPool::spawnedCount);
    t.method("copyCount", &SpawnPool::copyCount);
    t.method("madeCount", &SpawnPool::madeCount);
}

}  // namespace engine

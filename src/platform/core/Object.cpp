/*
 * Gives each Object a slot in one table and changes the slot's generation on deletion, which is
 * what makes old handles read as empty.
 */
#include "platform/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is reserved for "no object"
    std::vector<std::uint32_t> free;
    std::uint32_t live = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    ObjectTable& t = Table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
        // Growth may move the vector's storage, so the pointer and count used by the inline
        // look-up are refreshed here. Reusing a free slot changes neither.
        detail::g_objectSlots = t.slots.data();
        detail::g_objectSlotCount = static_cast<std::uint32_t>(t.slots.size());
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = Table();
    Slot& s = t.slots[handle_.index];
    assert(s.object == this);
    s.object = nullptr;
    // If slot 5 goes from generation 1 to 2, handle {5, 1} stays empty even after a new object
    // takes the slot as {5, 2}.
    ++s.generation;
    t.free.push_back(handle_.index);
    --t.live;
}

std::uint32_t Object::LiveCount() { return Table().live; }

}  // namespace engine

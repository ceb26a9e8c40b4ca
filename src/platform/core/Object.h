#pragma once
// Base of everything a scene owns (game objects and components), and the
// table that backs weak handles. Every object gets a slot when it is made;
// the slot's generation changes when the object is deleted, so a handle to
// it reads as empty from then on. Main thread only.
#include <cstdint>

namespace engine {

struct HandleId {
    std::uint32_t index = 0;       // 0 is never a live slot
    std::uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId handleId() const { return handle_; }
    // A number unique among the objects alive now (the slot index).
    std::uint32_t instanceId() const { return handle_.index; }

    // The live object behind a handle, or nullptr.
    static inline Object* Resolve(HandleId id);
    // Objects alive now (for leak checks in tests).
    static std::uint32_t LiveCount();

private:
    HandleId handle_;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// The object table as handles read it: weak handles are resolved all over
// every frame, so the look-up is inline. Kept in step by Object's
// constructor whenever the table grows.
inline const ObjectSlot* g_objectSlots = nullptr;
inline std::uint32_t g_objectSlotCount = 0;
}  // namespace detail

inline Object* Object::Resolve(HandleId id) {
    if (id.index == 0 || id.index >= detail::g_objectSlotCount) return nullptr;
    const detail::ObjectSlot& s = detail::g_objectSlots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine

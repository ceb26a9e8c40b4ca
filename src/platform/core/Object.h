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
    static Object* Resolve(HandleId id);
    // Objects alive now (for leak checks in tests).
    static std::uint32_t LiveCount();

private:
    HandleId handle_;
};

}  // namespace engine

#pragma once
// Copies an object hierarchy: new objects with the same names, tags,
// layers, switches and local poses, and new components whose registered
// fields are copied from the originals. References that point inside the
// copied hierarchy are re-pointed at the copies. The copies are detached
// (in no scene, not awake).
#include <memory>
#include <vector>

#include "platform/assets/FieldCodec.h"

namespace engine {

class GameObject;

// Objects of the copy, parents before children; the first is the root.
std::vector<std::unique_ptr<GameObject>> CloneTree(const GameObject& source, CloneMap& map);

}  // namespace engine

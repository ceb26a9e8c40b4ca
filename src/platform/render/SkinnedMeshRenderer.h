#pragma once
// A mesh renderer on a character's body. Drawn like a mesh renderer; the
// type exists so that the game can find a character's skin ("the first
// skinned mesh renderer below SA_Character") apart from its props.
#include "platform/render/MeshRenderer.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace engine

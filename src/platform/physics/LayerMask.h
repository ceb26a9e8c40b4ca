#pragma once
// Layer masks for queries: bit n set means layer n is included, so 3840
// (bits 8 to 11) is Player, Enemy, Bullet and Target in the game's project
// file. Names come from the running engine's physics settings.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
  public:
    static constexpr int kEverything = ~0;
    static constexpr int kNothing = 0;
    // Every layer but "Ignore Raycast" (2): the default of ray casts.
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);

    // The layer named so, or -1.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or one outside [0, 32).
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1);
    }
};

}  // namespace engine

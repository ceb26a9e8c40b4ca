#pragma once
// The sound-effect catalogue: every effect the game's content can reference,
// by resource name ("Sounds/..."), with a one-line description and the
// recipe that makes it (mono, 44.1 kHz).
#include <functional>
#include <string>
#include <vector>

#include "audiogen/Sound.h"

namespace tools {

struct EffectRecipe {
    std::string name;
    std::string description;
    std::function<Sound()> make;
};

// One list per family, in the order tools/README.md lists them.
std::vector<EffectRecipe> WeaponEffects();
std::vector<EffectRecipe> CreatureEffects();
std::vector<EffectRecipe> WorldEffects();
std::vector<EffectRecipe> InterfaceEffects();

// All of the above.
std::vector<EffectRecipe> AllEffects();

}  // namespace tools

#pragma once
// The music catalogue: one SongSpec per background loop the game loads
// ("BackGroundAudio/..."), each with its own key, tempo and mood.
#include <vector>

#include "audiogen/Song.h"

namespace tools::music {

std::vector<SongSpec> AllSongs();

}  // namespace tools::music

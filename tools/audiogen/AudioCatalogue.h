#pragma once
// Every audio asset audiogen writes: the music loops first (they are the
// slow ones), then the effects.
#include <vector>

#include "common/Asset.h"

namespace tools {

std::vector<Asset> AudioAssets();

}  // namespace tools

#pragma once
// Every picture imagegen writes, as assets.
#include <vector>

#include "common/Asset.h"

namespace tools {

std::vector<Asset> ImageAssets();

}  // namespace tools

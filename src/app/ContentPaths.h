#pragma once
// Where the program finds its content: next to the program (a build tree or
// a relocated install), then the installed data folder, then the source
// tree it was built from. The generated assets root follows the same order.
#include <filesystem>
#include <vector>

namespace app {

std::vector<std::filesystem::path> FindContentRoots();

}  // namespace app

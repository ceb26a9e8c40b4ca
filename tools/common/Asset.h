#pragma once
// What a generator makes: named resources, each a function that returns the
// bytes of one file. The functions are pure: the same bytes on every call and
// in any order or thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tools {

using Bytes = std::vector<std::uint8_t>;

struct Asset {
    std::string name;         // resource path without extension, e.g. "Sounds/Coin_Pickup"
    std::string extension;    // with the dot, e.g. ".wav"
    std::string description;  // one line for tools/README.md
    std::function<Bytes()> make;
};

// The file an asset is written to under a content root.
std::filesystem::path AssetPath(const std::filesystem::path& root, const Asset& asset);

// Writes `bytes` to `path`, creating its folders. The file is written next to
// its place and renamed over it, so a reader never sees half a file.
// Returns false (and says why in `error`) on failure.
bool WriteBytes(const std::filesystem::path& path, const Bytes& bytes, std::string* error);

// Makes every asset whose name contains `filter` (all when empty) and writes
// it under `root`, on up to `jobs` threads (0: one per core, at most 8).
// Returns the number of failures; messages go to stderr.
int WriteAssets(const std::filesystem::path& root, const std::vector<Asset>& assets,
                const std::string& filter = {}, unsigned jobs = 0);

// The command line shared by the generators:
//   <tool> --out DIR [--only TEXT] [--jobs N] [--stamp FILE]
//   <tool> --list          (name, tab, description, one asset a line)
// The stamp file is written after every asset was written without error.
// Returns the process exit status (0 ok, 1 a write failed, 2 bad arguments).
int RunGenerator(const char* tool, int argc, char** argv, const std::vector<Asset>& assets);

}  // namespace tools

#pragma once
// Loader for the grid path-finding benchmark files in <shared>/gridbench/
// (octile .map files and their .map.scen scenario lists; see the README
// there). Header-only, shared by the nav tests and benchmarks; the game does
// not read this format.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace gridbench {

struct Map {
    std::string name;  // file name without ".map"
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> walkable;  // row-major, 1 = passable; row 0 is the top row

    bool Walkable(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               walkable[static_cast<std::size_t>(y) * width + x] != 0;
    }
};

struct Scenario {
    std::int32_t bucket = 0;
    std::int32_t startX = 0, startY = 0, goalX = 0, goalY = 0;
    double optimal = 0.0;
};

struct ScenarioFile {
    std::string version;  // "1" or "1.0"
    double tolerance =
        0.0;  // 1e-3 for version 1 (6 significant digits), 0.011 for 1.0 (2 decimals)
    std::int32_t mapWidth = 0, mapHeight = 0;
    std::vector<Scenario> scenarios;
};

// Passable: '.', 'G' and 'S' (swamp). Blocked: '@', 'O', 'T' and 'W' (water
// is not passable from normal ground, and no map here mixes the two).
inline bool Passable(char c) {
    return c == '.' || c == 'G' || c == 'S';
}

inline std::optional<Map> LoadMap(const std::filesystem::path& path, std::string* error = nullptr) {
    auto fail = [&](const std::string& why) -> std::optional<Map> {
        if (error) *error = path.string() + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot open");
    Map map;
    map.name = path.stem().string();
    std::string key, value;
    if (!(in >> key >> value) || key != "type" || value != "octile")
        return fail("not an octile map");
    for (int i = 0; i < 2; ++i) {
        std::int32_t n = 0;
        if (!(in >> key >> n) || n <= 0) return fail("bad header");
        if (key == "height")
            map.height = n;
        else if (key == "width")
            map.width = n;
        else
            return fail("bad header key " + key);
    }
    if (map.width == 0 || map.height == 0 || !(in >> key) || key != "map")
        return fail("bad header");
    std::string line;
    std::getline(in, line);  // rest of the "map" line
    map.walkable.reserve(static_cast<std::size_t>(map.width) * map.height);
    for (std::int32_t y = 0; y < map.height; ++y) {
        if (!std::getline(in, line)) return fail("too few rows");
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (static_cast<std::int32_t>(line.size()) != map.width)
            return fail("bad row " + std::to_string(y));
        for (char c : line) map.walkable.push_back(Passable(c) ? 1 : 0);
    }
    return map;
}

inline std::optional<ScenarioFile> LoadScenarios(const std::filesystem::path& path,
                                                 std::string* error = nullptr) {
    auto fail = [&](const std::string& why) -> std::optional<ScenarioFile> {
        if (error) *error = path.string() + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot open");
    ScenarioFile file;
    std::string line;
    if (!std::getline(in, line)) return fail("empty");
    {
        std::istringstream head(line);
        std::string word;
        if (!(head >> word >> file.version) || word != "version") return fail("no version line");
        if (file.version == "1")
            file.tolerance = 1e-3;
        else if (file.version == "1.0")
            file.tolerance = 0.011;
        else
            return fail("unknown version " + file.version);
    }
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream fields(line);
        Scenario s;
        std::string mapPath;
        std::int32_t w = 0, h = 0;
        if (!(fields >> s.bucket >> mapPath >> w >> h >> s.startX >> s.startY >> s.goalX >>
              s.goalY >> s.optimal))
            return fail("bad line " + std::to_string(lineNo));
        file.mapWidth = w;
        file.mapHeight = h;
        file.scenarios.push_back(s);
    }
    return file;
}

// The benchmark folder beside the repository (HOLDOUT_SHARED_DIR is set by the build).
inline std::filesystem::path Dir() {
#ifdef HOLDOUT_SHARED_DIR
    return std::filesystem::path(HOLDOUT_SHARED_DIR) / "gridbench";
#else
    return std::filesystem::path("../shared/gridbench");
#endif
}

// Every "<name>.map" of the folder that has a "<name>.map.scen", sorted by name.
inline std::vector<std::string> MapNames(const std::filesystem::path& dir = Dir()) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const auto& p = entry.path();
        if (p.extension() == ".map" && std::filesystem::exists(p.string() + ".scen"))
            names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::filesystem::path MapPath(const std::string& name) {
    return Dir() / (name + ".map");
}
inline std::filesystem::path ScenarioPath(const std::string& name) {
    return Dir() / (name + ".map.scen");
}

}  // namespace gridbench

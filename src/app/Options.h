#pragma once
// The program's command line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace app {

struct Options {
    bool headless = false;
    bool windowed = false;
    bool fullscreen = false;
    int width = 1280, height = 720;
    std::string scene;  // empty: the start scene
    std::string inputFile, recordFile, traceFile, dataDir, date, ads, dumpStateFile, logFile;
    std::optional<unsigned long long> seed;
    std::optional<double> maxSeconds;
    bool autopilot = false;  // plays the loaded scenes from their plans (headless)
    bool verbose = false;
    bool help = false;
};

// Parses argv (without the program name). An unknown option, a missing or
// malformed value, or options that contradict each other give an error that
// names the option.
engine::Result<Options> ParseOptions(const std::vector<std::string>& args);

const char* UsageText();

// `text` with every control byte (newlines included) written as \xHH, so
// that an error quoting what the user typed stays one line and cannot move
// the terminal's cursor.
std::string Printable(std::string_view text);

}  // namespace app

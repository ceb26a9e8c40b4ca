#pragma once
// What the desktop game and the headless runner share: the engine with its
// content roots, seed, settings store, trace and log file, and the game's
// settings files. Construction never exits; check error().
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/core/Engine.h"

namespace app {

class GameSession {
public:
    explicit GameSession(const Options& options);
    ~GameSession();

    // Empty when the session is ready; otherwise the one-line reason, with
    // the exit status it calls for (2: bad arguments or content).
    const std::string& error() const { return error_; }
    int errorStatus() const { return errorStatus_; }

    engine::Engine& engine() { return *engine_; }
    // The folder that holds the saved progress (--data-dir or the per-user
    // preference folder).
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Writes {"CommonData": {...}, "settings": {...}} to `file`.
    bool DumpState(const std::string& file) const;

private:
    void Fail(int status, std::string message);
    std::unique_ptr<engine::Engine> engine_;
    std::string error_;
    std::filesystem::path dataDir_;
    int errorStatus_ = 0;
    int logSink_ = 0;
    int traceSink_ = 0;
    std::FILE* logFile_ = nullptr;
};

}  // namespace app

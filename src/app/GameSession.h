#pragma once
// What the desktop game and the headless runner share: the engine with its
// content roots, seed, settings store, trace and log file, and the game's
// settings files. Construction never exits; check error().
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/Result.h"

namespace app {

class Autopilot;
class InputRecorder;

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

// Prints "holdout: <message>" on one line (control characters escaped) and
// returns `status`, the run's exit status.
int FailRun(int status, const std::string& message);

// What a run may carry beside the game, as its options ask: the autopilot
// and the input recorder. Made before the first scene loads so that they see
// it come in.
struct RunCompanions {
    std::unique_ptr<Autopilot> autopilot;
    std::unique_ptr<InputRecorder> recorder;
};
engine::Result<RunCompanions> MakeRunCompanions(engine::Engine& engine, const Options& options);

// The end of a run, the same in a window and headless: the record closed
// (with a quit line when the run ended as a quit does), the state dumped,
// and a scene that failed to load during the run reported. Returns the exit
// status.
int EndRun(const GameSession& session, const Options& options, InputRecorder* recorder, bool quit,
           const std::string& loadError);

}  // namespace app

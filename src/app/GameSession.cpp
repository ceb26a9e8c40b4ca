/*
 * Sets up and takes down what a run needs around the engine, and holds the steps both runners
 * share. The constructor works through its stages in order; the first to fail records a status and
 * message through Fail and returns, leaving later stages undone. Callers must therefore check
 * error() before engine(), which dereferences a pointer that may still be null. Afterwards
 * MakeRunCompanions adds the optional helpers, and EndRun turns the outcome into an exit status,
 * using FailRun for the line on stderr.
 */
#include "app/GameSession.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <fstream>

#include "app/Autopilot.h"
#include "app/ContentPaths.h"
#include "app/InputRecorder.h"
#include "core/CommonData.h"
#include "platform/assets/ContentRoots.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/services/Services.h"
#include "platform/services/ads/AdSimulator.h"
#include "platform/services/ads/AdsConfig.h"
#include "platform/store/SettingsStore.h"

namespace app {

namespace fs = std::filesystem;

namespace {

fs::path DefaultDataDir() {
    // The platform's per-user preference folder, with a fixed organisation
    // and application name.
    char* p = SDL_GetPrefPath("Holdout", "holdout");
    // SDL returns null when it has no such folder to give; a folder relative to the working
    // directory stands in.
    if (!p) return fs::path(".holdout");
    // Copied before the free, since SDL leaves the string to the caller to release.
    fs::path dir(p);
    SDL_free(p);
    return dir;
}

}  // namespace

GameSession::GameSession(const Options& o) {
    engine::Log::SetVerbose(o.verbose);
    // Added before the trace is opened, so enabled() is asked for each line; lines logged before
    // then do not reach the trace.
    traceSink_ = engine::Log::AddSink([](engine::LogLevel, const std::string& line) {
        engine::Trace& trace = engine::Trace::Get();
        if (trace.enabled()) trace.Emit("log", {{"text", line}});
    });
    if (!o.logFile.empty()) {
        logFile_ = std::fopen(o.logFile.c_str(), "a");
        if (!logFile_) { Fail(2, "cannot write the log file " + o.logFile); return; }
        logSink_ = engine::Log::AddSink([f = logFile_](engine::LogLevel, const std::string& line) {
            std::fprintf(f, "%s\n", line.c_str());
            // Flushed line by line, so the log is on file up to the last line even if the process
            // dies.
            std::fflush(f);
        });
    }
    if (!o.traceFile.empty()) {
        if (auto r = engine::Trace::Get().Open(o.traceFile); !r) { Fail(2, r.error()); return; }
    }
    engine::EngineConfig config;
    config.contentRoots = FindContentRoots();
    if (config.contentRoots.empty()) { Fail(1, "no content folder found"); return; }
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    // Without a seed option the same constant is used each time, so such runs start from the same
    // random state.
    engine::Random::InitState(o.seed.value_or(0x5eed));

    fs::path dataDir = o.dataDir.empty() ? DefaultDataDir() : fs::path(o.dataDir);
    dataDir_ = dataDir;
    std::vector<std::string> warnings;
    std::string err;
    auto store = engine::SettingsStore::Open(dataDir, warnings, &err);
    // The status tells whose folder failed: 2 for one named in the options, 1 for the default.
    if (!store) { Fail(o.dataDir.empty() ? 1 : 2, "cannot use the data folder: " + err); return; }
    for (auto& w : warnings) engine::Log::Warn(w);
    // Warnings from opening were collected in the list above; later ones come through this
    // callback. It has to be set before the next line moves the store away.
    store->onWarning = [](const std::string& line) { engine::Log::Warn(line); };
    engine_->SetSettings(std::move(store));

    auto links = engine_->content().Resolve("links.json");
    if (!links) { Fail(2, links.error()); return; }
    if (auto r = game::CommonData::LoadLinks(*links); !r) { Fail(2, r.error()); return; }

    if (!o.date.empty()) {
        auto date = engine::CalendarDate::Parse(o.date);
        if (!date) { Fail(2, "--date: " + date.error()); return; }
        engine::Services::SetDateOverride(*date);
    }

    // The simulated ad networks: ids and defaults from content, --ads over them.
    auto ads = engine::ads::AdsConfig::LoadFromContent(engine_->content());
    if (!ads) { Fail(2, ads.error()); return; }
    // A copy of the content's defaults, so that the options change only the fields they name and
    // the simulator is configured once, after they have parsed.
    engine::ads::AdSimSettings sim = ads->simulator;
    if (auto r = sim.Apply(o.ads); !r) { Fail(2, "--ads: " + r.error()); return; }
    engine::ads::AdSimulator::Get().Configure(sim);
}

// The engine goes first, while the trace and log sinks can still take what its teardown writes.
// The file is closed only after its sink is removed, because that sink holds the same handle.
GameSession::~GameSession() {
    engine_.reset();
    engine::Trace::Get().Close();
    if (logSink_) engine::Log::RemoveSink(logSink_);
    engine::Log::RemoveSink(traceSink_);
    if (logFile_) std::fclose(logFile_);
}

void GameSession::Fail(int status, std::string message) {
    errorStatus_ = status;
    error_ = std::move(message);
}

bool GameSession::DumpState(const std::string& file) const {
    nlohmann::ordered_json j;
    j["CommonData"] = game::CommonData::ToJson();
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    if (engine::SettingsStore* s = engine_->settings())
        for (auto& [k, v] : s->All()) settings[k] = v;
    j["settings"] = settings;
    std::ofstream out(file);
    // Saved strings may hold bytes that are not valid UTF-8; the replace handler substitutes them
    // where the default would throw.
    out << j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return static_cast<bool>(out);
}

int FailRun(int status, const std::string& message) {
    std::fprintf(stderr, "holdout: %s\n", Printable(message).c_str());
    return status;
}

// A null member means the option was not given, so callers test the pointer. If either one fails,
// whatever was already made is destroyed with the local result.
engine::Result<RunCompanions> MakeRunCompanions(engine::Engine& engine, const Options& options) {
    RunCompanions made;
    if (options.autopilot) {
        auto autopilot = Autopilot::Create(engine);
        if (!autopilot) return engine::MakeError(autopilot.error());
        made.autopilot = std::move(*autopilot);
    }
    if (!options.recordFile.empty()) {
        auto recorder = InputRecorder::Open(options.recordFile);
        if (!recorder) return engine::MakeError(recorder.error());
        made.recorder = std::move(*recorder);
    }
    return made;
}

// The first failure decides the status: if the state cannot be written after a scene failed to
// load, the run returns 1, not 2. The record is finished before anything else can return.
int EndRun(const GameSession& session, const Options& options, InputRecorder* recorder,
           bool quit, const std::string& loadError) {
    if (recorder && !recorder->Finish(quit)) return FailRun(1, "cannot write " + options.recordFile);
    if (!options.dumpStateFile.empty() && !session.DumpState(options.dumpStateFile))
        return FailRun(1, "cannot write " + options.dumpStateFile);
    if (!loadError.empty()) return FailRun(2, loadError);
    return 0;
}

}  // namespace app

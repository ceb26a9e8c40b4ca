/*
 * Gives each menu test its own engine, advanced by hand in fixed steps, and captures links,
 * shares, trace events and warnings for checking. SetUp resets the shared state and installs the
 * recorders; TearDown unhooks them. The engine lives as long as the fixture, so running the pair
 * again inside a test renews settings and recorders but keeps existing objects, which the test
 * must destroy itself.
 */
#pragma once
// What the menu tests share: an engine on the menu fixtures (small scenes
// "Level0".."Level8", "Loading", "MenuScene", "StartScene", the loading
// pictures and a few music clips), a settings store in a temp folder, and
// the trace and log lines the components write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CommonData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/services/RecordingShareSheet.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace menutest {

inline engine::EngineConfig FixtureConfig() {
    engine::EngineConfig c;
    // Wrapping the first macro in std::string lets + join it to the path; two plain literals could
    // not be added.
    c.contentRoots = {std::string(HOLDOUT_SOURCE_DIR) + "/tests/game/menus/fixtures",
                      HOLDOUT_CONTENT_DIR};
    return c;
}

struct MenuTest : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's folder; tests
    // within one process share it in turn.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("holdout-g9-menus-" + std::to_string(::getpid()));
    // The member has the namespace's name, yet engine:: still works in the methods because a name
    // before :: is looked up only among namespaces and types.
    engine::Engine engine{FixtureConfig()};
    std::vector<nlohmann::ordered_json> trace;
    std::vector<std::string> warnings;
    engine::RecordingShareSheet* shares = nullptr;
    engine::RecordingLinkOpener* links = nullptr;
    int observer = 0, sink = 0;

    void SetUp() override {
        game::CommonData::ResetForTests();
        trace.clear();
        warnings.clear();
        // Removes leftovers from a run that ended before TearDown, so the store opens empty.
        std::filesystem::remove_all(dir);
        std::vector<std::string> storeWarnings;
        engine.SetSettings(engine::SettingsStore::Open(dir, storeWarnings));
        engine::Services::SetDateOverride(engine::CalendarDate{2023, 6, 1});
        auto sheet = std::make_unique<engine::RecordingShareSheet>();
        // Services takes ownership below, so the raw pointer is kept for reading and holds only
        // while this sheet stays installed.
        shares = sheet.get();
        engine::Services::SetShareSheet(std::move(sheet));
        auto opener = std::make_unique<engine::RecordingLinkOpener>();
        links = opener.get();
        engine::Services::SetLinkOpener(std::move(opener));
        // Both callbacks capture this, so their ids are kept for TearDown to remove them before
        // the fixture is gone.
        observer = engine::Trace::Get().AddObserver(
            [this](const nlohmann::ordered_json& e) { trace.push_back(e); });
        sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Warning) warnings.push_back(line);
        });
        // Quiet mode does not keep lines from the sink, so warnings can still be counted.
        engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        engine::Log::SetQuiet(false);
        engine::Log::RemoveSink(sink);
        engine::Trace::Get().RemoveObserver(observer);
        std::filesystem::remove_all(dir);
    }

    // A fixed step of 1/60 s makes waits and frame counts repeatable on any machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
    }
    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    }
    std::string ActiveScene() const { return engine::SceneManager::GetActiveSceneName(); }

    // Trace events of one kind, in order.
    std::vector<nlohmann::ordered_json> Events(const std::string& ev) const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& e : trace)
            if (e.value("ev", "") == ev) out.push_back(e);
        return out;
    }
    // Clip paths that started playing.
    std::vector<std::string> ClipsPlayed() const {
        std::vector<std::string> out;
        // An event without a clip adds an empty string, so the list keeps one entry per audio
        // event.
        for (const auto& e : Events("audio")) out.push_back(e.value("clip", ""));
        return out;
    }
};

}  // namespace menutest

#pragma once
// A level played in-process on a fresh data folder with seed 1, its trace
// events gathered in order, so a test can drive it and look at its state.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Trace.h"

namespace e2e {

struct LevelSession : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60.0;

    std::unique_ptr<app::GameSession> session;
    std::vector<std::string> events;  // trace events, in order
    int traceSink = 0;
    std::filesystem::path dataDir;

    // `tag` keeps the data folders of different suites apart.
    void OpenSession(const std::string& scene, const std::string& tag) {
        app::Options options;
        options.headless = true;
        options.scene = scene;
        options.seed = 1;
        dataDir = std::filesystem::temp_directory_path() /
                  ("holdout-" + tag + "-" + scene + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        options.dataDir = dataDir.string();
        session = std::make_unique<app::GameSession>(options);
        ASSERT_EQ(session->error(), "");
        traceSink = engine::Trace::Get().AddObserver(
            [this](const nlohmann::ordered_json& line) { events.push_back(line.value("ev", "")); });
        auto loaded = session->engine().scenes().LoadNow(scene);
        ASSERT_TRUE(loaded) << loaded.error();
    }

    void TearDown() override {
        if (traceSink) engine::Trace::Get().RemoveObserver(traceSink);
        traceSink = 0;
        session.reset();
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }

    void Tick(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) session->engine().Tick(kFrame);
    }

    int Count(const std::string& ev) const {
        return static_cast<int>(std::count(events.begin(), events.end(), ev));
    }
};

}  // namespace e2e

#pragma once
// Runs the game headless under the autopilot in a fresh data folder and
// reads back its trace, for the end-to-end tests of whole levels.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RunProgram.h"

namespace e2e {

struct AutopilotRun {
    ProgramResult result;
    std::vector<nlohmann::json> events;
    nlohmann::json state;  // the --dump-state file

    // The first event of kind `ev` whose keys have the given values.
    const nlohmann::json* First(const std::string& ev,
                                const nlohmann::json& match = nlohmann::json::object(),
                                std::size_t from = 0) const {
        for (std::size_t i = from; i < events.size(); ++i)
            if (Matches(events[i], ev, match)) return &events[i];
        return nullptr;
    }
    // The index of that event, or events.size().
    std::size_t IndexOf(const std::string& ev,
                        const nlohmann::json& match = nlohmann::json::object(),
                        std::size_t from = 0) const {
        for (std::size_t i = from; i < events.size(); ++i)
            if (Matches(events[i], ev, match)) return i;
        return events.size();
    }
    // The first "shown" event of an object whose path ends in `name`.
    const nlohmann::json* Shown(const std::string& name) const {
        for (const auto& e : events)
            if (e["ev"] == "shown" && EndsWith(e["object"].get<std::string>(), "/" + name))
                return &e;
        return nullptr;
    }

  private:
    static bool EndsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    static bool Matches(const nlohmann::json& e, const std::string& ev,
                        const nlohmann::json& match) {
        if (e["ev"] != ev) return false;
        for (auto& [k, v] : match.items())
            if (!e.contains(k) || e[k] != v) return false;
        return true;
    }
};

class AutopilotTest : public ::testing::Test {
  protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("holdout-autopilot-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }

    // Plays from `scene` (empty: the start scene) for at most `seconds` of
    // the run's clock, with a fixed seed and a data folder of its own.
    AutopilotRun Play(const std::string& scene, double seconds) {
        std::vector<std::string> args{"--headless",    "--autopilot",
                                      "--seed",        "1",
                                      "--data-dir",    (dir / "data").string(),
                                      "--trace",       (dir / "trace.jsonl").string(),
                                      "--dump-state",  (dir / "state.json").string(),
                                      "--max-seconds", std::to_string(seconds)};
        if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
        AutopilotRun run;
        run.result = RunHoldout(args, (dir / "stderr.txt").string());
        std::ifstream in(dir / "trace.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) run.events.push_back(nlohmann::json::parse(line));
        std::ifstream st(dir / "state.json");
        if (st) run.state = nlohmann::json::parse(st, nullptr, false);
        return run;
    }
};

}  // namespace e2e

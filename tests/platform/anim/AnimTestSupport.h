#pragma once
// Shared by the anim tests: an engine whose content root is the fixtures
// folder, a receiver of clip events, and a log catcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace animtest {

constexpr double kFrame = 1.0 / 60.0;

inline engine::EngineConfig FixtureContent() {
    engine::EngineConfig c;
    c.contentRoots = {std::string(HOLDOUT_SOURCE_DIR) + "/tests/platform/anim/fixtures"};
    return c;
}

// Every warning logged while it lives (and none reach the test's output).
class WarningCatcher {
  public:
    WarningCatcher() {
        engine::Log::SetQuiet(true);
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Warning) lines.push_back(line);
        });
    }
    ~WarningCatcher() {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetQuiet(false);
    }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

  private:
    int sink_ = 0;
};

}  // namespace animtest

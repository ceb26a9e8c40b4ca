#pragma once
// A fresh engine per test with the ad simulator configured from a settings text,
// and the `ad` trace events seen so far.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/services/ads/AdSimulator.h"

namespace adstest {

constexpr double kFrame = 1.0 / 60.0;

struct AdEventSeen {
    int frame;
    std::string text;  // e.g. "A interstitial loaded", "B complete defaultZone completed"
};

// One engine with a trace observer; usable on its own where a test needs
// several engines in turn.
class AdsHarness {
  public:
    engine::Engine engine;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<AdEventSeen> seen;

    AdsHarness() {
        observer_ = engine::Trace::Get().AddObserver([this](const nlohmann::ordered_json& line) {
            if (line.value("ev", "") == "ad")
                seen.push_back({line["frame"].get<int>(), Describe(line)});
        });
    }
    ~AdsHarness() { engine::Trace::Get().RemoveObserver(observer_); }
    AdsHarness(const AdsHarness&) = delete;
    AdsHarness& operator=(const AdsHarness&) = delete;

    void Configure(const std::string& text) {
        auto s = engine::ads::AdSimSettings::Parse(text);
        ASSERT_TRUE(s) << s.error();
        engine::ads::AdSimulator::Get().Configure(*s);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
    // The frame at which `text` was first traced, or -1.
    int FrameOf(const std::string& text) const {
        for (const auto& e : seen)
            if (e.text == text) return e.frame;
        return -1;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& e : seen) out.push_back(e.text);
        return out;
    }
    // The events traced from `text`'s first appearance on.
    std::vector<std::string> TextsFrom(const std::string& first) const {
        auto all = Texts();
        auto it = std::find(all.begin(), all.end(), first);
        return {it, all.end()};
    }

  private:
    static std::string Describe(const nlohmann::ordered_json& line) {
        std::string s = line["network"].get<std::string>();
        for (const char* key : {"kind", "call", "placement", "error", "result"})
            if (line.contains(key)) s += " " + line[key].get<std::string>();
        return s;
    }
    int observer_ = 0;
};

class AdsFixture : public ::testing::Test, public AdsHarness {};

}  // namespace adstest

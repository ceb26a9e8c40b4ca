#pragma once
// Shared by the audio tests: a temporary content root with sound files
// written by the test, a recorder of "audio" trace events and a log catcher.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace audiotest {

constexpr double kFrame = 1.0 / 60.0;

struct WavSpec {
    int channels = 1;
    int sampleRate = 8000;
    int bits = 16;
    std::uint32_t frames = 4000;         // 0.5 s at the defaults
    bool listChunkFirst = false;         // an odd-sized chunk between fmt and data
    std::int64_t claimedDataBytes = -1;  // a data size that lies about the file
};

inline std::string WavBytes(const WavSpec& s) {
    std::string b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>(v >> 8));
    };
    const std::uint16_t block = static_cast<std::uint16_t>(s.channels * s.bits / 8);
    const std::uint32_t data = s.frames * block;
    b += "RIFF";
    u32(0);  // readers must not need the RIFF size
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(s.channels));
    u32(static_cast<std::uint32_t>(s.sampleRate));
    u32(static_cast<std::uint32_t>(s.sampleRate) * block);
    u16(block);
    u16(static_cast<std::uint16_t>(s.bits));
    if (s.listChunkFirst) {
        b += "LIST";
        u32(5);
        b += "abcde";
        b.push_back('\0');  // pad byte of an odd-sized chunk
    }
    b += "data";
    u32(s.claimedDataBytes >= 0 ? static_cast<std::uint32_t>(s.claimedDataBytes) : data);
    b.append(data, '\0');
    return b;
}

// A content root under the system's temporary folder, removed afterwards.
class TempContent {
  public:
    TempContent()
        : root_(std::filesystem::temp_directory_path() /
                ("holdout-audio-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempContent() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path Write(const std::string& rel, const std::string& bytes) const {
        auto p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

  private:
    std::filesystem::path root_;
};

// The "audio" events of the trace while it lives, as "clip@object".
class AudioTrace {
  public:
    AudioTrace() {
        id_ = engine::Trace::Get().AddObserver([this](const nlohmann::ordered_json& e) {
            if (e.value("ev", "") == "audio")
                played.push_back(e.value("clip", "?") + "@" + e.value("object", "?"));
        });
    }
    ~AudioTrace() { engine::Trace::Get().RemoveObserver(id_); }
    std::vector<std::string> played;

  private:
    int id_ = 0;
};

class WarningCatcher {
  public:
    WarningCatcher() {
        engine::Log::SetQuiet(true);
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) lines.push_back(line);
        });
    }
    ~WarningCatcher() {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetQuiet(false);
    }
    std::vector<std::string> lines;

  private:
    int sink_ = 0;
};

}  // namespace audiotest

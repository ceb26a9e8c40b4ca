/*
 * Plays generated clips through the SDL audio backend with SDL's dummy and disk drivers, so no
 * sound hardware is needed. RampWav makes the samples, the fixture's Clip writes and loads them,
 * and Start hands the clip to the backend and returns the voice id that the checks then ask about.
 * The device plays in real time on its own thread, so progress is waited for with WaitFor instead
 * of being stepped. SDL_AUDIODRIVER has to be set before a backend is opened, and an open backend
 * has to be closed before the next one can open.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/sdl/SdlAudioBackend.h"
#include "platform/core/Engine.h"

using namespace engine;
using namespace audiotest;

namespace {

// The disk test asserts that the device runs at this rate; at another rate the ramp would be
// resampled and its frames could not be compared one by one.
constexpr int kRate = 44100;

// 16-bit stereo at the device's rate, so the mixer copies it unchanged:
// frame i is (i mod 32768, 1 + i / 32768), a pair no other frame has.
std::string RampWav(std::uint32_t frames) {
    std::string b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint32_t v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    b += "RIFF";
    // 36 is what follows this field before the samples: 4 bytes of "WAVE", 24 of the fmt chunk and
    // 8 of the data header. A frame takes 4 bytes, two channels of 16 bits.
    u32(36 + frames * 4);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    b += "data";
    u32(frames * 4);
    // Frame 40000 becomes (7232, 2): 40000 - 32768 on the left and 1 + 1 on the right. The right
    // sample starts at 1, so even frame 0 differs from silence.
    for (std::uint32_t i = 0; i < frames; ++i) {
        u16(i & 0x7fff);
        u16(1 + (i >> 15));
    }
    return b;
}

// Waits (in real time: the device plays on its own thread) until `done`.
bool WaitFor(const std::function<bool()>& done, double seconds = 5) {
    // The steady clock keeps the limit right when the wall clock is changed during the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is asked before the deadline, so one that already holds succeeds without
    // sleeping. It may be called many times, every 5 ms or so, and false means the time ran out.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Gives a test its own content folder and an open backend on the dummy driver.
struct SdlAudioBackendTest : ::testing::Test {
    TempContent content;
    std::unique_ptr<SdlAudioBackend> backend;

    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend = SdlAudioBackend::Open();
        ASSERT_NE(backend, nullptr) << "the dummy driver is always there";
    }
    void TearDown() override {
        // The device is closed before the content folder goes and before the next test opens its
        // own. When a test has moved the backend away, the pointer is null and this does nothing.
        backend.reset();
        ::unsetenv("SDL_AUDIODRIVER");
    }
    std::shared_ptr<AudioClip> Clip(const std::string& path, double seconds) {
        // The length is cut to whole frames: 10 seconds give 441000 of them.
        auto file =
            content.Write(path + ".wav", RampWav(static_cast<std::uint32_t>(seconds * kRate)));
        auto clip = AudioClip::LoadFile(file);
        EXPECT_TRUE(clip);
        (*clip)->path = path;
        return *clip;
    }
    // `at` is the start time in seconds from the beginning of the clip.
    VoiceId Start(const std::shared_ptr<AudioClip>& clip, bool loop = false, float at = 0) {
        return backend->Start(clip, VoiceParams{loop, 1, at});
    }
};

TEST(SdlAudioBackendOpen, WithoutADeviceThereIsNoBackendAndTheGameStaysSilent) {
    WarningCatcher quiet;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SdlAudioBackend::Open(), nullptr);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto first = SdlAudioBackend::Open();
    ASSERT_NE(first, nullptr);
    // `first` is still open here, so this call has to fail although the driver exists.
    EXPECT_EQ(SdlAudioBackend::Open(), nullptr) << "one device per process";
    first.reset();
    // The backend returned here is a temporary and closes again at the end of the statement.
    EXPECT_NE(SdlAudioBackend::Open(), nullptr) << "closed, it can be opened again";
    ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(SdlAudioBackendTest, MusicHasAChannelOfItsOwnAndEffectsShareTheRest) {
    // Ten seconds is far longer than the test runs, so a voice found stopped below was cut off and
    // did not simply end.
    auto shot = Clip("Sounds/Shot", 10), level = Clip("BackGroundAudio/Level1", 10),
         win = Clip("BackGroundAudio/Win", 10);
    // The order matters: `a` is started first, which makes it the oldest effect and the one to
    // give way later.
    const VoiceId a = Start(shot), b = Start(shot), music = Start(level, true);
    ASSERT_NE(a, 0u);
    // Remembered now, because `a` is stopped by the time its channel is compared with that of the
    // voice replacing it.
    const int aChannel = backend->ChannelOf(a);
    EXPECT_EQ(backend->ChannelOf(music), SdlAudioBackend::kMusicChannel);
    EXPECT_NE(backend->ChannelOf(a), SdlAudioBackend::kMusicChannel);
    EXPECT_NE(backend->ChannelOf(a), backend->ChannelOf(b));
    EXPECT_EQ(backend->State(music), VoiceState::Playing);

    const VoiceId next = Start(win, true);
    EXPECT_EQ(backend->State(music), VoiceState::Stopped) << "new music ends the old";
    EXPECT_EQ(backend->ChannelOf(next), SdlAudioBackend::kMusicChannel);
    EXPECT_EQ(backend->State(a), VoiceState::Playing) << "effects are not touched";

    // Every effect channel busy: the oldest effect gives its channel up,
    // unless all of them loop.
    std::vector<VoiceId> effects{a, b};
    while (effects.size() < SdlAudioBackend::kChannels - 1) effects.push_back(Start(shot));
    // The music channel is not counted among the effects, so kChannels - 1 of them are playing at
    // this point and this one has to displace another.
    const VoiceId extra = Start(shot);
    EXPECT_EQ(backend->State(a), VoiceState::Stopped);
    EXPECT_EQ(backend->ChannelOf(extra), aChannel);
    EXPECT_EQ(backend->State(b), VoiceState::Playing);
    for (VoiceId v : effects) backend->Stop(v);
    backend->Stop(extra);
    // Looping alone does not turn a clip into music: these voices fill the effect channels, and
    // the next start finds none to take.
    for (int i = 1; i < SdlAudioBackend::kChannels; ++i) Start(shot, true);
    EXPECT_EQ(Start(shot), 0u) << "no looping effect is cut off";
}

TEST_F(SdlAudioBackendTest, PauseHoldsThePositionAndSeekMovesIt) {
    auto clip = Clip("Sounds/Long", 20);
    const VoiceId v = Start(clip, false, 5);
    // The position counts from the beginning of the clip and not from where the voice was started.
    EXPECT_GE(backend->Position(v), 5.0f);
    ASSERT_TRUE(WaitFor([&] { return backend->Position(v) > 5.05f; })) << "the device plays on";

    backend->SetPaused(v, true);
    EXPECT_EQ(backend->State(v), VoiceState::Paused);
    // Read after the pause, so the exact comparison following the sleep holds only if the position
    // stands still while the device keeps running.
    const float held = backend->Position(v);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(backend->Position(v), held);
    backend->SetPaused(v, false);
    EXPECT_EQ(backend->State(v), VoiceState::Playing);
    EXPECT_TRUE(WaitFor([&] { return backend->Position(v) > held; }));

    backend->Seek(v, 12);
    // The device may play on between the seek and the question, hence the wide tolerance.
    EXPECT_NEAR(backend->Position(v), 12, 0.5f);
    // 25 seconds lies beyond the 20 of this clip, so the seek ends the voice, and a stopped voice
    // reports position 0.
    backend->Seek(v, 25);
    EXPECT_EQ(backend->State(v), VoiceState::Stopped)
        << "past the end of a clip that does not loop";
    EXPECT_EQ(backend->Position(v), 0);
}

TEST_F(SdlAudioBackendTest, AShortClipEndsByItselfUnlessItLoops) {
    auto blip = Clip("Sounds/Blip", 0.05);
    const VoiceId once = Start(blip), looped = Start(blip, true);
    EXPECT_TRUE(WaitFor([&] { return backend->State(once) == VoiceState::Stopped; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(backend->State(looped), VoiceState::Playing) << "three times its length later";
    // Clearing the loop on a voice already playing lets it run to the end of the clip and stop
    // there.
    backend->SetLoop(looped, false);
    EXPECT_TRUE(WaitFor([&] { return backend->State(looped) == VoiceState::Stopped; }));
    // Both voices have ended by now; after this update a new effect gets channel 1 again instead
    // of a later one.
    backend->Update(0);
    EXPECT_EQ(backend->ChannelOf(Start(blip)), 1) << "ended voices give their channels back";

    backend->Stop(once);  // ended and stopped again: nothing happens
    EXPECT_EQ(backend->State(12345), VoiceState::Stopped) << "an unknown voice";
}

TEST_F(SdlAudioBackendTest, ClipsThatCannotBeDecodedStartNoVoiceAndAreTriedOnce) {
    WarningCatcher warnings;
    // Loading accepts bytes that are no sound; the failure shows only when a voice is started.
    auto broken = *AudioClip::LoadFile(content.Write("Sounds/Broken.ogg", "not a sound"));
    EXPECT_EQ(Start(broken), 0u);
    // The second start has to answer from the remembered failure, otherwise the count of warnings
    // below would be 4.
    EXPECT_EQ(Start(broken), 0u);
    EXPECT_EQ(Start(AudioClip::Make("Sounds/Coded", 1)), 0u)
        << "a clip made in code has no samples";
    auto gone = *AudioClip::LoadFile(content.Write("Sounds/Gone.wav", WavBytes(WavSpec{})));
    std::filesystem::remove(gone->file);
    EXPECT_EQ(Start(gone), 0u) << "a file removed since its clip was loaded";
    // Failed attempts count too: the broken file, the clip made in code and the removed file.
    EXPECT_EQ(backend->decodedCount(), 3u);
    EXPECT_EQ(warnings.lines.size(), 3u) << "each logged once";
}

TEST_F(SdlAudioBackendTest, AClipInAnotherFormatIsConvertedAndKeepsItsLength) {
    // Mono, 8 kHz, half a second (the generated effects are mono too).
    auto clip = *AudioClip::LoadFile(content.Write("Sounds/Mono.wav", WavBytes(WavSpec{})));
    const VoiceId v = Start(clip);
    ASSERT_NE(v, 0u);
    // 4000 frames at 8000 Hz last 0.5 seconds, so 0.45 is still inside. Taken as 44100 Hz frames
    // they would last only about 0.09 seconds and the seek would end the voice.
    backend->Seek(v, 0.45f);
    EXPECT_EQ(backend->State(v), VoiceState::Playing);
    EXPECT_NEAR(backend->Position(v), 0.45f, 0.03f);
    backend->Seek(v, 0.55f);
    EXPECT_EQ(backend->State(v), VoiceState::Stopped);
}

// Behind the audio system, a source plays, pauses and stops on the device.
TEST_F(SdlAudioBackendTest, ASourcePlaysThroughTheDeviceBehindTheSeam) {
    Engine engine;
    AudioSystem& audio = engine.Subsystem<AudioSystem>();
    // The backend now belongs to the audio system and the fixture's pointer is null, so it must
    // not be used below this line.
    audio.SetBackend(std::move(backend));
    auto* source = engine.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = Clip("Sounds/Speech", 0.1);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(WaitFor([&] {
        // The condition also drives the engine, one frame for each time it is asked, while the
        // device plays on its own thread.
        engine.Tick(kFrame);
        return !source->isPlaying();
    })) << "a clip that does not loop ends on its own";
}

// The disk driver writes what the device would play into a file.
TEST(SdlAudioBackendOutput, TheClipsSamplesReachTheDeviceFromTheStartTime) {
    TempContent content;
    const auto out = content.root() / "device.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    WarningCatcher quiet;
    auto backend = SdlAudioBackend::Open();
    ASSERT_NE(backend, nullptr);
    // Rate and channel count are checked first, because the ramp arrives unchanged only if both
    // match the file.
    ASSERT_EQ(backend->sampleRate(), kRate);
    ASSERT_EQ(backend->deviceChannels(), 2);
    auto clip = *AudioClip::LoadFile(content.Write("Sounds/Ramp.wav", RampWav(kRate)));
    // 0.5 seconds at 44100 Hz is frame 22050, the same point as the start time given below.
    const std::uint32_t from = kRate / 2;
    const VoiceId voice = backend->Start(clip, VoiceParams{false, 1, 0.5f});
    ASSERT_TRUE(WaitFor([&] { return backend->State(voice) == VoiceState::Stopped; }));
    // Closing the device finishes its file, which has to happen before it is read back.
    backend.reset();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(out, std::ios::binary);
    std::vector<std::int16_t> s;
    std::int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), 2)) s.push_back(v);
    // Find the first frame, then every frame after it must follow in order.
    std::size_t at = 0;
    // Frame 22050 is the pair (22050, 1). The search steps by two samples to stay on frame
    // boundaries and passes over silence written before the voice began.
    const std::int16_t first[2] = {std::int16_t(from & 0x7fff), std::int16_t(1 + (from >> 15))};
    while (at + 1 < s.size() && !(s[at] == first[0] && s[at + 1] == first[1])) at += 2;
    ASSERT_LT(at + 1, s.size()) << "the start frame never reached the device";
    // The left sample wraps on the way: frame 32767 is (32767, 1), the next is (0, 2) and the last
    // one, 44099, is (11331, 2).
    for (std::uint32_t i = from; i < static_cast<std::uint32_t>(kRate); ++i, at += 2) {
        ASSERT_LT(at + 1, s.size());
        ASSERT_EQ(s[at], std::int16_t(i & 0x7fff)) << "frame " << i;
        ASSERT_EQ(s[at + 1], std::int16_t(1 + (i >> 15))) << "frame " << i;
    }
    for (; at < s.size(); ++at) ASSERT_EQ(s[at], 0) << "silence after the end";
}

}  // namespace

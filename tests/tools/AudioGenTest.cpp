// audiogen: the WAV files are well formed, deterministic, unclipped, and
// the music loops are the right length and loop without a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "audiogen/AudioCatalogue.h"
#include "audiogen/Effects.h"
#include "audiogen/Sequencer.h"
#include "audiogen/Songs.h"
#include "audiogen/Wav.h"

namespace tools {
namespace {

using test::Le16;
using test::Le32;
using test::Tag;

// Samples keep the file's interleaved order, so channel c of frame f sits at f * channels + c. The
// zeros remain when the file is too short to hold a header.
struct WavInfo {
    int channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

// Parses the canonical 44-byte header EncodeWav16 writes; fails the test on
// anything else.
WavInfo ParseWav(const Bytes& b) {
    WavInfo w;
    // EXPECT records a failure and carries on, and ASSERT can't be used in a function that returns
    // a value, so the explicit return is what keeps the header reads in bounds.
    EXPECT_GE(b.size(), 44u);
    if (b.size() < 44) return w;
    EXPECT_EQ(Tag(b, 0), "RIFF");
    // The RIFF size leaves out the eight bytes of tag and size before it; the data size at 40
    // leaves out the whole 44-byte header.
    EXPECT_EQ(Le32(b, 4), b.size() - 8);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(Le32(b, 16), 16u);
    EXPECT_EQ(Le16(b, 20), 1u) << "PCM";
    w.channels = Le16(b, 22);
    w.rate = static_cast<int>(Le32(b, 24));
    w.bits = Le16(b, 34);
    // Two bytes per sample: stereo at 44100 gives 176400 bytes a second and a block of 4.
    EXPECT_EQ(Le32(b, 28), static_cast<std::uint32_t>(w.rate * w.channels * 2)) << "byte rate";
    EXPECT_EQ(Le16(b, 32), w.channels * 2) << "block align";
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(Le32(b, 40), b.size() - 44);
    // The bound leaves out a trailing odd byte. The cast to a signed type restores the sign, so
    // 0xFFFF becomes -1.
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        w.samples.push_back(static_cast<std::int16_t>(Le16(b, i)));
    return w;
}

int PeakOf(const WavInfo& w) {
    int peak = 0;
    // Widening to int first gives -32768 a magnitude, 32768, which sixteen signed bits can't hold.
    for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Returns a reference into the caller's list, so the list must outlive it; don't pass the result
// of AudioAssets() directly and keep the reference.
const Asset& Find(const std::vector<Asset>& assets, const std::string& name) {
    auto it =
        std::find_if(assets.begin(), assets.end(), [&](const Asset& a) { return a.name == name; });
    if (it == assets.end()) throw std::runtime_error("no asset " + name);
    return *it;
}

TEST(AudioCatalogue, NamesEveryClipTheGameLoadsByPath) {
    std::vector<Asset> assets = AudioAssets();
    std::set<std::string> names;
    for (const Asset& a : assets) {
        EXPECT_TRUE(names.insert(a.name).second) << "duplicate " << a.name;
        EXPECT_EQ(a.extension, ".wav");
        EXPECT_FALSE(a.description.empty()) << a.name;
        // rfind with position 0 can only match at the start, which makes it a prefix test.
        EXPECT_TRUE(a.name.rfind("Sounds/", 0) == 0 || a.name.rfind("BackGroundAudio/", 0) == 0)
            << a.name;
    }
    for (int level = 0; level <= 8; ++level) {
        EXPECT_TRUE(names.count("BackGroundAudio/Level" + std::to_string(level))) << level;
    }
    for (const char* n : {"BackGroundAudio/Win", "BackGroundAudio/Start", "BackGroundAudio/Menu"}) {
        EXPECT_TRUE(names.count(n)) << n;
    }
}

TEST(AudioCatalogue, EverySongLoopsForThirtyToSixtySeconds) {
    for (const music::SongSpec& song : music::AllSongs()) {
        double seconds = static_cast<double>(music::LoopFrames(song)) / music::kRate;
        EXPECT_GE(seconds, 30.0) << song.name;
        EXPECT_LE(seconds, 60.0) << song.name;
    }
}

TEST(AudioGen, WritesTheSameEffectFilesOnEveryRun) {
    test::TempDir a("a"), b("b");
    std::vector<Asset> assets = AudioAssets();
    ASSERT_EQ(WriteAssets(a.path(), assets, "Sounds/", 1), 0);
    // The runs differ in their last argument, 1 and 3, and must still give the same bytes. The
    // count below is that of the effects alone, so the prefix has to keep the songs out.
    ASSERT_EQ(WriteAssets(b.path(), assets, "Sounds/", 3), 0);
    auto first = test::ReadTree(a.path()), second = test::ReadTree(b.path());
    EXPECT_EQ(first.size(), AllEffects().size());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [path, bytes] : first) {
        // With equal sizes, finding each path of the first tree in the second proves the two sets
        // of paths equal. The assertion also stops the test before at() could throw.
        ASSERT_TRUE(second.count(path)) << path;
        EXPECT_TRUE(bytes == second.at(path)) << path << " differs between runs";
    }
}

TEST(AudioGen, EffectsAreShortMonoAndUnclipped) {
    for (const Asset& a : AudioAssets()) {
        if (a.name.rfind("Sounds/", 0) != 0) continue;
        WavInfo w = ParseWav(a.make());
        EXPECT_EQ(w.channels, 1) << a.name;
        EXPECT_EQ(w.rate, 44100) << a.name;
        EXPECT_EQ(w.bits, 16) << a.name;
        // Samples equal frames only because effects are mono.
        double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GT(seconds, 0.01) << a.name;
        EXPECT_LT(seconds, 5.0) << a.name;
        // The encoder clamps to 32767, so an overdriven effect would peak there and fail the upper
        // bound.
        int peak = PeakOf(w);
        EXPECT_LT(peak, 32000) << a.name << " clips";
        EXPECT_GT(peak, 8000) << a.name << " is too quiet";
    }
}

// The largest step between neighbouring frames, over all channels.
int StepAt(const WavInfo& w, std::size_t frameA, std::size_t frameB) {
    int step = 0;
    for (int c = 0; c < w.channels; ++c) {
        // The subtraction is done in int, so even a swing from -32768 to 32767, a step of 65535,
        // doesn't overflow.
        step = std::max(step, std::abs(w.samples[frameA * w.channels + c] -
                                       w.samples[frameB * w.channels + c]));
    }
    return step;
}

// A loop is seamless when going from its last frame back to its first is a
// step like any other in it: not larger than the 99.9th percentile of steps.
void ExpectSeamless(const WavInfo& w, const std::string& name) {
    std::size_t frames = w.samples.size() / w.channels;
    // Guarantees a non-empty step list for the index below. A failure leaves only this helper, not
    // the test that called it.
    ASSERT_GT(frames, 1000u);
    std::vector<int> steps;
    for (std::size_t f = 1; f < frames; ++f) steps.push_back(StepAt(w, f - 1, f));
    std::sort(steps.begin(), steps.end());
    // A loop of 44100 frames has 44099 steps and picks index 44054, leaving 44 larger or equal
    // ones above it. Using the maximum instead would let one sharp attack excuse a click at the
    // loop point.
    int typical = steps[steps.size() * 999 / 1000];
    EXPECT_LE(StepAt(w, frames - 1, 0), typical) << name << " has a step at its loop point";
}

TEST(AudioGen, LoopingEffectsLoopSeamlessly) {
    std::vector<Asset> assets = AudioAssets();
    for (const char* name : {"Sounds/Flame_Loop", "Sounds/Engine_Loop"})
        ExpectSeamless(ParseWav(Find(assets, name).make()), name);
}

TEST(AudioGen, MusicIsDeterministicStereoUnclippedAndSeamless) {
    std::vector<Asset> assets = AudioAssets();
    const Asset& win = Find(assets, "BackGroundAudio/Win");  // the shortest loop
    // Both renders come from the same asset, so make() must not use up or change what it captured.
    Bytes first = win.make(), second = win.make();
    EXPECT_TRUE(first == second) << "two renders differ";
    WavInfo w = ParseWav(first);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 44100);
    for (const music::SongSpec& song : music::AllSongs()) {
        if (song.name == win.name) {
            // Stereo holds two samples a frame. The render must be exactly one loop long, so a
            // ringing tail can't be left on the end.
            EXPECT_EQ(w.samples.size() / 2, music::LoopFrames(song));
        }
    }
    EXPECT_LT(PeakOf(w), 32000) << "clips";
    ExpectSeamless(w, win.name);
}

TEST(Sequencer, MelodyNotesStayInTheSongsScale) {
    for (const music::SongSpec& song : music::AllSongs()) {
        std::set<int> pitchClasses;
        // Reducing to twelve pitch classes ignores the octave: root 57 plus interval 3 is 60,
        // class 0, so 48 and 72 pass as well.
        for (int i : song.scale.intervals) pitchClasses.insert((song.scale.root + i) % 12);
        // Event part numbers count the drums first, then the parts: with three drums and the
        // melody second among the parts, the melody is number 4. Without an 'm' part the search
        // ends one past the last number.
        std::size_t melody = song.drums.size();
        while (melody < song.drums.size() + song.parts.size() &&
               song.parts[melody - song.drums.size()].tag != 'm')
            ++melody;
        std::size_t count = 0;
        for (const music::Event& e : music::Schedule(song)) {
            if (e.part != melody) continue;
            ++count;
            EXPECT_TRUE(pitchClasses.count(static_cast<int>(e.note.midi) % 12))
                << song.name << " note " << e.note.midi;
        }
        // Without this, a song whose melody is missing or silent would pass, as the scale check
        // would never run.
        EXPECT_GT(count, 0u) << song.name << " has no melody";
    }
}

TEST(Wav, EncodesClampedSixteenBitSamples) {
    Sound s(22050, 1, 4);
    s.samples = {0.0f, 0.5f, 2.0f, -2.0f};
    Bytes b = EncodeWav16(s);
    WavInfo w = ParseWav(b);
    EXPECT_EQ(w.rate, 22050);
    ASSERT_EQ(w.samples.size(), 4u);
    EXPECT_EQ(w.samples[0], 0);
    // Full scale is 32767, so 0.5 gives 16383.5, expected to round up to 16384. Values beyond one
    // clamp symmetrically, which is why the lowest is -32767 and not -32768.
    EXPECT_EQ(w.samples[1], 16384);
    EXPECT_EQ(w.samples[2], 32767);
    EXPECT_EQ(w.samples[3], -32767);
}

}  // namespace
}  // namespace tools

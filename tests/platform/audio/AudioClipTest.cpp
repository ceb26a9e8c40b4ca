/*
 * Writes small WAV files to a temporary folder and checks the length worked out from their
 * headers. When a header cannot be read, ReadWavHeader returns an error, but AudioClip::LoadFile
 * still gives a clip, marked as having no known length, and logs one line.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioTestSupport.h"

using namespace engine;
using namespace std::string_literals;

namespace {

TEST(AudioClipTest, WavHeadersGiveTheLength) {
    audiotest::TempContent content;
    struct Case {
        const char* name;
        audiotest::WavSpec spec;
        float seconds;
    };
    // Length is whole frames divided by sample rate. In the last row 7999 bytes of 2-byte frames
    // hold 3999 whole ones, and 3999 / 8000 is 0.499875 s.
    const Case cases[] = {
        {"canonical 16-bit mono", {}, 0.5f},
        {"8-bit stereo", {.channels = 2, .sampleRate = 22050, .bits = 8, .frames = 22050}, 1.0f},
        {"other chunks before the data are skipped", {.listChunkFirst = true}, 0.5f},
        {"a data size past the end of the file is cut", {.claimedDataBytes = 1 << 30}, 0.5f},
        {"a partial last frame is not counted",
         {.frames = 4000, .claimedDataBytes = 7999},
         0.499875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = content.Write(std::string(c.name) + ".wav", audiotest::WavBytes(c.spec));
        auto h = ReadWavHeader(file);
        ASSERT_TRUE(h) << h.error();
        EXPECT_EQ(h->channels, c.spec.channels);
        EXPECT_NEAR(h->Seconds(), c.seconds, 1e-6f);
    }
}

TEST(AudioClipTest, AnUnreadableHeaderLeavesTheLengthUnknown) {
    audiotest::TempContent content;
    std::string wav = audiotest::WavBytes({});
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // The first 36 bytes are the RIFF header and the fmt chunk, so the cut falls just before the
    // data chunk. The s suffix keeps the zero bytes, at which a plain literal would end.
    const Case cases[] = {
        {"not a wav", "OggS and more", "not a RIFF/WAVE file"},
        {"no data chunk", wav.substr(0, 36), "no data chunk"},
        {"data before fmt", "RIFF\0\0\0\0WAVEdata\0\0\0\0"s, "data chunk before the fmt chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = content.Write(std::string(c.name) + ".wav", c.bytes);
        auto h = ReadWavHeader(file);
        ASSERT_FALSE(h);
        EXPECT_EQ(h.error(), c.error);

        audiotest::WarningCatcher log;
        auto clip = AudioClip::LoadFile(file);
        ASSERT_TRUE(clip) << "a bad header is logged, not a load error";
        EXPECT_FALSE((*clip)->lengthKnown);
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

}  // namespace

#pragma once
// A song is data: tempo, key, chords, patterns and an arrangement. The
// sequencer (Sequencer.h) turns it into a seamless stereo loop.
//
// Patterns are strings with one character per sixteenth note:
//   drums   'x' hit, 'o' softer, 'g' ghost, '.' rest
//   bass    '1' root, '3' third, '5' fifth, '7' seventh, '8' root an octave
//           up, 'l' root an octave down, '-' hold the last note, '.' rest
//   arp     '0'..'6' chord tones counted upward from the root (3 = root an
//           octave up), '-' hold, '.' rest
//   lead    'x' note onset, '-' hold, '.' rest (pitches are composed from
//           the scale and the chords, see Sequencer.cpp)
// A pattern shorter than the bar repeats; a longer one spans several bars.
#include <cstdint>
#include <string>
#include <vector>

#include "audiogen/Instruments.h"

namespace tools::music {

struct Scale {
    int root = 57;               // MIDI note of degree 0
    std::vector<int> intervals;  // semitones above the root, one octave
};

// Common modes.
Scale Minor(int root);
Scale Major(int root);
Scale Dorian(int root);
Scale Phrygian(int root);
Scale HarmonicMinor(int root);

struct DrumPart {
    char tag;  // the letter that switches it on in the arrangement
    Instrument instrument;
    std::string pattern;
    float gain = 1.0f;
    float pan = 0.0f;    // -1 left .. 1 right
    float midi = 45.0f;  // toms only
};

struct TonalPart {
    char tag;
    Instrument instrument;
    std::string pattern;  // empty for pads: they hold each chord
    int octave = 0;       // octaves above the scale's root
    float gain = 1.0f;
    float pan = 0.0f;
    float reverb = 0.2f;  // send level
    float delay = 0.0f;   // send level
    bool wide = false;    // chord notes spread left to right instead of `pan`
};

struct SongSpec {
    std::string name;  // resource path, e.g. "BackGroundAudio/Level1"
    std::string description;
    float bpm = 110.0f;
    float swing = 0.0f;  // 0..0.5 of a sixteenth, delays the off-beat sixteenths
    Scale scale;
    std::vector<int> chords;  // scale degree of each bar's chord, repeating
    bool sevenths = false;    // four-note chords for pads and arps
    std::vector<DrumPart> drums;
    std::vector<TonalPart> parts;  // tags: 'b' bass, 'p' pads, 'a' arps, 'm' melody, others free
    // One string per four bars: the tags playing in them. Its length sets
    // the song's length.
    std::vector<std::string> arrangement;
    // Melody rhythms, two bars each: the A phrase and the answering B phrase.
    std::string melodyA, melodyB;
    float reverbSize = 0.6f;
    float delayBeats = 0.75f;  // echo time of the delay send, in beats
    std::uint64_t seed = 1;
};

// Frames in one loop of `song` at kRate.
std::size_t LoopFrames(const SongSpec& song);

}  // namespace tools::music

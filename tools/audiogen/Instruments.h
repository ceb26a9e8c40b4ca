#pragma once
// The music's instruments. Each renders one note to a mono sound that holds
// the whole note, release tail included; the sequencer pans and places it.
#include <cstdint>

#include "audiogen/Sound.h"

namespace tools::music {

inline constexpr int kRate = 44100;

enum class Instrument {
    // Drums (pitch is ignored except by Tom).
    Kick,
    Snare,
    Clap,
    HatClosed,
    HatOpen,
    Shaker,
    Tom,
    Crash,
    // Bass.
    BassSub,
    BassSaw,
    BassPluck,
    // Chords.
    PadWarm,
    PadGlass,
    PadChoir,
    Strings,
    EPiano,
    // Lines.
    LeadSoft,
    LeadFlute,
    LeadSaw,
    Pluck,
    Bell,
    Brass,
};

struct Note {
    float midi = 60.0f;      // pitch, MIDI note number
    float gate = 0.25f;      // seconds held before release
    float velocity = 1.0f;   // 0..1
    std::uint64_t seed = 1;  // noise and oscillator phases
};

// Renders `note` on `instrument`. The result starts at the note's onset.
Sound Render(Instrument instrument, const Note& note);

// True for the drum instruments.
bool IsDrum(Instrument instrument);

}  // namespace tools::music

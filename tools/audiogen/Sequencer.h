#pragma once
// Turns a SongSpec into sound: composes the melody, schedules every note,
// renders the instruments, mixes with reverb and delay, and masters.
//
// The loop is seamless by construction: notes that ring past the loop's end
// are wrapped onto its start, and the reverb and delay run over the loop
// twice so that their tails at the start are the ones left by its end.
#include <vector>

#include "audiogen/Song.h"
#include "audiogen/Sound.h"

namespace tools::music {

// One scheduled note, for tests and for the curious.
struct Event {
    std::size_t part;  // index into drums, then parts
    double seconds;    // onset from the loop's start
    Note note;
};

// Every note of one loop, in order of parts.
std::vector<Event> Schedule(const SongSpec& song);

// The finished stereo loop at kRate.
Sound RenderSong(const SongSpec& song);

}  // namespace tools::music

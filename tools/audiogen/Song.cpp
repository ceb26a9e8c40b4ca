/*
 * Builds the seven-note scales that songs choose from and works out how many sample frames a loop
 * lasts at its tempo.
 */
#include "audiogen/Song.h"

#include <cmath>

namespace tools::music {

Scale Minor(int root) {
    return {root, {0, 2, 3, 5, 7, 8, 10}};
}
Scale Major(int root) {
    return {root, {0, 2, 4, 5, 7, 9, 11}};
}
Scale Dorian(int root) {
    return {root, {0, 2, 3, 5, 7, 9, 10}};
}
Scale Phrygian(int root) {
    return {root, {0, 1, 3, 5, 7, 8, 10}};
}
Scale HarmonicMinor(int root) {
    return {root, {0, 2, 3, 5, 7, 8, 11}};
}

std::size_t LoopFrames(const SongSpec& song) {
    double bars = 4.0 * static_cast<double>(song.arrangement.size());
    // Four blocks at 120 BPM are 16 bars, so 32 seconds and 1411200 frames.
    double seconds = bars * 4.0 * 60.0 / static_cast<double>(song.bpm);
    return static_cast<std::size_t>(std::llround(seconds * kRate));
}

}  // namespace tools::music

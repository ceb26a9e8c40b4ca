// The songs. Letters in the arrangements switch parts on for four bars:
//   k kick, s snare, c clap, h closed hat, o open hat, x shaker, t toms,
//   z crash (on the block's first beat), b bass, p pads, a arp, m melody,
//   r a second chord part (strings or stabs).
#include "audiogen/Songs.h"

namespace tools::music {
namespace {

using I = Instrument;

// Four bars of silence but a crash on the first beat.
const std::string kCrashEvery4 = "x" + std::string(63, '.');

// The pattern is 64 steps, as long as one arrangement block, so its single hit lands on the first
// step of each block that lists 'z'. A 16-step pattern would crash on every bar.
DrumPart Crash() {
    return {'z', I::Crash, kCrashEvery4, 0.45f, 0.3f};
}

SongSpec Start() {
    SongSpec s;
    s.name = "BackGroundAudio/Start";
    s.description = "Title screen: slow, dark and heroic; D minor, 84 BPM, choir, toms and horns.";
    s.bpm = 84.0f;
    s.scale = Minor(50);  // D3
    // Degree 5 is 50 + 8 = 58, so bar 1 is B flat, D and F. The choir folds notes of 62 or more
    // down an octave, which turns 58, 62, 65 into 58, 50, 53.
    s.chords = {0, 5, 2, 6};
    // Patterns are read by the step counted from the loop's start, so the first half of the
    // 32-step tom pattern falls on even bars and the second half on odd ones. The tom has to spell
    // out its pan because the fields are positional and its pitch comes last.
    s.drums = {{'k', I::Kick, "x.........x.....", 0.8f},
               {'t', I::Tom, "........x.....x.x.......x...x.x.", 0.6f, -0.3f, 43.0f},
               {'s', I::Snare, "............x...", 0.5f},
               {'h', I::Shaker, "..x...x...x...x.", 0.25f, 0.4f},
               Crash()};
    // The empty patterns make both 'p' and 'r' pads on the same chords, 'r' an octave higher. A
    // wide part ignores its pan, written here only to reach the later fields; the place comes from
    // the MIDI pitch modulo 3, so notes an octave apart sit together.
    s.parts = {{'b', I::BassSub, "1-------1---5---", -1, 0.9f, 0.0f, 0.05f},
               {'p', I::PadChoir, "", 0, 0.55f, 0.0f, 0.5f, 0.0f, true},
               {'r', I::Strings, "", 1, 0.3f, 0.0f, 0.4f, 0.0f, true},
               {'m', I::Brass, "", 0, 0.55f, 0.1f, 0.35f, 0.15f}};
    // The melody's eight-bar form is counted from bar 0 whether or not 'm' is on. Here 'm' enters
    // at bar 4, so the B phrase is heard first and the theme only from bar 8.
    s.arrangement = {"pbt", "pbktmz", "pbktshmr", "pbktshrz"};
    // Both rhythms must cover 32 steps, the span the composer reads. The A rhythm also needs at
    // least three onsets, or its repeats are not varied.
    s.melodyA =
        "x-------x---x---"
        "x-------x-------";
    s.melodyB =
        "x---x---x---x---"
        "x-x-x---x-------";
    s.reverbSize = 0.85f;
    s.seed = 11;
    return s;
}

SongSpec Menu() {
    SongSpec s;
    s.name = "BackGroundAudio/Menu";
    s.description =
        "Level select: light and bouncy; F major, 100 BPM, electric piano, plucks and bells.";
    s.bpm = 100.0f;
    // A step lasts 0.15 s here, so odd steps come 0.018 s late. That moves the bass notes on steps
    // 3 and 11, the last hat and the soft shaker hits; everything else starts on even steps and
    // stays straight.
    s.swing = 0.12f;
    s.scale = Major(53);  // F3
    s.chords = {0, 4, 5, 3};
    // With four tones in a chord the arp digits wrap at 4, not 3: '3' is the seventh and '4' the
    // root an octave up. Over the first chord, "0.2.1.3.2.4.3.5." plays 53, 60, 57, 64, 60, 65,
    // 64, 69. The melody may land on sevenths too.
    s.sevenths = true;
    s.drums = {{'k', I::Kick, "x.....x...x.....", 0.8f},
               {'c', I::Clap, "....x.......x...", 0.5f, 0.1f},
               {'h', I::HatClosed, "x.x.x.x.x.x.x.xo", 0.3f, 0.3f},
               {'x', I::Shaker, "xoxoxoxoxoxoxoxo", 0.2f, -0.4f}};
    s.parts = {{'b', I::BassPluck, "1..1..5.8..5..3.", -2, 0.8f, 0.0f, 0.05f},
               {'p', I::EPiano, "", 0, 0.5f, 0.0f, 0.3f, 0.0f, true},
               {'a', I::Pluck, "0.2.1.3.2.4.3.5.", 0, 0.35f, 0.3f, 0.25f, 0.25f},
               {'m', I::Bell, "", 0, 0.45f, -0.2f, 0.35f, 0.3f}};
    s.arrangement = {"pbkx", "pbkchma", "pbkchxam", "pbkcha"};
    s.melodyA =
        "x.x.x...x.x.x..."
        "x.x.x...x-------";
    s.melodyB =
        "x...x.x.x...x.x."
        "x.x.x.x.x-------";
    s.seed = 12;
    return s;
}

SongSpec Tutorial() {
    SongSpec s;
    s.name = "BackGroundAudio/Level0";
    s.description = "Tutorial: calm and friendly; C major, 88 BPM, glass pads, plucks and flute.";
    s.bpm = 88.0f;
    s.scale = Major(48);  // C3
    s.chords = {0, 5, 3, 4};
    s.drums = {{'k', I::Kick, "x.......x.......", 0.7f},
               {'c', I::Clap, "........x.......", 0.35f},
               {'x', I::Shaker, "..x...x...x...xo", 0.3f, 0.3f},
               {'h', I::HatClosed, "x...x...x...x...", 0.15f, -0.3f}};
    // These chords are triads, so the arp's '3' is the root an octave up: 60, 64, 67, 72, 67, 64
    // over the first chord, with octave 1 added.
    s.parts = {{'b', I::BassSub, "1-------5---3---", -1, 0.8f, 0.0f, 0.05f},
               {'p', I::PadGlass, "", 1, 0.5f, 0.0f, 0.4f, 0.0f, true},
               {'a', I::Pluck, "0..1..2.3..2..1.", 1, 0.35f, -0.3f, 0.3f, 0.3f},
               {'m', I::LeadFlute, "", 1, 0.5f, 0.15f, 0.35f, 0.2f}};
    // Only whether a letter is present counts, not its place in the string. The last two blocks
    // both have 'm', so bars 8 to 15 carry one complete round of the melody.
    s.arrangement = {"pa", "pbkxa", "pbkxcma", "pbkxchm"};
    // The last two onsets, steps 16 and 28, are the ones that get new pitches when the theme
    // returns; the other notes only move to fit the chords.
    s.melodyA =
        "x---x---x-x-x---"
        "x-----------x---";
    s.melodyB =
        "x-x-x---x---x---"
        "x---x---x-------";
    s.seed = 10;
    return s;
}

SongSpec Level1() {
    SongSpec s;
    s.name = "BackGroundAudio/Level1";
    s.description = "Level 1, the town street: tense night walk; E minor, 108 BPM.";
    s.bpm = 108.0f;
    s.scale = Minor(52);  // E3
    // The repeated 0 is one chord two bars long to the pads: they strike once and hold for about
    // 4.36 s. Bass and arp restart their pattern on each bar regardless.
    s.chords = {0, 0, 5, 6};
    s.drums = {{'k', I::Kick, "x.....x.x.......", 0.85f},
               {'s', I::Snare, "....x.......x..g", 0.55f},
               {'h', I::HatClosed, "x.x.x.x.x.x.x.x.", 0.3f, 0.3f},
               {'o', I::HatOpen, "......x.......x.", 0.2f, -0.3f},
               Crash()};
    s.parts = {{'b', I::BassSaw, "1.1.1.1.1.1.5.8.", -2, 0.75f, 0.0f, 0.03f},
               {'p', I::PadWarm, "", 0, 0.4f, 0.0f, 0.4f, 0.0f, true},
               {'a', I::Pluck, "0.1.2.1.3.2.1.2.", 1, 0.3f, 0.35f, 0.2f, 0.25f},
               {'m', I::LeadSoft, "", 0, 0.45f, -0.15f, 0.3f, 0.25f}};
    // Five blocks make 20 bars, which is not a whole number of eight-bar melody rounds. Leaving
    // 'm' out of the last block means the melody is heard as one full round, bars 8 to 15, and not
    // cut off after a half.
    s.arrangement = {"pah", "pbkshaz", "pbkshoma", "pbkshom", "pbkah"};
    s.melodyA =
        "x--x--x-x--x----"
        "x--x--x-x-------";
    s.melodyB =
        "x-x-x-x-x--x--x-"
        "x-------x-------";
    s.seed = 1;
    return s;
}

SongSpec Level2() {
    SongSpec s;
    s.name = "BackGroundAudio/Level2";
    s.description = "Level 2, the arena of graves: dark and driving; A phrygian, 124 BPM, choir.";
    s.bpm = 124.0f;
    s.scale = Phrygian(57);  // A3
    // Degree 1 is only a semitone above the root, so the chords run A minor, B flat major, A
    // minor, G minor.
    s.chords = {0, 1, 0, 6};
    s.drums = {{'k', I::Kick, "x...x...x...x...", 0.9f},
               {'c', I::Clap, "....x.......x...", 0.5f},
               {'h', I::HatClosed, "..x...x...x...x.", 0.35f, 0.25f},
               {'x', I::Shaker, "xoxoxoxoxoxoxoxo", 0.2f, -0.35f},
               {'t', I::Tom, "..............xx", 0.5f, 0.2f, 40.0f},
               Crash()};
    s.parts = {{'b', I::BassSaw, "1.11.1.11.1.1.8.", -2, 0.7f, 0.0f, 0.02f},
               {'p', I::PadChoir, "", 0, 0.45f, 0.0f, 0.45f, 0.0f, true},
               {'a', I::Pluck, "0.2.3.2.0.2.4.2.", 0, 0.3f, -0.35f, 0.2f, 0.3f},
               {'m', I::LeadSaw, "", 0, 0.4f, 0.15f, 0.3f, 0.25f}};
    // The last block covers bars 20 to 23, the second half of a melody round, so the loop closes
    // on the phrase whose final note is moved to the nearest root.
    s.arrangement = {"pbkh", "pbkchxz", "pbkchxmt", "pbkchxam", "pbkaxz", "pbkchxamt"};
    s.melodyA =
        "x-x.x-x.x-x.x---"
        "x-x.x-x.x-------";
    s.melodyB =
        "x.x.x.x.x---x---"
        "x.x.x.x.x-------";
    s.reverbSize = 0.75f;
    s.seed = 2;
    return s;
}

SongSpec Level3() {
    SongSpec s;
    s.name = "BackGroundAudio/Level3";
    s.description = "Level 3, the locked door and the chest: mysterious; D dorian, 96 BPM, bells.";
    s.bpm = 96.0f;
    s.scale = Dorian(50);  // D3
    // Eight chords span two blocks and match the melody's eight-bar round. The theme is composed
    // over 0 and 3; at the end of the round its beat notes are refitted to 3 and 4. The raised
    // sixth of the scale makes chord 3 G major (55, 59, 62).
    s.chords = {0, 3, 0, 3, 6, 2, 3, 4};
    s.drums = {{'k', I::Kick, "x.........x.....", 0.8f},
               {'s', I::Snare, "........x.......", 0.45f},
               {'x', I::Shaker, "x.xox.xox.xox.xo", 0.25f, 0.35f},
               {'h', I::HatClosed, "..x...x...x...x.", 0.2f, -0.3f}};
    // Holds set the length: the bass plays six steps, two steps, rests for two, then holds the
    // fifth for six.
    s.parts = {{'b', I::BassSub, "1-----1-..5-----", -1, 0.85f, 0.0f, 0.05f},
               {'p', I::PadGlass, "", 0, 0.45f, 0.0f, 0.45f, 0.0f, true},
               {'a', I::Bell, "0..2..1..3..2...", 1, 0.3f, 0.3f, 0.35f, 0.35f},
               {'m', I::LeadFlute, "", 0, 0.45f, -0.2f, 0.35f, 0.2f}};
    s.arrangement = {"pa", "pbkxa", "pbkxsm", "pbkxshma"};
    s.melodyA =
        "x---x-x-x-------"
        "x---x---x-x-----";
    s.melodyB =
        "x-x-x---x-x-x---"
        "x-------x-------";
    s.reverbSize = 0.8f;
    s.seed = 3;
    return s;
}

SongSpec Level4() {
    SongSpec s;
    s.name = "BackGroundAudio/Level4";
    s.description = "Level 4, the fence and the car: fast action; G minor, 132 BPM, strings.";
    s.bpm = 132.0f;
    s.scale = Minor(55);  // G3
    s.chords = {0, 5, 2, 6};
    s.drums = {{'k', I::Kick, "x.....x...x.x...", 0.9f},
               {'s', I::Snare, "....x.......x...", 0.6f},
               {'h', I::HatClosed, "xoxoxoxoxoxoxoxo", 0.25f, 0.3f},
               {'o', I::HatOpen, "..............x.", 0.2f, -0.3f},
               {'t', I::Tom, "............x.xx", 0.45f, -0.2f, 45.0f},
               Crash()};
    // With no rests, the arp fills each sixteenth: 67, 70, 74, 79 over the first chord. The cycle
    // is four steps long, so the accent on each beat always falls on '0'.
    s.parts = {{'b', I::BassSaw, "1.1.1.1.8.1.1.5.", -2, 0.75f, 0.0f, 0.02f},
               {'p', I::Strings, "", 0, 0.4f, 0.0f, 0.35f, 0.0f, true},
               {'a', I::Pluck, "0123012301230123", 1, 0.22f, 0.4f, 0.15f, 0.2f},
               {'m', I::LeadSaw, "", 0, 0.4f, -0.1f, 0.25f, 0.25f}};
    s.arrangement = {"pbkh", "pbkshz", "pbkshoma", "pbkshomt", "pbkhaz", "pbkshoamt"};
    s.melodyA =
        "x-x.x-x.x-x.x---"
        "x-x.x-x.x-------";
    s.melodyB =
        "x--x--x-x--x--x-"
        "x-------x-x-x---";
    s.seed = 4;
    return s;
}

SongSpec Level5() {
    SongSpec s;
    s.name = "BackGroundAudio/Level5";
    s.description =
        "Level 5, the burning engine towers: industrial and heavy; C harmonic minor, 116 BPM, "
        "brass.";
    s.bpm = 116.0f;
    s.scale = HarmonicMinor(48);  // C3
    // The raised seventh turns chord 4 into G major (55, 59, 62), which pulls back to C minor when
    // the four bars repeat.
    s.chords = {0, 0, 5, 4};
    s.drums = {{'k', I::Kick, "x..x..x...x..x..", 0.9f},
               {'c', I::Clap, "....x.......x...", 0.55f},
               {'h', I::HatClosed, "x.xxx.xxx.xxx.xx", 0.25f, 0.3f},
               {'t', I::Tom, "..........x..x.x", 0.5f, -0.25f, 41.0f},
               Crash()};
    // 'r' has a pattern here, so it is scheduled like an arp and not as a pad: short single root
    // notes on steps 0, 3 and 6. It is not wide, so its pan counts.
    s.parts = {{'b', I::BassPluck, "1..1..1.1..1.8.5", -1, 0.8f, 0.0f, 0.02f},
               {'p', I::PadWarm, "", 0, 0.4f, 0.0f, 0.4f, 0.0f, true},
               {'r', I::Brass, "0..0..0.........", 0, 0.3f, -0.3f, 0.25f, 0.1f},  // stabs
               {'m', I::Brass, "", 0, 0.5f, 0.1f, 0.3f, 0.2f}};
    s.arrangement = {"pbkh", "pbkchrz", "pbkchmt", "pbkchrmt", "pbkhz"};
    s.melodyA =
        "x-------x---x-x-"
        "x-------x-------";
    s.melodyB =
        "x---x---x---x---"
        "x-x-x-x-x-------";
    s.seed = 5;
    return s;
}

SongSpec Level6() {
    SongSpec s;
    s.name = "BackGroundAudio/Level6";
    s.description = "Level 6, the aeroplane on the runway: urgent breakbeat; B minor, 140 BPM.";
    s.bpm = 140.0f;
    s.scale = Minor(47);  // B2
    s.chords = {0, 6, 5, 6};
    // Kick and snare patterns are two bars long against one-bar hats, so the beat changes between
    // even and odd bars. An extra or missing character would make a pattern drift against the
    // bars.
    s.drums = {{'k', I::Kick, "x.........x.....x.x.......x.....", 0.9f},
               {'s', I::Snare, "....x.......x.......x.......x..g", 0.6f},
               {'h', I::HatClosed, "xoxoxoxoxoxoxoxo", 0.22f, 0.3f},
               {'o', I::HatOpen, "......x.......x.", 0.15f, -0.3f},
               Crash()};
    s.parts = {{'b', I::BassSub, "1-....1-..1-.5-.", -1, 0.9f, 0.0f, 0.02f},
               {'p', I::PadWarm, "", 1, 0.35f, 0.0f, 0.4f, 0.0f, true},
               {'a', I::Pluck, "0.1.2.3.4.3.2.1.", 1, 0.28f, -0.35f, 0.2f, 0.3f},
               {'m', I::LeadSoft, "", 1, 0.42f, 0.15f, 0.3f, 0.25f}};
    s.arrangement = {"pbha", "pbkshaz", "pbkshom", "pbkshoam", "pbkhaz", "pbkshom"};
    // These rhythms are the same as in Level1. The pitches are composed anew from this song's
    // seed, scale and chords, so the tune is its own.
    s.melodyA =
        "x--x--x-x--x----"
        "x--x--x-x-------";
    s.melodyB =
        "x-x-x-x-x--x--x-"
        "x-------x-------";
    s.seed = 6;
    return s;
}

SongSpec Level7() {
    SongSpec s;
    s.name = "BackGroundAudio/Level7";
    s.description = "Level 7, the truck and the boat: a chase; F# minor, 150 BPM, octave bass.";
    s.bpm = 150.0f;
    s.scale = Minor(54);  // F#3
    s.chords = {0, 5, 3, 4};
    // The four tom hits in a bar use the four seeds in turn, so neighbours differ while each bar's
    // fill is the same.
    s.drums = {{'k', I::Kick, "x...x...x...x.x.", 0.9f},
               {'s', I::Snare, "....x.......x...", 0.6f},
               {'h', I::HatClosed, "x.x.x.x.x.x.x.x.", 0.3f, 0.3f},
               {'o', I::HatOpen, "..x...x...x...x.", 0.15f, -0.3f},
               {'t', I::Tom, "............xxxx", 0.45f, 0.2f, 43.0f},
               Crash()};
    // The bass alternates 30 and 42 over the first chord, and 'l' on step 14 drops to 18. Each
    // note takes one 0.1 s step and is held for 0.085 s.
    s.parts = {{'b', I::BassSaw, "18181818181818l8", -2, 0.7f, 0.0f, 0.02f},
               {'p', I::Strings, "", 0, 0.4f, 0.0f, 0.35f, 0.0f, true},
               {'a', I::Pluck, "0.2.4.2.0.2.4.2.", 1, 0.22f, 0.35f, 0.15f, 0.2f},
               {'m', I::LeadSaw, "", 0, 0.4f, -0.15f, 0.25f, 0.25f}};
    s.arrangement = {"pbkh",   "pbkshz",  "pbkshom",  "pbkshoamt",
                     "pbkhaz", "pbkshom", "pbkshoam", "pbkshoamt"};
    s.melodyA =
        "x-x.x-x.x-x.x---"
        "x-x.x-x.x-------";
    s.melodyB =
        "x.x.x.x.x---x---"
        "x.x.x.x.x-------";
    s.seed = 7;
    return s;
}

SongSpec Level8() {
    SongSpec s;
    s.name = "BackGroundAudio/Level8";
    s.description =
        "Level 8, the hall of collectables: the epic last stand; C# harmonic minor, 120 BPM.";
    s.bpm = 120.0f;
    s.scale = HarmonicMinor(49);  // C#3
    // The raised seventh makes the last chord G sharp major (56, 60, 63), leading back to C sharp
    // minor.
    s.chords = {0, 5, 3, 4};
    s.drums = {{'k', I::Kick, "x.......x.x.....", 0.9f},
               {'s', I::Snare, "....x.......x...", 0.6f},
               {'t', I::Tom, "x.....x.....x.x.", 0.45f, -0.25f, 40.0f},
               {'h', I::HatClosed, "x.x.x.x.x.x.x.x.", 0.25f, 0.3f},
               Crash()};
    // The dots are rests, so these bass notes on the beats are short, about 0.106 s each. Holding
    // them through the beat would take '-' instead.
    s.parts = {{'b', I::BassSaw, "1...1...5...8...", -1, 0.7f, 0.0f, 0.02f},
               {'p', I::PadChoir, "", 0, 0.45f, 0.0f, 0.45f, 0.0f, true},
               {'r', I::Strings, "", 1, 0.3f, 0.0f, 0.35f, 0.0f, true},
               {'m', I::Brass, "", 1, 0.5f, 0.1f, 0.3f, 0.2f}};
    s.arrangement = {"pbt", "pbkthz", "pbkthsmr", "pbkthsmrz", "pbktr", "pbkthsmr"};
    s.melodyA =
        "x-------x---x---"
        "x-------x-------";
    s.melodyB =
        "x---x---x---x---"
        "x-x-x---x-------";
    s.reverbSize = 0.8f;
    s.seed = 8;
    return s;
}

SongSpec Win() {
    SongSpec s;
    s.name = "BackGroundAudio/Win";
    s.description = "Level won: bright and triumphant march; C major, 112 BPM, brass and bells.";
    s.bpm = 112.0f;
    s.scale = Major(48);  // C3
    // The two 4s at the end are held by the strings as one two-bar chord before the cycle returns
    // to 0.
    s.chords = {0, 3, 4, 0, 5, 3, 4, 4};
    s.drums = {{'k', I::Kick, "x.......x.......", 0.8f},
               {'s', I::Snare, "....x..g.gx.x...", 0.5f},
               {'h', I::HatClosed, "x.x.x.x.x.x.x.x.", 0.2f, 0.3f},
               Crash()};
    s.parts = {{'b', I::BassPluck, "1...5...1...5...", -1, 0.8f, 0.0f, 0.03f},
               {'p', I::Strings, "", 0, 0.4f, 0.0f, 0.35f, 0.0f, true},
               {'a', I::Bell, "0.1.2.3.2.1.2.3.", 1, 0.25f, 0.35f, 0.3f, 0.2f},
               {'m', I::Brass, "", 1, 0.5f, -0.1f, 0.3f, 0.15f}};
    // 'm' is on from the first block, so the theme opens the loop and a full round is heard before
    // the third block rests it. The last block brings back B and the closing phrase.
    s.arrangement = {"pbkshmz", "pbkshamz", "pbkshaz", "pbkshmz"};
    s.melodyA =
        "x-x-x---x-------"
        "x-x-x---x-------";
    s.melodyB =
        "x---x---x---x---"
        "x-x-x-x-x-------";
    s.seed = 9;
    return s;
}

}  // namespace

// Each call builds the specs afresh, so a caller may change its copies. Seeds 1 to 12 are each
// used once; a new song needs its own, or it shares the random sequence behind another song's
// melody.
std::vector<SongSpec> AllSongs() {
    return {Level1(), Level2(), Level3(),   Level4(), Level5(), Level6(),
            Level7(), Level8(), Tutorial(), Win(),    Start(),  Menu()};
}

}  // namespace tools::music

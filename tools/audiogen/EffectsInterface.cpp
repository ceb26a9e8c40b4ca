// Menu clicks and the win and lose stingers (played on the music's instruments).
#include "audiogen/Dsp.h"
#include "audiogen/EffectKit.h"
#include "audiogen/Effects.h"
#include "audiogen/Instruments.h"

namespace tools {
namespace {

using namespace kit;
using music::Instrument;

// Both layers start at time zero: the noise tick gives the sharp edge, and the sine sliding from
// 1800 towards 1200 Hz gives a short pitch under it. No Room is applied, so the click stays dry.
Sound UiClick() {
    Sound blip = Tone({.seconds = 0.06f,
                       .wave = Wave::Sine,
                       .hzFrom = 1800.0f,
                       .hzTo = 1200.0f,
                       .glideTau = 0.01f,
                       .attack = 0.001f,
                       .decayTau = 0.015f});
    Sound tick = Click(4000.0f, 4.0f, 0.002f, 401);
    return Finish(Mix({{tick, 0.0f, 0.6f}, {blip, 0.0f, 0.8f}}), 0.45f);
}

// Plays (onset seconds, MIDI note, gate seconds) on `instrument`.
struct Hit {
    // The gate is how long the note is held, not how long it sounds: the instrument adds its own
    // release after it.
    float at, midi, gate;
};
// Renders the hits one by one and adds them into one buffer at their onsets, so hits with equal
// onsets form a chord. Hits with no entries give an empty sound.
Sound Phrase(Instrument instrument, std::initializer_list<Hit> hits, float velocity,
             std::uint64_t seed) {
    Sound out(kRate, 1, 0);
    for (const Hit& h : hits) {
        // Successive hits get successive seeds, so notes of a chord do not start with the same
        // oscillator phases. Six hits from seed 411 use 411 to 416, which keeps clear of the bells
        // at 421.
        Sound n = music::Render(instrument, {h.midi, h.gate, velocity, seed++});
        MixInto(out, n, FramesFor(h.at, kRate));
    }
    return out;
}

Sound StingerWin() {
    // A rising fanfare on C, landing on a held major chord with bells.
    Sound horns = Phrase(Instrument::Brass,
                         {{0.0f, 60, 0.12f},
                          {0.15f, 64, 0.12f},
                          {0.3f, 67, 0.12f},
                          {0.45f, 72, 1.1f},
                          {0.45f, 67, 1.1f},
                          {0.45f, 64, 1.1f}},
                         1.0f, 411);
    Sound bells = Phrase(Instrument::Bell,
                         {{0.45f, 84, 0.5f}, {0.6f, 88, 0.5f}, {0.75f, 91, 0.5f}, {0.9f, 96, 0.8f}},
                         0.8f, 421);
    // An empty note is enough here, because the kick and crash read nothing from it but the seed
    // and Render leaves drum levels alone.
    Sound kick = music::Render(Instrument::Kick, {});
    Sound crash = music::Render(Instrument::Crash, {});
    // Horns and bells already carry their onsets inside the phrase, so they are mixed at zero. The
    // drums have none and are placed at 0.45 s, on the held chord.
    Sound s =
        Mix({{horns, 0.0f, 0.5f}, {bells, 0.0f, 0.25f}, {kick, 0.45f, 0.5f}, {crash, 0.45f, 0.3f}});
    Room(s, 0.7f, 0.4f, 0.3f, 0.8f);
    return Finish(s, 0.7f);
}

Sound StingerLose() {
    // The sad trombone: four falling notes, the last one wavering down.
    Sound fall = Phrase(Instrument::Brass, {{0.0f, 55, 0.3f}, {0.4f, 54, 0.3f}, {0.8f, 53, 0.3f}},
                        0.7f, 431);
    // The last note is drawn with Tone because an instrument note has one fixed pitch, and this
    // one must slide from note 52 down towards 50.5, a semitone and a half.
    ToneSpec last{.seconds = 1.6f,
                  .wave = Wave::Saw,
                  .hzFrom = dsp::NoteHz(52),
                  .hzTo = dsp::NoteHz(50.5f),
                  .glideTau = 0.8f,
                  .vibratoHz = 5.0f,
                  .vibratoDepth = 0.35f,
                  .attack = 0.04f,
                  .hold = 0.7f,
                  .decayTau = 0.3f,
                  .lowPassHz = 1400.0f};
    Sound end = Tone(last);
    Sound low = Phrase(Instrument::PadWarm, {{1.2f, 40, 0.9f}, {1.2f, 47, 0.9f}, {1.2f, 43, 0.9f}},
                       0.7f, 441);
    // The slide starts at 1.2 s, the onset written into the pad's hits, so the two begin together.
    // The pad notes 40, 43 and 47 make an E minor chord under the slide's starting E.
    Sound s = Mix({{fall, 0.0f, 0.6f}, {end, 1.2f, 0.5f}, {low, 0.0f, 0.35f}});
    Room(s, 0.6f, 0.5f, 0.25f, 0.6f);
    return Finish(s, 0.7f);
}

}  // namespace

std::vector<EffectRecipe> InterfaceEffects() {
    return {
        {"Sounds/UI_Click", "Menu button click: a short soft blip.", [] { return UiClick(); }},
        {"Sounds/Stinger_Win", "Level won: a short rising brass fanfare with bells.",
         [] { return StingerWin(); }},
        {"Sounds/Stinger_Lose", "Level lost: falling \"sad trombone\" notes over a low chord.",
         [] { return StingerLose(); }},
    };
}

// Gathers the recipes in the order weapons, creatures, world, interface. The four names decay to
// function pointers in one braced list, so the family functions must share a signature.
std::vector<EffectRecipe> AllEffects() {
    std::vector<EffectRecipe> all;
    for (auto family : {WeaponEffects, CreatureEffects, WorldEffects, InterfaceEffects}) {
        // The vector returned by family() lives until the loop ends, so its recipes can be moved
        // out instead of copied.
        for (EffectRecipe& r : family()) all.push_back(std::move(r));
    }
    return all;
}

}  // namespace tools

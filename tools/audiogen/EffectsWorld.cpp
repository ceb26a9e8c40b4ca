// Pick-ups, doors, gates, chests, vehicles and targets.
#include <cmath>

#include "audiogen/Dsp.h"
#include "audiogen/EffectKit.h"
#include "audiogen/Effects.h"

namespace tools {
namespace {

using namespace kit;

Sound CoinPickup() {
    // The classic two-step: a short B5, then a ringing E6.
    Sound a = Tone({.seconds = 0.08f,
                    .wave = Wave::Square,
                    .hzFrom = 987.8f,
                    .hzTo = 987.8f,
                    .attack = 0.002f,
                    .hold = 0.06f,
                    .decayTau = 0.02f,
                    .lowPassHz = 6000.0f});
    // Starts at 0.075 s, 5 ms before the first note's 0.08 s are over, so the step has no gap.
    Sound b = Tone({.seconds = 0.4f,
                    .wave = Wave::Square,
                    .hzFrom = 1318.5f,
                    .hzTo = 1318.5f,
                    .attack = 0.002f,
                    .decayTau = 0.12f,
                    .lowPassHz = 6000.0f});
    // Tuned to 2637 Hz, an octave above the second note, and started with it, so it adds shimmer
    // without a new pitch.
    Sound shine = Bell(0.35f, 2637.0f, 3.5f, 1.2f, 0.08f);
    return Finish(Mix({{a, 0.0f, 0.6f}, {b, 0.075f, 0.6f}, {shine, 0.075f, 0.2f}}), 0.55f);
}

Sound KeyPickup() {
    // A fixed seed gives the same jingle on every run. Each bell draws its pitch first and its
    // time second, so an extra draw in between would change the bells after it.
    Rng rng(301);
    Sound s(kRate, 1, 0);
    // Jingling: small bells at random pitches over the first 0.2 s.
    for (int i = 0; i < 7; ++i) {
        Sound b = Bell(0.3f, rng.Range(3000.0f, 5200.0f), 1.73f, 2.0f, 0.05f);
        // The buffer starts empty and grows as bells are mixed in, so they may land in any order.
        MixInto(s, b, FramesFor(rng.Range(0.0f, 0.2f), kRate), 0.25f);
    }
    // Then a rising major arpeggio.
    const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
    for (int i = 0; i < 4; ++i) {
        Sound n = Tone({.seconds = 0.5f,
                        .wave = Wave::Triangle,
                        .hzFrom = notes[i],
                        .hzTo = notes[i],
                        .attack = 0.003f,
                        .decayTau = 0.15f});
        // The notes start at 0.12, 0.19, 0.26 and 0.33 s. The first comes while bells may still be
        // starting, which ties the two parts together, and the 0.5 s notes overlap into a chord.
        MixInto(s, n, FramesFor(0.12f + 0.07f * static_cast<float>(i), kRate), 0.4f);
    }
    Room(s, 0.5f, 0.4f, 0.3f, 0.4f);
    return Finish(s, 0.6f);
}

Sound DoorOpen() {
    Sound latch = Click(1600.0f, 4.0f, 0.02f, 311);
    Sound latchBody = Thump(0.1f, 260.0f, 120.0f, 0.01f, 0.03f);
    Sound creak = Creak({.seconds = 1.1f,
                         .rateFrom = 35.0f,
                         .rateTo = 80.0f,
                         .resonances = {380.0f, 1050.0f, 2100.0f},
                         .q = 14.0f,
                         .attack = 0.15f,
                         .release = 0.3f,
                         .seed = 312});
    // Placed at 1.2 s, while the creak, running from 0.12 to 1.22 s, is at the end of its release.
    // The door seems to stop because it hits something.
    Sound stop = Thump(0.3f, 140.0f, 70.0f, 0.02f, 0.06f);
    Sound s = Mix(
        {{latch, 0.0f, 0.8f}, {latchBody, 0.0f, 0.5f}, {creak, 0.12f, 0.8f}, {stop, 1.2f, 0.9f}});
    Room(s, 0.55f, 0.5f, 0.25f, 0.4f);
    return Finish(s, 0.7f);
}

// A heavy metal gate rolling on its track; `closing` ends on a clang.
Sound Gate(bool closing) {
    const float seconds = 1.6f;
    // Opening and closing take different seeds, so the two gates do not play the same noise.
    Sound roll = Noise({.seconds = seconds,
                        .colour = Colour::Brown,
                        .hzFrom = 400.0f,
                        .hzTo = 250.0f,
                        .glideTau = 1.0f,
                        .attack = 0.2f,
                        .decayTau = 3.0f,
                        .seed = closing ? 321u : 322u});
    Sound rattle = Crackle(seconds, 50.0f, 1500.0f, 4500.0f, closing ? 323u : 324u);
    Sound squeal = Creak({.seconds = seconds,
                          .rateFrom = 90.0f,
                          .rateTo = 140.0f,
                          .resonances = {900.0f, 2600.0f},
                          .q = 30.0f,
                          .attack = 0.3f,
                          .release = 0.4f,
                          .seed = closing ? 325u : 326u});
    // With a 3 s decay the roll is still at more than half its level after 1.6 s, so without this
    // fade it would cut off abruptly.
    FadeOut(roll, 0.3f);
    Sound s = Mix({{roll, 0.0f, 1.2f}, {rattle, 0.0f, 0.6f}, {squeal, 0.0f, 0.25f}});
    if (closing) {
        Sound clang = Clang(1.4f, 180.0f, 0.5f, 327);
        Sound slam = Thump(0.4f, 120.0f, 50.0f, 0.02f, 0.1f);
        // The clang and slam start at 1.55 s, 50 ms before the rolling ends, so the impact seems
        // to stop the gate. The clang then carries the sound on to about 2.95 s before the room.
        s = Mix({{s, 0.0f, 1.0f}, {clang, seconds - 0.05f, 0.9f}, {slam, seconds - 0.05f, 1.0f}});
    } else {
        Sound stop = Clang(0.6f, 260.0f, 0.15f, 328);
        s = Mix({{s, 0.0f, 1.0f}, {stop, seconds - 0.1f, 0.4f}});
    }
    // Applied after either ending is mixed in, so the roll and the impact share one space.
    Room(s, 0.6f, 0.5f, 0.25f, 0.5f);
    return Finish(s, 0.75f);
}

Sound ChestOpen() {
    Sound unlock = Click(2000.0f, 5.0f, 0.012f, 331);
    Sound creak = Creak({.seconds = 0.6f,
                         .rateFrom = 50.0f,
                         .rateTo = 110.0f,
                         .resonances = {450.0f, 1250.0f, 2500.0f},
                         .q = 10.0f,
                         .attack = 0.08f,
                         .release = 0.2f,
                         .seed = 332});
    Sound lid = Thump(0.3f, 160.0f, 80.0f, 0.02f, 0.05f);
    // The lid thumps at 0.7 s, exactly when the creak ends (0.1 plus 0.6 s), and the sparkle
    // follows 20 ms later.
    Sound s = Mix({{unlock, 0.0f, 0.8f}, {creak, 0.1f, 0.7f}, {lid, 0.7f, 0.8f}});
    const float sparkle[] = {1568.0f, 1975.5f, 2349.3f, 3136.0f, 3951.1f};
    // The bells climb a G major arpeggio, 60 ms apart from 0.72 to 0.96 s. They ring for 0.6 s
    // each, so all five sound together at the end.
    for (int i = 0; i < 5; ++i) {
        Sound b = Bell(0.6f, sparkle[i], 2.0f, 1.0f, 0.15f);
        MixInto(s, b, FramesFor(0.72f + 0.06f * static_cast<float>(i), kRate), 0.25f);
    }
    Room(s, 0.5f, 0.4f, 0.25f, 0.5f);
    return Finish(s, 0.65f);
}

Sound EngineLoop() {
    // Firing pulses of a four-stroke idle, with a slow lope, through a
    // dark exhaust resonance.
    const float seconds = 2.3f;
    // Sized up front because the loop writes samples by index. As in FlameLoop, 2.3 s less the 0.3
    // s seam leaves 2 s.
    Sound s(kRate, 1, FramesFor(seconds, kRate));
    dsp::Phase firing, lope;
    // Two filters are needed even though both take the same pulse, since a filter carries its own
    // state from sample to sample.
    dsp::Svf body, exhaust;
    dsp::BrownNoise rumble(341);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        // The lope moves the firing rate 4 percent either way, from about 30.7 to 33.3 Hz, 1.3
        // times a second.
        float hz = 32.0f * (1.0f + 0.04f * dsp::Sine(lope.Advance(1.3f, kRate)));
        float p = firing.Advance(hz, kRate);
        // One sharp pulse per firing cycle: it jumps to 1 at phase 0 and decays towards 0 by phase
        // 1. Its mean is about 1/9, so subtracting 0.11 removes nearly all of the constant offset,
        // which would otherwise push the drive to one side.
        float pulse = std::exp(-p * 9.0f) - 0.11f;
        float v =
            body.Low(pulse, 320.0f, 2.0f, kRate) + exhaust.Band(pulse, 95.0f, 3.0f, kRate) * 0.8f;
        s.samples[i] = v + rumble.Next() * 0.08f;
    }
    Drive(s, 1.8f);
    MakeLoop(s, 0.3f);
    return FinishLoop(s, 0.8f);
}

Sound TargetHit() {
    Sound ding = Clang(0.7f, 520.0f, 0.25f, 351);
    Sound knock = Thump(0.15f, 300.0f, 140.0f, 0.01f, 0.03f);
    return Finish(Mix({{ding, 0.0f, 0.8f}, {knock, 0.0f, 0.6f}}), 0.6f);
}

Sound ShellDrop() {
    Sound s(kRate, 1, 0);
    // Brass casing bouncing: three tinkles, each softer and sooner.
    const float at[] = {0.0f, 0.14f, 0.22f};
    for (int i = 0; i < 3; ++i) {
        // The bounces rise in pitch, 2800, 3100 and 3400 Hz, while their gains fall as 1, 1/2 and
        // 1/3. The gaps shrink from 0.14 to 0.08 s.
        Sound t = Clang(0.2f, 2800.0f + 300.0f * static_cast<float>(i), 0.06f, 361 + i);
        MixInto(s, t, FramesFor(at[i], kRate), 1.0f / static_cast<float>(i + 1));
    }
    // Filtering the finished sum strips the low part of all three bounces, leaving a thin tinkle.
    HighPass(s, 1200.0f);
    return Finish(s, 0.35f);
}

}  // namespace

std::vector<EffectRecipe> WorldEffects() {
    return {
        {"Sounds/Coin_Pickup", "Coin picked up: a bright two-note blip.",
         [] { return CoinPickup(); }},
        {"Sounds/Key_Pickup", "Key picked up: a jingle and a rising arpeggio.",
         [] { return KeyPickup(); }},
        {"Sounds/Door_Open", "Door opening: latch, a long wooden creak and a soft stop.",
         [] { return DoorOpen(); }},
        {"Sounds/Gate_Open", "Metal gate rolling open.", [] { return Gate(false); }},
        {"Sounds/Gate_Close", "Metal gate rolling shut and slamming with a clang.",
         [] { return Gate(true); }},
        {"Sounds/Chest_Open", "Chest opening: unlock, lid creak and a sparkle of treasure.",
         [] { return ChestOpen(); }},
        {"Sounds/Engine_Loop", "Vehicle engine idling (truck, boat, plane), a 2 s seamless loop.",
         [] { return EngineLoop(); }},
        {"Sounds/Target_Hit", "A shot ringing on a metal target (the tutorial's targets).",
         [] { return TargetHit(); }},
        {"Sounds/Shell_Drop", "A spent casing tinkling on the ground.", [] { return ShellDrop(); }},
    };
}

}  // namespace tools

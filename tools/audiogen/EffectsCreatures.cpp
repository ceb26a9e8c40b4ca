// Zombies and the soldier: formant voices (see kit::Voice) plus hits and falls.
#include "audiogen/EffectKit.h"
#include "audiogen/Effects.h"

namespace tools {
namespace {

using namespace kit;

// A zombie's throat: big (low formants), rough and breathy.
VoiceSpec ZombieVoice(float seconds, std::vector<float> pitch, Vowel from, Vowel to,
                      std::uint64_t seed) {
    // A baseline that callers may adjust before rendering. formantScale multiplies the vowel's
    // resonances, so the 730 Hz first formant of kVowelA sits near 599 Hz, while the soldier's
    // stay unscaled. Fields must follow their order in VoiceSpec, as designated initialisers
    // require.
    return {.seconds = seconds,
            .pitch = std::move(pitch),
            .from = from,
            .to = to,
            .formantScale = 0.82f,
            .jitter = 0.05f,
            .growl = 0.5f,
            .breath = 0.18f,
            .drive = 2.0f,
            .attack = 0.12f,
            .release = 0.35f,
            .seed = seed};
}

// Renders the voice, dulls it, adds the room and levels the whole last, since Finish has to
// measure the reverb too. A 1.8 s groan is 2.1 s long before its tail is trimmed.
Sound Groan(float seconds, std::vector<float> pitch, Vowel from, Vowel to, std::uint64_t seed) {
    Sound s = Voice(ZombieVoice(seconds, std::move(pitch), from, to, seed));
    LowPass(s, 3500.0f);  // throaty: the rasp stays below the hiss
    Room(s, 0.4f, 0.6f, 0.2f, 0.3f);
    return Finish(s, 0.8f);
}

// pitchScale multiplies just the voice's pitch points: 0.8 turns 140, 190, 120 Hz into 112, 152,
// 96 Hz, while the formants and the bite layers keep their settings.
Sound Attack(std::uint64_t seed, float pitchScale) {
    VoiceSpec snarl =
        ZombieVoice(0.45f, {140.0f * pitchScale, 190.0f * pitchScale, 120.0f * pitchScale},
                    kVowelAe, kVowelA, seed);
    // These replace the baseline's slow edges: its 0.35 s release would have the 0.45 s snarl
    // fading from 0.1 s on, long before the bite.
    snarl.attack = 0.02f;
    snarl.release = 0.12f;
    snarl.growl = 1.0f;
    snarl.drive = 4.0f;
    Sound voice = Voice(snarl);
    Sound snap = Click(1800.0f, 3.0f, 0.01f, seed + 1);
    Sound crunch = Crackle(0.12f, 400.0f, 700.0f, 3000.0f, seed + 2);
    Sound squelch = Noise({.seconds = 0.2f,
                           .pass = Pass::Band,
                           .hzFrom = 500.0f,
                           .hzTo = 1400.0f,
                           .glideTau = 0.06f,
                           .q = 3.0f,
                           .attack = 0.005f,
                           .decayTau = 0.05f,
                           .seed = seed + 3});
    // The bite lands at 0.3 s, just before the snarl's 0.12 s release begins at 0.33 s, so the
    // jaws close on a voice that has not yet started to fade.
    Sound s = Mix(
        {{voice, 0.0f, 0.9f}, {snap, 0.3f, 0.9f}, {crunch, 0.3f, 0.7f}, {squelch, 0.31f, 0.6f}});
    Room(s, 0.3f, 0.6f, 0.15f, 0.2f);
    return Finish(s, 0.9f);
}

Sound BodyFall(std::uint64_t seed) {
    Sound thud = Thump(0.3f, 130.0f, 55.0f, 0.03f, 0.07f);
    Sound slap = Noise({.seconds = 0.2f,
                        .colour = Colour::Pink,
                        .hzFrom = 1200.0f,
                        .hzTo = 300.0f,
                        .glideTau = 0.04f,
                        .decayTau = 0.04f,
                        .seed = seed});
    // Returned without room or levelling, because the callers mix it under a voice and finish the
    // whole once.
    return Mix({{thud, 0.0f, 1.0f}, {slap, 0.0f, 0.6f}});
}

Sound ZombieDeath(std::uint64_t seed, float seconds, std::vector<float> pitch, Vowel from,
                  Vowel to) {
    VoiceSpec gurgle = ZombieVoice(seconds, std::move(pitch), from, to, seed);
    gurgle.attack = 0.03f;
    gurgle.release = seconds * 0.5f;
    gurgle.growl = 1.0f;
    gurgle.jitter = 0.15f;
    Sound voice = Voice(gurgle);
    Sound fall = BodyFall(seed + 5);
    // With seconds at 1, the voice starts to fade at 0.5 s and is down to 30% when the body lands
    // at 0.85 s; both times scale with the length, so the overlap holds for longer and shorter
    // deaths.
    Sound s = Mix({{voice, 0.0f, 1.0f}, {fall, seconds * 0.85f, 0.8f}});
    Room(s, 0.4f, 0.6f, 0.2f, 0.3f);
    return Finish(s, 0.85f);
}

// The soldier: a man's voice, short and clean.
Sound PlayerGrunt(std::uint64_t seed, float seconds, std::vector<float> pitch, Vowel from,
                  Vowel to) {
    // formantScale is left at 1, and growl, jitter and drive are below the zombie's, which
    // separates the two throats. Release takes 60% of the length: a 0.32 s grunt starts fading at
    // 0.128 s.
    Sound voice = Voice({.seconds = seconds,
                         .pitch = std::move(pitch),
                         .from = from,
                         .to = to,
                         .jitter = 0.02f,
                         .growl = 0.1f,
                         .breath = 0.15f,
                         .drive = 1.5f,
                         .attack = 0.015f,
                         .release = seconds * 0.6f,
                         .seed = seed});
    Sound hit = Noise({.seconds = 0.1f,
                       .colour = Colour::Pink,
                       .hzFrom = 2000.0f,
                       .hzTo = 500.0f,
                       .glideTau = 0.02f,
                       .decayTau = 0.02f,
                       .seed = seed + 9});
    // The blow comes 10 ms ahead of the voice, so the cry reads as an answer to it.
    Sound s = Mix({{hit, 0.0f, 0.5f}, {voice, 0.01f, 1.0f}});
    Room(s, 0.25f, 0.6f, 0.12f, 0.15f);
    return Finish(s, 0.8f);
}

Sound PlayerDeath() {
    // Five pitch points span 1.3 s at 0.325 s apart, so the cry peaks at 190 Hz early and falls
    // for the rest.
    Sound voice = Voice({.seconds = 1.3f,
                         .pitch = {170.0f, 190.0f, 150.0f, 110.0f, 85.0f},
                         .from = kVowelA,
                         .to = kVowelO,
                         .jitter = 0.04f,
                         .growl = 0.25f,
                         .breath = 0.2f,
                         .drive = 2.0f,
                         .attack = 0.03f,
                         .release = 0.6f,
                         .seed = 101});
    Sound fall = BodyFall(102);
    Sound gear = Crackle(0.25f, 120.0f, 1500.0f, 5000.0f, 103);
    // The voice starts its release at 0.7 s and has about 8% left when body and gear land together
    // at 1.25 s.
    Sound s = Mix({{voice, 0.0f, 1.0f}, {fall, 1.25f, 0.9f}, {gear, 1.25f, 0.4f}});
    Room(s, 0.5f, 0.5f, 0.25f, 0.5f);
    return Finish(s, 0.85f);
}

Sound FleshHit(std::uint64_t seed) {
    Sound thud = Thump(0.12f, 220.0f, 90.0f, 0.01f, 0.03f);
    Sound splat = Noise({.seconds = 0.15f,
                         .pass = Pass::Band,
                         .hzFrom = 1800.0f,
                         .hzTo = 600.0f,
                         .glideTau = 0.03f,
                         .q = 1.2f,
                         .attack = 0.001f,
                         .decayTau = 0.03f,
                         .seed = seed});
    // No room is added, so the hit stays dry and ends within 0.15 s.
    return Finish(Mix({{thud, 0.0f, 1.0f}, {splat, 0.0f, 0.8f}}), 0.6f);
}

}  // namespace

std::vector<EffectRecipe> CreatureEffects() {
    // Each recipe holds a function, so building the list renders no audio until `make` is called.
    // The fixed seeds select the noise; changing one changes how that effect sounds.
    return {
        {"Sounds/Zombie_Groan1", "Zombie groan, low and long (\"uhhh-oh\").",
         [] {
             return Groan(1.8f, {75.0f, 85.0f, 70.0f, 62.0f}, kVowelU, kVowelO, 201);
         }},
        {"Sounds/Zombie_Groan2", "Zombie groan, rising moan (\"ahhh\").",
         [] {
             return Groan(1.5f, {80.0f, 100.0f, 92.0f}, kVowelO, kVowelA, 202);
         }},
        {"Sounds/Zombie_Groan3", "Zombie groan, short hungry grunt.",
         [] {
             return Groan(0.9f, {95.0f, 85.0f}, kVowelEr, kVowelU, 203);
         }},
        {"Sounds/Zombie_Groan4", "Zombie groan, rasping wail (good for a zombie waking).",
         [] {
             // The middle of five points falls at half the length, so the pitch peaks at 125 Hz
             // after 1 s.
             return Groan(2.0f, {70.0f, 110.0f, 125.0f, 90.0f, 65.0f}, kVowelU, kVowelAe, 204);
         }},
        {"Sounds/Zombie_Attack1", "Zombie bite: a snarl ending in a snapping crunch.",
         [] { return Attack(211, 1.0f); }},
        {"Sounds/Zombie_Attack2", "Zombie swipe and bite, a little lower and rougher.",
         [] { return Attack(212, 0.8f); }},
        {"Sounds/Zombie_Death1", "Zombie death: gurgling falling moan and a body fall.",
         [] {
             return ZombieDeath(221, 1.0f, {120.0f, 90.0f, 55.0f}, kVowelA, kVowelU);
         }},
        {"Sounds/Zombie_Death2", "Zombie death: a choked shriek cut short, and a fall.",
         [] {
             return ZombieDeath(222, 0.7f, {180.0f, 150.0f, 80.0f}, kVowelAe, kVowelEr);
         }},
        {"Sounds/Zombie_Death3", "Zombie death: a long wheezing collapse.",
         [] {
             return ZombieDeath(223, 1.4f, {90.0f, 100.0f, 70.0f, 45.0f}, kVowelO, kVowelU);
         }},
        {"Sounds/Hit_Flesh", "A bullet striking a zombie: a wet thud.",
         [] { return FleshHit(231); }},
        {"Sounds/Player_Hurt1", "The soldier hurt: a short \"uh!\".",
         [] {
             return PlayerGrunt(241, 0.32f, {150.0f, 135.0f, 110.0f}, kVowelA, kVowelEr);
         }},
        {"Sounds/Player_Hurt2", "The soldier hurt: a sharper \"agh!\".",
         [] {
             return PlayerGrunt(242, 0.4f, {175.0f, 160.0f, 120.0f}, kVowelAe, kVowelA);
         }},
        {"Sounds/Player_Death",
         "The soldier's death cry, falling away, and the body hitting the ground.",
         [] { return PlayerDeath(); }},
    };
}

}  // namespace tools

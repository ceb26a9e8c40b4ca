// Guns, reloads and grenades. A shot is three layers: the crack (bright
// noise, a few milliseconds), the body (a falling sine) and the tail
// (darker noise and a little room).
#include <cmath>

#include "audiogen/EffectKit.h"
#include "audiogen/Effects.h"

namespace tools {
namespace {

using namespace kit;

// The recipes fill this by position, so reordering the fields would still compile but silently
// change the shots.
struct ShotSpec {
    float crackTau, bodyHz, bodyTau, tailSeconds, tailHz, tailTau, drive, room;
    // Shot uses this seed and the next one, which is why the recipes step by two: 1, 3, 5, 7, 9.
    std::uint64_t seed;
};

// Builds the three layers from the spec, all starting at zero, then distorts, adds the room and
// finishes. Only the crack's filter sweep and length are fixed for all guns; its decay comes from
// the spec.
Sound Shot(const ShotSpec& g) {
    Sound crack = Noise({.seconds = 0.08f,
                         .pass = Pass::High,
                         .hzFrom = 1800.0f,
                         .hzTo = 900.0f,
                         .glideTau = 0.02f,
                         .decayTau = g.crackTau,
                         .seed = g.seed});
    // The pitch drops from 2.2 times bodyHz to bodyHz, which makes the punch. For the handgun's
    // 150 Hz that is 330 down to 150 Hz.
    Sound body = Thump(0.4f, g.bodyHz * 2.2f, g.bodyHz, 0.012f, g.bodyTau);
    // The tail darkens as it fades: its filter starts at three times tailHz, so the handgun's goes
    // from 4500 towards 1500 Hz.
    Sound tail = Noise({.seconds = g.tailSeconds,
                        .colour = Colour::Pink,
                        .hzFrom = g.tailHz * 3.0f,
                        .hzTo = g.tailHz,
                        .glideTau = 0.04f,
                        .attack = 0.002f,
                        .decayTau = g.tailTau,
                        .seed = g.seed + 1});
    Sound s = Mix({{crack, 0.0f, 1.0f}, {body, 0.0f, 0.9f}, {tail, 0.0f, 0.8f}});
    // Driving the sum lets the layers distort together as one shot. The room comes afterwards, so
    // its reflections are not distorted themselves.
    Drive(s, g.drive);
    Room(s, 0.45f, 0.5f, g.room, 0.35f);
    return Finish(s);
}

Sound FlameLoop() {
    // Roar: brown noise breathing through a moving band; crackle on top.
    const float seconds = 2.3f;
    // A zero attack and a decay time of a million seconds keep the level practically flat over the
    // clip. A normal decay would make the loop swell and drop at each repeat.
    Sound roar = Noise({.seconds = seconds,
                        .colour = Colour::Brown,
                        .hzFrom = 900.0f,
                        .hzTo = 900.0f,
                        .attack = 0.0f,
                        .decayTau = 1e6f,
                        .seed = 21});
    Sound hiss = Noise({.seconds = seconds,
                        .colour = Colour::Pink,
                        .pass = Pass::Band,
                        .hzFrom = 2200.0f,
                        .hzTo = 2200.0f,
                        .q = 0.6f,
                        .attack = 0.0f,
                        .decayTau = 1e6f,
                        .seed = 22});
    Sound crackle = Crackle(seconds * 2.0f, 40.0f, 1500.0f, 6000.0f, 23);
    // Cuts the crackle, rendered twice as long, to the roar's length. Otherwise it would stretch
    // the mix to 4.6 s and leave crackle alone at the end.
    crackle.samples.resize(roar.samples.size());
    Sound s = Mix({{roar, 0.0f, 1.0f}, {hiss, 0.0f, 0.35f}, {crackle, 0.0f, 0.5f}});
    // Slow flutter of the flame.
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The gain stays between 0.6 and 1.0, since the two sines add at most 0.2 either way
        // around 0.8. Their rates, 3.1 and 7.3 Hz, line up only every 10 s, so the flutter does
        // not repeat within the clip.
        s.samples[i] *=
            0.8f + 0.12f * std::sin(6.283f * 3.1f * t) + 0.08f * std::sin(6.283f * 7.3f * t);
    }
    Drive(s, 1.5f);
    // Folding 0.3 s of the 2.3 s render into the seam leaves the 2 s loop the recipe promises.
    // Changing either number changes the loop's length. The flutter and drive come first, so the
    // seam is made from the final samples.
    MakeLoop(s, 0.3f);
    return FinishLoop(s, 0.8f);
}

// The start times in the mix tell the story: magazine out from 0.05 s, a pause, magazine in from
// 0.55 s, slide racked from 0.86 s.
Sound Reload() {
    Sound release = Click(2600.0f, 6.0f, 0.006f, 31);
    Sound slideOut = Noise({.seconds = 0.15f,
                            .pass = Pass::Band,
                            .hzFrom = 3000.0f,
                            .hzTo = 1800.0f,
                            .glideTau = 0.1f,
                            .q = 1.5f,
                            .attack = 0.03f,
                            .decayTau = 0.04f,
                            .seed = 32});
    Sound magIn1 = Click(1400.0f, 4.0f, 0.012f, 33);
    Sound magIn2 = Click(2200.0f, 5.0f, 0.015f, 34);
    Sound magBody = Thump(0.1f, 400.0f, 180.0f, 0.01f, 0.02f);
    Sound rackBack = Click(1900.0f, 5.0f, 0.01f, 35);
    // Lasts 0.1 s from 0.87 s, so it ends at 0.97 s, just before the slide hits home at 0.98 s.
    // Lengthening it would blur that stop.
    Sound rackSlide = Noise({.seconds = 0.1f,
                             .pass = Pass::Band,
                             .hzFrom = 4000.0f,
                             .hzTo = 2500.0f,
                             .q = 2.0f,
                             .attack = 0.01f,
                             .decayTau = 0.03f,
                             .seed = 36});
    Sound rackHome = Click(1200.0f, 4.0f, 0.02f, 37);
    // The same magBody thump is used twice, giving weight both to the magazine seating and to the
    // slide closing.
    Sound s = Mix({{release, 0.05f, 0.7f},
                   {slideOut, 0.08f, 0.5f},
                   {magIn1, 0.55f, 0.9f},
                   {magBody, 0.55f, 0.6f},
                   {magIn2, 0.58f, 1.0f},
                   {rackBack, 0.86f, 0.8f},
                   {rackSlide, 0.87f, 0.5f},
                   {rackHome, 0.98f, 1.0f},
                   {magBody, 0.98f, 0.5f}});
    Room(s, 0.2f, 0.6f, 0.15f, 0.15f);
    return Finish(s, 0.6f);
}

// The three parts start within 2 ms of each other, so they are heard as one click with a hard edge
// and a little body.
Sound EmptyClick() {
    Sound a = Click(3200.0f, 6.0f, 0.004f, 41);
    Sound b = Click(1300.0f, 4.0f, 0.008f, 42);
    Sound hammer = Thump(0.06f, 900.0f, 380.0f, 0.008f, 0.012f);  // the hammer falling on nothing
    return Finish(Mix({{a, 0.0f, 1.0f}, {b, 0.002f, 0.6f}, {hammer, 0.001f, 0.5f}}), 0.5f);
}

// The rustle lasts 0.25 s and the clicks fall at 0.18 and 0.24 s, as it dies away. The thump
// shares the second click's start, so that one sounds like the gun settling in place.
Sound WeaponSwitch() {
    Sound rustle = Noise({.seconds = 0.25f,
                          .colour = Colour::Pink,
                          .pass = Pass::Band,
                          .hzFrom = 1200.0f,
                          .hzTo = 2500.0f,
                          .glideTau = 0.1f,
                          .q = 0.8f,
                          .attack = 0.06f,
                          .decayTau = 0.06f,
                          .seed = 51});
    Sound c1 = Click(1700.0f, 5.0f, 0.01f, 52);
    Sound c2 = Click(2400.0f, 6.0f, 0.012f, 53);
    Sound body = Thump(0.1f, 300.0f, 160.0f, 0.01f, 0.025f);
    return Finish(
        Mix({{rustle, 0.0f, 0.5f}, {c1, 0.18f, 0.8f}, {c2, 0.24f, 1.0f}, {body, 0.24f, 0.5f}}),
        0.55f);
}

Sound WeaponPickup() {
    Sound clack = Click(1500.0f, 4.0f, 0.015f, 61);
    Sound body = Thump(0.12f, 320.0f, 150.0f, 0.01f, 0.03f);
    // Equal start and end pitches hold the note steady. The two notes, 784 and 1175 Hz, are a
    // fifth apart, and the second enters at 0.16 s while the first still rings.
    Sound up1 = Tone({.seconds = 0.2f,
                      .wave = Wave::Triangle,
                      .hzFrom = 784.0f,
                      .hzTo = 784.0f,
                      .decayTau = 0.08f});
    Sound up2 = Tone({.seconds = 0.4f,
                      .wave = Wave::Triangle,
                      .hzFrom = 1175.0f,
                      .hzTo = 1175.0f,
                      .decayTau = 0.15f});
    Sound s =
        Mix({{clack, 0.0f, 1.0f}, {body, 0.0f, 0.6f}, {up1, 0.08f, 0.35f}, {up2, 0.16f, 0.35f}});
    Room(s, 0.3f, 0.5f, 0.2f, 0.2f);
    return Finish(s, 0.6f);
}

// The whoosh starts 0.1 s after the pin and has a slow 0.15 s attack, so it swells to its loudest
// about a quarter of a second in, once the ping has mostly faded.
Sound GrenadeThrow() {
    Sound pin = Bell(0.25f, 2900.0f, 1.41f, 1.5f, 0.05f);
    Sound whoosh = Noise({.seconds = 0.45f,
                          .pass = Pass::Band,
                          .hzFrom = 400.0f,
                          .hzTo = 1600.0f,
                          .glideTau = 0.15f,
                          .q = 1.2f,
                          .attack = 0.15f,
                          .decayTau = 0.1f,
                          .seed = 71});
    return Finish(Mix({{pin, 0.0f, 0.5f}, {whoosh, 0.1f, 1.0f}}), 0.6f);
}

// Filled by position like ShotSpec, so the field order is part of the recipes.
struct BlastSpec {
    float seconds, boomHz, boomTau, rumbleTau, debris, drive, room;
    // Blast uses three seeds in a row from here: 81 to 83 for the grenade, 91 to 93 for the big
    // explosion.
    std::uint64_t seed;
};

Sound Blast(const BlastSpec& b) {
    Sound crack = Noise({.seconds = 0.1f,
                         .hzFrom = 8000.0f,
                         .hzTo = 2000.0f,
                         .glideTau = 0.02f,
                         .decayTau = 0.012f,
                         .seed = b.seed});
    // The boom falls from 2.5 times boomHz to 0.6 times it, so boomHz lies between the two ends.
    // The grenade's 70 Hz gives 175 down to 42 Hz.
    Sound boom = Thump(b.seconds, b.boomHz * 2.5f, b.boomHz * 0.6f, 0.08f, b.boomTau);
    // The filter closes with half the time constant of the fade, so the rumble turns dark before
    // it turns quiet: 0.225 s against 0.45 s for the grenade.
    Sound rumble = Noise({.seconds = b.seconds,
                          .colour = Colour::Brown,
                          .hzFrom = 1500.0f,
                          .hzTo = 120.0f,
                          .glideTau = b.rumbleTau * 0.5f,
                          .attack = 0.004f,
                          .decayTau = b.rumbleTau,
                          .seed = b.seed + 1});
    // Debris runs for 70 percent of the blast and starts 50 ms late, so it follows the crack and
    // stops before the rumble does. For the grenade that is 0.05 to 1.45 s.
    Sound debris = Crackle(b.seconds * 0.7f, b.debris, 800.0f, 5000.0f, b.seed + 2);
    Sound s =
        Mix({{crack, 0.0f, 0.8f}, {boom, 0.0f, 1.0f}, {rumble, 0.0f, 1.2f}, {debris, 0.05f, 0.5f}});
    Drive(s, b.drive);
    Room(s, 0.7f, 0.6f, b.room, 0.8f);
    return Finish(s);
}

}  // namespace

// Lists the recipes without rendering anything; a sound is made when its lambda is called. The
// lambdas capture nothing, so they can be kept and called later.
std::vector<EffectRecipe> WeaponEffects() {
    return {
        {"Sounds/Shot_Handgun", "Handgun (gun 0) shot: a sharp crack with a short tail.",
         [] {
             return Shot({0.006f, 150.0f, 0.05f, 0.3f, 1500.0f, 0.06f, 2.0f, 0.25f, 1});
         }},
        {"Sounds/Shot_Shotgun", "Shotgun (gun 1) blast: a deep, wide boom.",
         [] {
             // Against the handgun, the body is lower (187 falling to 85 Hz), the tail lasts twice
             // as long and the drive is stronger.
             return Shot({0.012f, 85.0f, 0.12f, 0.6f, 900.0f, 0.15f, 3.0f, 0.35f, 3});
         }},
        {"Sounds/Flame_Loop",
         "Flame gun (gun 2) roar, a 2 s seamless loop to play looped while firing.",
         [] { return FlameLoop(); }},
        {"Sounds/Shot_AutoGun", "Auto gun (gun 3) shot: short and punchy, made to repeat quickly.",
         [] {
             return Shot({0.005f, 130.0f, 0.04f, 0.22f, 1700.0f, 0.04f, 2.5f, 0.2f, 5});
         }},
        {"Sounds/Shot_Minigun", "Minigun (gun 4) shot: very short and crisp, for a high fire rate.",
         [] {
             // The body layer is still 0.4 s long, but its 20 ms decay leaves under one percent
             // after 0.1 s, so rapid shots stay separate.
             return Shot({0.003f, 190.0f, 0.02f, 0.12f, 2200.0f, 0.02f, 2.5f, 0.12f, 7});
         }},
        {"Sounds/Shot_VehicleGun", "Vehicle weapon (gun 5) shot: a heavy mounted cannon.",
         [] {
             // This has the lowest body, the longest tail and the strongest drive of the five
             // shots.
             return Shot({0.01f, 60.0f, 0.18f, 0.8f, 600.0f, 0.22f, 3.5f, 0.4f, 9});
         }},
        {"Sounds/Reload", "Reload: magazine out, magazine in, slide racked.",
         [] { return Reload(); }},
        {"Sounds/Empty_Click", "Dry click of an empty gun.", [] { return EmptyClick(); }},
        {"Sounds/Weapon_Switch", "Switching guns: a rustle and two clicks.",
         [] { return WeaponSwitch(); }},
        {"Sounds/Weapon_Pickup", "Picking up a gift gun: a clack and a rising two-note chime.",
         [] { return WeaponPickup(); }},
        {"Sounds/Grenade_Throw", "Grenade throw: pin ping and a whoosh.",
         [] { return GrenadeThrow(); }},
        {"Sounds/Grenade_Blast", "Grenade explosion: crack, boom, rumble and debris.",
         [] {
             return Blast({2.0f, 70.0f, 0.35f, 0.45f, 60.0f, 2.5f, 0.35f, 81});
         }},
        {"Sounds/Explosion_Big", "Big explosion (vehicle, engine tower): a long, heavy blast.",
         [] {
             // Longer and lower than the grenade: the boom falls from 125 to 30 Hz and the
             // rumble's decay time doubles to 0.9 s.
             return Blast({3.2f, 50.0f, 0.6f, 0.9f, 90.0f, 3.0f, 0.45f, 91});
         }},
    };
}

}  // namespace tools

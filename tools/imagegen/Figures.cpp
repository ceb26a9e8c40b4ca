/*
 * Builds figures from tapers, capsules, circles and polygons, measured as fractions of the height
 * `h` from a point on the ground, with up being smaller y. Joints are laid out as if facing right
 * and go through Facing only when a part is built, so a pose is written once for both directions.
 * The parts are then joined and filled in one colour as a silhouette.
 */
#include "imagegen/Figures.h"

#include "common/Random.h"
#include "imagegen/Scenery.h"

namespace tools::img {
namespace {

// Mirrors x about `axis` when facing left.
struct Facing {
    // The x that stays put: with an axis of 100, a point at 130 lands at 70.
    float axis;
    bool left;
    Vec2 operator()(Vec2 p) const { return left ? Vec2{2.0f * axis - p.x, p.y} : p; }
};

}  // namespace

// The pose comes from a local generator drawn in a fixed order: lean, head x, head y, stride, then
// the two hands. The same seed therefore gives the same pose in either direction, and a new draw
// put in the middle would change every value after it.
void Zombie(Canvas& c, Vec2 feet, float h, Rgba colour, std::uint64_t seed, bool facingLeft,
            bool eyes) {
    Rng rng(seed);
    Facing f{feet.x, facingLeft};
    float lean = rng.Range(0.04f, 0.14f) * h;  // forward stoop
    // For h = 100 and feet at y = 200, the hip is at 153 and the shoulder at 122.
    Vec2 hip{feet.x, feet.y - 0.47f * h};
    Vec2 shoulder{feet.x + lean, feet.y - 0.78f * h};
    // The head sits 0.05 to 0.09 h ahead of the shoulder and only 0.06 to 0.1 h above it, which
    // makes it hang.
    Vec2 head{shoulder.x + 0.05f * h + rng.Range(0.0f, 0.04f) * h,
              shoulder.y - 0.1f * h + rng.Range(0.0f, 0.04f) * h};

    // Legs: one planted, one dragging behind.
    float stride = rng.Range(0.08f, 0.16f) * h;
    // The final capsule is the front foot; it starts where the front leg ends, so the two join
    // without a gap.
    Shape legs =
        Union({Taper(f(hip), f({feet.x + stride, feet.y - 0.02f * h}), 0.06f * h, 0.045f * h),
               Taper(f({hip.x - 0.02f * h, hip.y}), f({feet.x - stride, feet.y - 0.01f * h}),
                     0.06f * h, 0.04f * h),
               Capsule(f({feet.x + stride, feet.y - 0.02f * h}),
                       f({feet.x + stride + 0.06f * h, feet.y}), 0.03f * h)});
    // Torso, torn at the hem.
    Shape torso = Polygon(
        {f({hip.x - 0.1f * h, hip.y + 0.04f * h}), f({hip.x - 0.06f * h, hip.y + 0.08f * h}),
         f({hip.x - 0.01f * h, hip.y + 0.03f * h}), f({hip.x + 0.05f * h, hip.y + 0.09f * h}),
         f({hip.x + 0.1f * h, hip.y + 0.03f * h}), f({shoulder.x + 0.12f * h, shoulder.y}),
         f({shoulder.x - 0.12f * h, shoulder.y + 0.02f * h})});
    // Arms reaching forward, a little uneven.
    Vec2 handA{shoulder.x + 0.36f * h, shoulder.y + rng.Range(-0.02f, 0.08f) * h};
    // This hand reaches 0.06 h less far and is drawn from a lower range than handA, so the arms
    // seldom line up.
    Vec2 handB{shoulder.x + 0.3f * h, shoulder.y + rng.Range(0.04f, 0.14f) * h};
    Shape arms =
        Union({Taper(f({shoulder.x + 0.06f * h, shoulder.y + 0.02f * h}), f(handA), 0.045f * h,
                     0.03f * h),
               Taper(f({shoulder.x - 0.06f * h, shoulder.y + 0.03f * h}), f(handB), 0.045f * h,
                     0.03f * h),
               Capsule(f(handA), f({handA.x + 0.05f * h, handA.y + 0.02f * h}), 0.015f * h),
               Capsule(f(handB), f({handB.x + 0.05f * h, handB.y + 0.03f * h}), 0.015f * h)});
    // The capsule is the neck; it ties the head to the body wherever the random offsets put it.
    Shape skull = Union(Circle(f(head), 0.085f * h), Capsule(f(head), f(shoulder), 0.04f * h));
    // One fill of the union lays the colour once per pixel. Separate fills would show darker
    // overlaps with a translucent colour and seams where soft edges meet.
    Fill(c, Union({legs, torso, arms, skull}), colour);
    // The eyes come after the body, which would otherwise paint over them. Both lie ahead of the
    // head's centre, on the side the figure faces.
    if (eyes) {
        Vec2 e1 = f({head.x + 0.045f * h, head.y - 0.005f * h});
        Vec2 e2 = f({head.x + 0.015f * h, head.y - 0.01f * h});
        for (Vec2 e : {e1, e2}) {
            Glow(c, e, 0.06f * h, night::kToxic, 0.5f);
            // Below h = 50 the floor of 0.6 pixels takes over, so that small, distant zombies keep
            // visible eyes.
            Fill(c, Circle(e, std::max(0.6f, 0.012f * h)), Hex(0xd8ffc8));
        }
    }
}

// `h` is a nominal height: the middle finger's end lies 1.08 h above the base, before its own
// thickness is added.
void RisingHand(Canvas& c, Vec2 base, float h, Rgba colour, bool facingLeft) {
    Facing f{base.x, facingLeft};
    Vec2 wrist{base.x + 0.1f * h, base.y - 0.65f * h};
    Shape arm = Taper(f(base), f(wrist), 0.12f * h, 0.08f * h);
    Shape palm = Circle(f({wrist.x + 0.02f * h, wrist.y - 0.1f * h}), 0.11f * h);
    // Three fingers fan upwards, their ends measured from the base; the fourth taper is the thumb,
    // which starts lower and points sideways, measured from the wrist.
    Shape fingers =
        Union({Taper(f({wrist.x - 0.06f * h, wrist.y - 0.12f * h}),
                     f({wrist.x - 0.14f * h, base.y - h}), 0.035f * h, 0.02f * h),
               Taper(f({wrist.x, wrist.y - 0.16f * h}),
                     f({wrist.x - 0.02f * h, base.y - 1.08f * h}), 0.035f * h, 0.02f * h),
               Taper(f({wrist.x + 0.06f * h, wrist.y - 0.14f * h}),
                     f({wrist.x + 0.1f * h, base.y - 1.02f * h}), 0.035f * h, 0.02f * h),
               Taper(f({wrist.x + 0.1f * h, wrist.y - 0.06f * h}),
                     f({wrist.x + 0.22f * h, wrist.y - 0.2f * h}), 0.03f * h, 0.02f * h)});
    Fill(c, Union({arm, palm, fingers}), colour);
    // Clods of earth thrown up around it.
    Fill(c, Ellipse(base, 0.3f * h, 0.07f * h), colour);
}

// Nothing here is random, so a given height and direction always give the same outline.
void Soldier(Canvas& c, Vec2 feet, float h, Rgba colour, bool facingLeft) {
    Facing f{feet.x, facingLeft};
    Vec2 hip{feet.x, feet.y - 0.48f * h};
    Vec2 shoulder{feet.x + 0.02f * h, feet.y - 0.8f * h};
    Vec2 head{shoulder.x + 0.02f * h, shoulder.y - 0.1f * h};
    Shape legs = Union(Taper(f(hip), f({feet.x + 0.1f * h, feet.y}), 0.065f * h, 0.05f * h),
                       Taper(f(hip), f({feet.x - 0.09f * h, feet.y}), 0.065f * h, 0.05f * h));
    Shape boots = Union(Capsule(f({feet.x + 0.08f * h, feet.y - 0.025f * h}),
                                f({feet.x + 0.17f * h, feet.y - 0.025f * h}), 0.028f * h),
                        Capsule(f({feet.x - 0.13f * h, feet.y - 0.025f * h}),
                                f({feet.x - 0.05f * h, feet.y - 0.025f * h}), 0.028f * h));
    // Rect takes a left and a right edge, and mirroring those two corners would swap them. The
    // centre is mirrored instead and the edges are set around it; y needs no mirroring. The pack
    // and the helmet's dome do the same.
    Vec2 torsoCentre = f({shoulder.x, (shoulder.y + hip.y) * 0.5f});
    Shape torso = Rect(torsoCentre.x - 0.11f * h, shoulder.y - 0.01f * h, torsoCentre.x + 0.11f * h,
                       hip.y + 0.04f * h, 0.04f * h);
    Vec2 packCentre = f({shoulder.x - 0.13f * h, shoulder.y + 0.14f * h});
    Shape pack = Rect(packCentre.x - 0.06f * h, shoulder.y + 0.02f * h, packCentre.x + 0.06f * h,
                      hip.y - 0.02f * h, 0.03f * h);
    // Helmet: a dome with a brim.
    Shape helmet =
        Union(Intersect(Circle(f(head), 0.1f * h), Rect(f(head).x - 0.12f * h, head.y - 0.12f * h,
                                                        f(head).x + 0.12f * h, head.y + 0.01f * h)),
              Capsule(f({head.x - 0.11f * h, head.y + 0.01f * h}),
                      f({head.x + 0.12f * h, head.y + 0.01f * h}), 0.015f * h));
    Shape face = Circle(f({head.x + 0.01f * h, head.y + 0.04f * h}), 0.065f * h);
    // Rifle levelled at the shoulder, both hands on it.
    Vec2 gunBack{shoulder.x - 0.02f * h, shoulder.y + 0.08f * h};
    // The front end is 0.02 h higher than the back, a slight upward tilt. Load0 places its line of
    // fire by this point.
    Vec2 gunFront{shoulder.x + 0.5f * h, shoulder.y + 0.06f * h};
    // The barrel, the piece hanging below it, and the stock, which ends at the barrel's back.
    Shape rifle =
        Union({Capsule(f(gunBack), f(gunFront), 0.022f * h),
               Capsule(f({shoulder.x + 0.12f * h, shoulder.y + 0.1f * h}),
                       f({shoulder.x + 0.14f * h, shoulder.y + 0.2f * h}), 0.02f * h),
               Capsule(f({gunBack.x - 0.04f * h, gunBack.y + 0.06f * h}), f(gunBack), 0.03f * h)});
    // Both forearms end close enough to the barrel for their thickness to overlap it, so the hands
    // need no shapes of their own.
    Shape arms = Union(Capsule(f({shoulder.x + 0.05f * h, shoulder.y + 0.03f * h}),
                               f({shoulder.x + 0.3f * h, shoulder.y + 0.09f * h}), 0.035f * h),
                       Capsule(f({shoulder.x - 0.04f * h, shoulder.y + 0.04f * h}),
                               f({shoulder.x + 0.1f * h, shoulder.y + 0.12f * h}), 0.035f * h));
    Fill(c, Union({legs, boots, torso, pack, helmet, face, rifle, arms}), colour);
}

}  // namespace tools::img

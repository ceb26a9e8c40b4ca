#pragma once
// Icon glyphs as single shapes, centred on `c` and about `s` pixels across,
// to be filled in one colour: the symbols of the UI sprites.
#include "imagegen/Shape.h"

namespace tools::img::glyph {

Shape Pause(Vec2 c, float s);
Shape Play(Vec2 c, float s);
Shape MusicNote(Vec2 c, float s);
Shape Speaker(Vec2 c, float s);       // speaker with sound waves
Shape SpeakerMuted(Vec2 c, float s);  // speaker alone (pair it with Slash)
Shape Slash(Vec2 c, float s);         // the "off" bar, top-left to bottom-right
Shape Share(Vec2 c, float s);         // three linked nodes
Shape Back(Vec2 c, float s);          // curved arrow pointing left
Shape Arrow(Vec2 c, float s);         // plain arrow pointing right
Shape Padlock(Vec2 c, float s);
Shape Keyhole(Vec2 c, float s);
Shape StarShape(Vec2 c, float s);
Shape Home(Vec2 c, float s);
Shape Restart(Vec2 c, float s);  // circular arrow
Shape Gear(Vec2 c, float s);
Shape Close(Vec2 c, float s);  // X
Shape Check(Vec2 c, float s);
Shape Video(Vec2 c, float s);  // film camera (rewarded video)
Shape Key(Vec2 c, float s);

}  // namespace tools::img::glyph

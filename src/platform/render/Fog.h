#pragma once
// Distance fog for the scene it is in: past `startDistance` from the camera
// things fade toward `color`, and past `endDistance` they are all fog. The
// first switched-on one on an active object counts; a scene without one has
// no fog. Only the desktop renderer reads it.
#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace engine {

class Fog : public Behaviour {
  public:
    Color color{0.55f, 0.6f, 0.66f, 1};
    float startDistance = 30;
    float endDistance = 90;
};

}  // namespace engine

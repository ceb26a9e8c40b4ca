#pragma once
// The primitive shapes prefabs build everything from, centred on the origin
// with y up, in the sizes scenes assume (scale them with the transform):
//   box       1 x 1 x 1
//   sphere    diameter 1
//   capsule   diameter 1, height 2 (end to end), along y
//   cylinder  diameter 1, height 2, along y, capped
//   cone      base diameter 1, height 2, base at y = -1, tip at y = +1
//   plane     10 x 10 on xz, facing +y (one-sided)
// `segments` is the number of slices around y for round shapes (at least 3);
// rounded shapes use half as many rings per half sphere.
#include <string_view>

#include "platform/render/gl/MeshData.h"

namespace engine::gl {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane };

// "box", "sphere", ... (lower case); false when the name is none of them.
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out);

MeshData MakePrimitive(PrimitiveType type, int segments = 24);

MeshData MakeBox();
MeshData MakeSphere(int segments = 24);
MeshData MakeCapsule(int segments = 24);
MeshData MakeCylinder(int segments = 24);
MeshData MakeCone(int segments = 24);
MeshData MakePlane(int divisions = 10);
// A unit quad on xy facing -z (toward a camera looking along +z), corners at
// +-0.5: the card billboards and sprites are drawn on.
MeshData MakeQuad();

}  // namespace engine::gl

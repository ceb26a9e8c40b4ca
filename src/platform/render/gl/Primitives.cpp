/*
 * Builds vertex and index data for the basic shapes. Round shapes are a profile curve that Lathe
 * turns around y, with Disc closing the flat ends; the box, plane and quad place their corners
 * directly. Every triangle ends up in AddTriangle, which settles its winding from the vertex
 * normals, so vertices have to be in the mesh with correct normals before a triangle uses them.
 */
#include "platform/render/gl/Primitives.h"

#include <array>
#include <cassert>

namespace engine::gl {

namespace {

// One point of a profile curve in the (radius, y) half-plane; revolving it
// about y gives a ring of vertices.
struct ProfilePoint {
    float r, y;    // radius and height
    float nr, ny;  // normal in the same half-plane
};

// Builds the triangles so that each one's winding agrees with its vertex
// normals. Generators then only need the right positions and normals, and
// the zero-area triangles at poles and tips drop out.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex& va = m.vertices[a];
    const Vertex& vb = m.vertices[b];
    const Vertex& vc = m.vertices[c];
    Vector3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product's length is twice the area. A small threshold is used because the sine of
    // a float pi is not quite 0, so the lower pole's triangles are tiny rather than exactly flat.
    if (glm::dot(face, face) < 1e-14f) return;
    // In MakeQuad, corners 0, 1, 2 give a face along +z against normals of -z, so they are stored
    // as 0, 2, 1.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Corners must follow the perimeter, since the quad is split along a to c. Where two neighbours
// coincide, as at a pole, one half is dropped and the other still closes the surface.
void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

// Appends one ring of vertices per profile point, then joins neighbouring rings. A single profile
// point would divide by zero when v is worked out.
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int slices) {
    assert(slices >= 3 && profile.size() >= 2);
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    const auto ring = static_cast<std::uint32_t>(slices + 1);  // seam vertex repeated for uvs
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        float v = static_cast<float>(i) / static_cast<float>(profile.size() - 1);
        for (int s = 0; s <= slices; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(slices);
            float phi = u * 2.0f * math::kPi;
            float c = std::cos(phi), sn = std::sin(phi);
            Vector3 n = glm::normalize(Vector3(p.nr * c, p.ny, p.nr * sn));
            m.vertices.push_back({{p.r * c, p.y, p.r * sn}, n, {u, v}});
        }
    }
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
            // With 24 slices a ring has 25 vertices, so ring 1, slice 2 is base + 27. The repeated
            // seam vertex lets a + 1 go without a wrap at the last slice.
            std::uint32_t a = base + i * ring + s;
            std::uint32_t b = base + (i + 1) * ring + s;
            AddQuad(m, a, a + 1, b + 1, b);
        }
    }
}

// A flat cap facing `up` (+1 or -1) at height y.
void Disc(MeshData& m, float radius, float y, float up, int slices) {
    // The cap has its own rim vertices because the wall's vertices at the same places carry
    // sideways normals.
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    Vector3 n(0, up, 0);
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= slices; ++s) {
        float phi = static_cast<float>(s) / static_cast<float>(slices) * 2.0f * math::kPi;
        float c = std::cos(phi), sn = std::sin(phi);
        m.vertices.push_back(
            {{radius * c, y, radius * sn}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
        AddTriangle(m, centre, centre + 1 + s, centre + 2 + s);
    }
}

// Quarter-sphere arcs from angle `from` to `to` (radians from +y), radius
// 0.5, centred at height `cy`.
void AppendArc(std::vector<ProfilePoint>& out, float cy, float from, float to, int steps) {
    // Both ends are included, giving steps + 1 points. At t = 0 the point is the pole (0, cy +
    // 0.5), at pi / 2 the equator (0.5, cy).
    for (int i = 0; i <= steps; ++i) {
        float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({0.5f * std::sin(t), cy + 0.5f * std::cos(t), std::sin(t), std::cos(t)});
    }
}

// 24 segments give 12. The floor of 2 matters at 3 segments, where 3 / 2 = 1 would leave a sphere
// with two poles and no area.
int Rings(int segments) {
    return std::max(2, segments / 2);
}

}  // namespace

// The match is exact, and out is left untouched when the name is unknown.
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out) {
    static constexpr std::array<std::pair<std::string_view, PrimitiveType>, 6> kNames{{
        {"box", PrimitiveType::Box},
        {"sphere", PrimitiveType::Sphere},
        {"capsule", PrimitiveType::Capsule},
        {"cylinder", PrimitiveType::Cylinder},
        {"cone", PrimitiveType::Cone},
        {"plane", PrimitiveType::Plane},
    }};
    for (const auto& [n, t] : kNames) {
        if (n == name) {
            out = t;
            return true;
        }
    }
    return false;
}

MeshData MakePrimitive(PrimitiveType type, int segments) {
    switch (type) {
        case PrimitiveType::Box:
            return MakeBox();
        case PrimitiveType::Sphere:
            return MakeSphere(segments);
        case PrimitiveType::Capsule:
            return MakeCapsule(segments);
        case PrimitiveType::Cylinder:
            return MakeCylinder(segments);
        case PrimitiveType::Cone:
            return MakeCone(segments);
        case PrimitiveType::Plane:
            // The plane has no slices, so segments is ignored.
            return MakePlane(10);
    }
    return {};
}

MeshData MakeBox() {
    MeshData m;
    const Vector3 axes[3] = {math::kRight, math::kUp, math::kForward};
    for (int a = 0; a < 3; ++a) {
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[a] * sign;
            Vector3 u = axes[(a + 1) % 3];
            Vector3 v = glm::cross(n, u);
            auto first = static_cast<std::uint32_t>(m.vertices.size());
            // Listed around the perimeter, as AddQuad needs. Faces share no vertices because each
            // has its own flat normal, which makes 24 vertices in all.
            const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const Vector2& c : corners) {
                Vector3 p = 0.5f * n + (c.x - 0.5f) * u + (c.y - 0.5f) * v;
                m.vertices.push_back({p, n, c});
            }
            AddQuad(m, first, first + 1, first + 2, first + 3);
        }
    }
    return m;
}

MeshData MakeSphere(int segments) {
    std::vector<ProfilePoint> profile;
    AppendArc(profile, 0.0f, 0.0f, math::kPi, Rings(segments));
    MeshData m;
    Lathe(m, profile, segments);
    return m;
}

MeshData MakeCapsule(int segments) {
    // Two half spheres of radius 0.5 whose centres sit 0.5 above and below
    // the middle; the strip between their equators is the straight side.
    std::vector<ProfilePoint> profile;
    int rings = Rings(segments);
    // 24 segments give 12 / 2 + 1 = 7 steps per half. Both arcs run downwards, so the first ends
    // at (0.5, 0.5) next to the second's start at (0.5, -0.5), and Lathe joins the two as the
    // wall.
    AppendArc(profile, 0.5f, 0.0f, 0.5f * math::kPi, rings / 2 + 1);
    AppendArc(profile, -0.5f, 0.5f * math::kPi, math::kPi, rings / 2 + 1);
    MeshData m;
    Lathe(m, profile, segments);
    return m;
}

MeshData MakeCylinder(int segments) {
    MeshData m;
    Lathe(m, {{0.5f, 1.0f, 1, 0}, {0.5f, -1.0f, 1, 0}}, segments);
    Disc(m, 0.5f, 1.0f, 1.0f, segments);
    Disc(m, 0.5f, -1.0f, -1.0f, segments);
    return m;
}

MeshData MakeCone(int segments) {
    // The side's normal is perpendicular to the slant from base rim to tip.
    Vector2 n = glm::normalize(Vector2(1.0f, 0.25f));
    MeshData m;
    // The slant runs along (-0.5, 2), and its dot product with (1, 0.25) is -0.5 + 0.5 = 0. The
    // tip is a full ring of vertices at one point, so each slice keeps its own normal there.
    Lathe(m, {{0.0f, 1.0f, n.x, n.y}, {0.5f, -1.0f, n.x, n.y}}, segments);
    Disc(m, 0.5f, -1.0f, -1.0f, segments);
    return m;
}

MeshData MakePlane(int divisions) {
    assert(divisions >= 1);
    MeshData m;
    const auto row = static_cast<std::uint32_t>(divisions + 1);
    for (int j = 0; j <= divisions; ++j) {
        for (int i = 0; i <= divisions; ++i) {
            Vector2 uv(static_cast<float>(i) / static_cast<float>(divisions),
                       static_cast<float>(j) / static_cast<float>(divisions));
            m.vertices.push_back(
                {{(uv.x - 0.5f) * 10.0f, 0, (uv.y - 0.5f) * 10.0f}, math::kUp, uv});
        }
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(divisions); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(divisions); ++i) {
            // With 10 divisions a row has 11 vertices, so the cell at i = 2, j = 1 uses 13, 14, 25
            // and 24.
            std::uint32_t a = j * row + i;
            AddQuad(m, a, a + 1, a + row + 1, a + row);
        }
    }
    return m;
}

MeshData MakeQuad() {
    MeshData m;
    const Vector3 n(0, 0, -1);
    // v runs downwards: the top corners have v = 0, the bottom ones v = 1.
    m.vertices = {{{-0.5f, -0.5f, 0}, n, {0, 1}},
                  {{0.5f, -0.5f, 0}, n, {1, 1}},
                  {{0.5f, 0.5f, 0}, n, {1, 0}},
                  {{-0.5f, 0.5f, 0}, n, {0, 0}}};
    AddQuad(m, 0, 1, 2, 3);
    return m;
}

}  // namespace engine::gl

#include "engine/render/PrimitiveMeshes.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A flat quad from four corners in order around it; the normal follows the corner order.
void AddQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    const Vector3 n = Normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vector3& p : {a, b, c, d})
        m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Cube() {
    MeshData m;
    const float h = 0.5f;
    // Each face listed so that its corners turn around the outward normal.
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +x
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -x
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +y
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -y
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +z
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -z
    return m;
}

// A surface of revolution around y: rings from bottom to top, each a radius and a height with the normal's
// (radial, vertical) parts. Rings of radius 0 close the ends.
struct Ring {
    float radius;
    float y;
    float normalRadial;
    float normalY;
};

void AddRevolution(MeshData& m, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (const Ring& r : rings) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a), sz = std::sin(a);
            m.vertices.push_back({{r.radius * cx, r.y, r.radius * sz},
                                  Normalize(Vector3(r.normalRadial * cx, r.normalY, r.normalRadial * sz))});
        }
    }
    for (std::uint32_t i = 0; i + 1 < rings.size(); ++i) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = base + i * columns + s, b = a + 1;
            const std::uint32_t c = a + columns, d = b + columns;
            // Going up the ring and around towards +angle (x to z) turns about the outward normal this way.
            // Next to a pole (a ring of radius 0) one of the two triangles has no area: it is left out.
            if (rings[i].radius > 0.0f) m.indices.insert(m.indices.end(), {a, c, b});
            if (rings[i + 1].radius > 0.0f) m.indices.insert(m.indices.end(), {b, c, d});
        }
    }
}

// A flat cap as a fan from one rim point: segments - 2 triangles, facing up or down.
void AddDisc(MeshData& m, float y, float radius, bool up, int segments) {
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    const Vector3 n = up ? Vec3::Up : Vec3::Down;
    for (int s = 0; s < segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n});
    }
    for (std::uint32_t s = 1; s + 1 < static_cast<std::uint32_t>(segments); ++s) {
        if (up)
            m.indices.insert(m.indices.end(), {first, first + s + 1, first + s});
        else
            m.indices.insert(m.indices.end(), {first, first + s, first + s + 1});
    }
}

// Rings of a half sphere of radius r centred at height cy, from its pole (top or bottom) to its equator.
void HemisphereRings(std::vector<Ring>& rings, float r, float cy, bool top, int steps) {
    for (int i = 0; i <= steps; ++i) {
        // Latitude from the bottom pole (-90) up to the equator, or from the equator up to the top pole.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float lat = top ? t * 0.5f * kPi : (t - 1.0f) * 0.5f * kPi;
        // The pole exactly on the axis: a ring of radius 0 is how the revolution knows it.
        const bool pole = top ? i == steps : i == 0;
        const float c = pole ? 0.0f : std::cos(lat);
        rings.push_back({r * c, cy + r * std::sin(lat), c, std::sin(lat)});
    }
}

int Around(MeshDetail detail) {
    return detail == MeshDetail::Least ? 6 : detail == MeshDetail::Low ? 8 : 16;
}

// Steps from a pole to the equator: a facet about as tall as it is wide, so that the outline strays about as
// much along a meridian as around (a finer step would only add triangles).
int Steps(MeshDetail detail) {
    return detail == MeshDetail::Full ? 4 : 2;
}

MeshData Sphere(MeshDetail detail) {
    MeshData m;
    std::vector<Ring> rings;
    const int steps = Steps(detail);
    HemisphereRings(rings, 0.5f, 0.0f, false, steps);
    rings.pop_back();  // the equator comes again as the upper half's first ring
    HemisphereRings(rings, 0.5f, 0.0f, true, steps);
    AddRevolution(m, rings, Around(detail));
    return m;
}

MeshData Capsule(MeshDetail detail) {
    MeshData m;
    std::vector<Ring> rings;
    const int steps = Steps(detail);
    HemisphereRings(rings, 0.5f, -0.5f, false, steps);
    HemisphereRings(rings, 0.5f, 0.5f, true, steps);
    AddRevolution(m, rings, Around(detail));
    return m;
}

MeshData Cylinder(MeshDetail detail) {
    MeshData m;
    const int around = Around(detail);
    AddRevolution(m, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, around);
    AddDisc(m, 1.0f, 0.5f, true, around);
    AddDisc(m, -1.0f, 0.5f, false, around);
    return m;
}

MeshData Plane() {
    MeshData m;
    AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
    return m;
}

MeshData Quad() {
    MeshData m;
    AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    return m;
}

}  // namespace

bool HasLowDetail(PrimitiveMesh mesh) {
    return mesh == PrimitiveMesh::Sphere || mesh == PrimitiveMesh::Capsule || mesh == PrimitiveMesh::Cylinder;
}

MeshData BuildPrimitiveMesh(PrimitiveMesh mesh, MeshDetail detail) {
    switch (mesh) {
        case PrimitiveMesh::Cube:
            return Cube();
        case PrimitiveMesh::Sphere:
            return Sphere(detail);
        case PrimitiveMesh::Capsule:
            return Capsule(detail);
        case PrimitiveMesh::Cylinder:
            return Cylinder(detail);
        case PrimitiveMesh::Plane:
            return Plane();
        case PrimitiveMesh::Quad:
            return Quad();
    }
    return Cube();
}

}  // namespace engine

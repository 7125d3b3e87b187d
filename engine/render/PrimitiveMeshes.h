// Geometry of the built-in meshes: positions and normals with triangle indices, on the CPU, so any renderer
// can upload them. Every triangle (a, b, c) has cross(b - a, c - a) pointing out of the surface. The round
// meshes come in three levels of detail, all with few triangles for a phone: the full one has 16 facets
// around (its outline strays 2% of its radius from a circle), the low one 8 (8%) and the least 6 (13%), for
// where they are small on the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

enum class MeshDetail : std::uint8_t { Full = 0, Low = 1, Least = 2 };
inline constexpr int MeshDetailCount = 3;

// Whether the lower details differ from the full one (the flat meshes have only one).
bool HasLowDetail(PrimitiveMesh mesh);

MeshData BuildPrimitiveMesh(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Full);

}  // namespace engine

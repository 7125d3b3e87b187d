// Geometry of the built-in meshes: positions and normals with triangle indices, on the CPU, so any renderer
// can upload them. Every triangle (a, b, c) has cross(b - a, c - a) pointing out of the surface.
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

MeshData BuildPrimitiveMesh(PrimitiveMesh mesh);

}  // namespace engine

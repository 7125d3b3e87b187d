// The built-in meshes at both levels of detail: closed where they are solids (the shadow map draws only the
// faces towards the light, so a hole or a face wound the wrong way would let light through), every face
// outward with its vertex normals on the same side, no triangle without area, and few triangles for a phone.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/PrimitiveMeshes.h"

using namespace engine;

namespace {

struct MeshCase {
    PrimitiveMesh mesh;
    MeshDetail detail;
    bool solid;
    std::size_t maxTriangles;
};

const MeshCase kMeshes[] = {
    {PrimitiveMesh::Cube, MeshDetail::Full, true, 12},
    {PrimitiveMesh::Sphere, MeshDetail::Full, true, 300},
    {PrimitiveMesh::Sphere, MeshDetail::Low, true, 80},
    {PrimitiveMesh::Capsule, MeshDetail::Full, true, 300},
    {PrimitiveMesh::Capsule, MeshDetail::Low, true, 80},
    {PrimitiveMesh::Cylinder, MeshDetail::Full, true, 80},
    {PrimitiveMesh::Cylinder, MeshDetail::Low, true, 40},
    {PrimitiveMesh::Plane, MeshDetail::Full, false, 2},
    {PrimitiveMesh::Quad, MeshDetail::Full, false, 2},
};

std::string Name(const MeshCase& c) {
    return std::string(EnumNames<PrimitiveMesh>::Entries()[static_cast<std::size_t>(c.mesh)].name) +
           (c.detail == MeshDetail::Low ? " (low)" : "");
}

// Positions rounded so that the copies of a vertex along a seam count as one point.
std::tuple<long, long, long> Key(const Vector3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST(PrimitiveMeshesTest, SolidsAreClosedWithOutwardFacesAndNoEmptyTriangles) {
    for (const MeshCase& c : kMeshes) {
        const MeshData m = BuildPrimitiveMesh(c.mesh, c.detail);
        const std::string name = Name(c);
        ASSERT_EQ(m.indices.size() % 3, 0u) << name;
        const std::size_t triangles = m.indices.size() / 3;
        EXPECT_LE(triangles, c.maxTriangles) << name;
        // Directed edges: in a closed, consistently wound surface each appears once, and so does its reverse.
        std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
        for (std::size_t t = 0; t < triangles; ++t) {
            const MeshVertex* v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = &m.vertices.at(m.indices[t * 3 + static_cast<std::size_t>(k)]);
            const Vector3 cross =
                glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
            ASSERT_GT(glm::length(cross), 1e-6f) << name << " triangle " << t << " has no area";
            const Vector3 centroid = (v[0]->position + v[1]->position + v[2]->position) / 3.0f;
            // Every built-in solid is convex around its origin; the flat meshes face along their normal.
            const Vector3 outward = c.solid ? centroid : v[0]->normal;
            EXPECT_GT(glm::dot(cross, outward), 0.0f) << name << " triangle " << t << " faces inwards";
            for (int k = 0; k < 3; ++k)
                EXPECT_GT(glm::dot(v[k]->normal, cross), 0.0f)
                    << name << " triangle " << t << " normal " << k;
            for (int k = 0; k < 3; ++k)
                ++edges[{Key(v[k]->position), Key(v[(k + 1) % 3]->position)}];
        }
        if (!c.solid) continue;
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1) << name << ": an edge used twice the same way";
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << name << ": an open edge";
        }
    }
}

TEST(PrimitiveMeshesTest, TheLowDetailIsLighterAndTheFlatMeshesHaveOnlyOne) {
    for (PrimitiveMesh mesh : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder}) {
        EXPECT_TRUE(HasLowDetail(mesh));
        EXPECT_LT(BuildPrimitiveMesh(mesh, MeshDetail::Low).indices.size(),
                  BuildPrimitiveMesh(mesh, MeshDetail::Full).indices.size() / 2);
    }
    for (PrimitiveMesh mesh : {PrimitiveMesh::Cube, PrimitiveMesh::Plane, PrimitiveMesh::Quad}) {
        EXPECT_FALSE(HasLowDetail(mesh));
        EXPECT_EQ(BuildPrimitiveMesh(mesh, MeshDetail::Low).indices, BuildPrimitiveMesh(mesh).indices);
    }
}

}  // namespace

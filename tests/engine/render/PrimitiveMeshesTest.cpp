// The built-in meshes at every level of detail: closed where they are solids (the shadow map draws only the
// faces towards the light, so a hole or a face wound the wrong way would let light through), every face
// outward with its vertex normals on the same side, no triangle without area, and few triangles for a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/InstanceBatcher.h"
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
    {PrimitiveMesh::Sphere, MeshDetail::Full, true, 240},
    {PrimitiveMesh::Sphere, MeshDetail::Low, true, 50},
    {PrimitiveMesh::Capsule, MeshDetail::Full, true, 300},
    {PrimitiveMesh::Capsule, MeshDetail::Low, true, 80},
    {PrimitiveMesh::Cylinder, MeshDetail::Full, true, 80},
    {PrimitiveMesh::Cylinder, MeshDetail::Low, true, 40},
    {PrimitiveMesh::Sphere, MeshDetail::Least, true, 40},
    {PrimitiveMesh::Capsule, MeshDetail::Least, true, 50},
    {PrimitiveMesh::Cylinder, MeshDetail::Least, true, 24},
    {PrimitiveMesh::Plane, MeshDetail::Full, false, 2},
    {PrimitiveMesh::Quad, MeshDetail::Full, false, 2},
};

std::string Name(const MeshCase& c) {
    return std::string(EnumNames<PrimitiveMesh>::Entries()[static_cast<std::size_t>(c.mesh)].name) +
           (c.detail == MeshDetail::Low     ? " (low)"
            : c.detail == MeshDetail::Least ? " (least)"
                                            : "");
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

TEST(PrimitiveMeshesTest, EachLowerDetailIsLighterAndTheFlatMeshesHaveOnlyOne) {
    for (PrimitiveMesh mesh : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder}) {
        EXPECT_TRUE(HasLowDetail(mesh));
        EXPECT_LT(BuildPrimitiveMesh(mesh, MeshDetail::Low).indices.size(),
                  BuildPrimitiveMesh(mesh, MeshDetail::Full).indices.size() / 2);
        EXPECT_LT(BuildPrimitiveMesh(mesh, MeshDetail::Least).indices.size(),
                  BuildPrimitiveMesh(mesh, MeshDetail::Low).indices.size());
    }
    for (PrimitiveMesh mesh : {PrimitiveMesh::Cube, PrimitiveMesh::Plane, PrimitiveMesh::Quad}) {
        EXPECT_FALSE(HasLowDetail(mesh));
        for (MeshDetail detail : {MeshDetail::Low, MeshDetail::Least})
            EXPECT_EQ(BuildPrimitiveMesh(mesh, detail).indices, BuildPrimitiveMesh(mesh).indices);
    }
}

// How far a point on a mesh edge lies inside the true round surface, as a part of its radius.
float Stray(PrimitiveMesh mesh, const Vector3& p) {
    switch (mesh) {
        case PrimitiveMesh::Sphere:
            return 1.0f - glm::length(p) / 0.5f;
        case PrimitiveMesh::Capsule:
            return 1.0f - glm::length(p - Vector3(0, std::clamp(p.y, -0.5f, 0.5f), 0)) / 0.5f;
        case PrimitiveMesh::Cylinder:
            return 1.0f - glm::length(Vector3(p.x, 0, p.z)) / 0.5f;
        default:
            return 0.0f;
    }
}

// Whether an edge runs along a ring (around the axis) or a meridian (from pole to pole), not across a facet.
bool AlongRingOrMeridian(const Vector3& a, const Vector3& b) {
    if (std::fabs(a.y - b.y) < 1e-5f) return true;
    const Vector2 ra(a.x, a.z), rb(b.x, b.z);
    if (glm::length(ra) < 1e-5f || glm::length(rb) < 1e-5f) return true;  // from a pole
    return std::fabs(ra.x * rb.y - ra.y * rb.x) < 1e-5f && glm::dot(ra, rb) > 0.0f;
}

// The batcher draws a lower detail only while the round part is smaller on the screen than its limit: there
// the outline, which runs along the rings and meridians, must stray less than a pixel from the true one, or
// the switch would show.
TEST(PrimitiveMeshesTest, LowerDetailsStrayLessThanAPixelWhereTheyAreDrawn) {
    const std::pair<MeshDetail, float> limits[] = {{MeshDetail::Low, InstanceBatcher::LowDetailBelow},
                                                   {MeshDetail::Least, InstanceBatcher::LeastDetailBelow}};
    for (PrimitiveMesh mesh : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder}) {
        for (const auto& [detail, pixels] : limits) {
            const MeshData m = BuildPrimitiveMesh(mesh, detail);
            float stray = 0.0f;
            for (std::size_t i = 0; i < m.indices.size(); i += 3) {
                // The flat ends' fans are true to the shape; their rims are the sides' edges too.
                if (mesh == PrimitiveMesh::Cylinder && std::fabs(m.vertices[m.indices[i]].normal.y) > 0.999f)
                    continue;
                for (std::size_t k = 0; k < 3; ++k) {
                    const Vector3 a = m.vertices[m.indices[i + k]].position;
                    const Vector3 b = m.vertices[m.indices[i + (k + 1) % 3]].position;
                    if (AlongRingOrMeridian(a, b)) stray = std::max(stray, Stray(mesh, (a + b) * 0.5f));
                }
            }
            EXPECT_LT(stray * pixels, 1.0f) << Name({mesh, detail, true, 0}) << " strays " << stray;
            EXPECT_GT(stray * pixels, 0.5f)
                << Name({mesh, detail, true, 0}) << " could be drawn with fewer triangles";
        }
    }
}

}  // namespace

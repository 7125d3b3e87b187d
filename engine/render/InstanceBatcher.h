// Sorts a frame's meshes into instanced draws for one camera: the lit pass's instances (placement, normal
// matrix, colour) in groups that share a mesh, its level of detail, the winding and the shader features their
// pixels need, and the shadow casters' instances (their transform into the light's clip space) in groups by
// mesh, detail and winding. What the camera or the shadow map cannot see is left out. Plain data, no graphics
// calls, so that it can be tested without a context; the buffers are kept between frames, so a steady scene
// allocates nothing. Depends on RenderFrame.h and PrimitiveMeshes.h.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// What a lit group's fragment shader must do; each combination is a shader variant of its own.
namespace LitFeature {
inline constexpr std::uint8_t Shadows = 1;  // some of it may lie in the shadow map
inline constexpr std::uint8_t Fog = 2;      // some of it reaches into the fog
// Its placement stretches, or shears, it: its normals need the placement's inverse transpose, not the
// placement itself (which, scaled the same along every axis, turns them the same way).
inline constexpr std::uint8_t Stretched = 4;
inline constexpr int Count = 8;
}  // namespace LitFeature

// One instance of the lit pass as its vertex shader reads it (which makes the normals' matrix itself).
struct LitInstance {
    Matrix4x4 model;
    Color color;
};

struct InstanceGroup {
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    MeshDetail detail = MeshDetail::Full;
    bool mirrored = false;  // the placement mirrors the mesh, so its outward faces wind the other way
    bool blended = false;   // see-through: drawn after the opaque groups, blended, without depth writes
    std::uint8_t features = 0;
    std::uint32_t first = 0, count = 0;  // a run of the pass's instances
};

// One camera's lit pass as the batcher needs to know it.
struct LitView {
    Matrix4x4 viewProj{1.0f};
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    std::int32_t cullingMask = -1;
    float pixelsPerUnit = 1000.0f;  // on screen, pixels that one unit spans at distance 1
    float fogStart = 1e30f;         // distance from the camera where the fog begins
    bool shadows = false;
    Matrix4x4 lightViewProj{1.0f};  // the volume the shadow map covers, when there are shadows
    float shadowReach = 0.0f;       // how far from the surface the shadow lookup is made (its normal offset)
};

// The shadow map's pass for one camera.
struct ShadowView {
    Matrix4x4 lightViewProj{1.0f};
    Vector3 lightDirection{0.0f, -1.0f, 0.0f};  // unit, the way the light travels
    Vector3 cameraPosition{0.0f};
    std::int32_t cullingMask = -1;
    float shadowDistance = 40.0f;
    float texelsPerUnit = 50.0f;  // of the shadow map
};

class InstanceBatcher {
public:
    // A curved mesh whose round part spans fewer pixels (or shadow-map texels) than these in radius is drawn
    // with its low or least level of detail: its facets then stray less than a pixel from the true outline.
    static constexpr float LowDetailBelow = 12.0f;
    static constexpr float LeastDetailBelow = 7.0f;

    // The lit pass: visible meshes, opaque groups first (by mesh, then detail, winding and features; within a
    // group in frame order), then the see-through ones in frame order, a group for each run that shares all.
    void BuildLit(const std::vector<MeshDraw>& meshes, const LitView& view);
    // The shadow casters: opaque meshes that cast shadows, inside the map's volume, whose shadow can fall on
    // something within the shadow distance of the camera.
    void BuildShadow(const std::vector<MeshDraw>& meshes, const ShadowView& view);

    const std::vector<LitInstance>& LitInstances() const { return _lit; }
    const std::vector<InstanceGroup>& LitGroups() const { return _litGroups; }
    const std::vector<Matrix4x4>& ShadowInstances() const { return _shadow; }
    const std::vector<InstanceGroup>& ShadowGroups() const { return _shadowGroups; }

    // Radius of a sphere around the mesh's origin that holds the whole mesh, at unit scale.
    static float BoundingRadius(PrimitiveMesh mesh);

    // Instances are sorted into buckets by mesh and, within a mesh, by detail (two bits), winding and three
    // feature bits.
    static constexpr int SubKeys = 64;
    static constexpr int LitKeys = PrimitiveMeshCount * SubKeys;

private:
    static constexpr std::uint16_t Culled = 0xFFFF;
    static constexpr std::uint16_t BlendedBit = 0x8000;

    std::vector<std::uint16_t> _keys;  // per frame mesh: its bucket, or Culled
    std::array<std::uint32_t, LitKeys> _counts{};
    std::vector<LitInstance> _lit;
    std::vector<InstanceGroup> _litGroups;
    std::vector<Matrix4x4> _shadow;
    std::vector<InstanceGroup> _shadowGroups;
};

}  // namespace engine

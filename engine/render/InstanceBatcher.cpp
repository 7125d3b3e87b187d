/*
 * Turns a frame's list of mesh draws into instance arrays and the groups that draw ranges of them,
 * once for the lit pass and once for the shadow map. Both builds cull each draw, pack what must
 * match within one instanced draw into an integer key, and count instances per key. Running sums
 * of the counts then give each bucket its place, and a last walk over the draws writes the
 * instances there. The two builds share the key and count scratch arrays, which each resets first,
 * so they may run in either order but not at the same time.
 */
#include "engine/render/InstanceBatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The range test comes first because shifting a 32-bit value by a negative amount or by 32 or more
// is undefined. A mask of 5 draws layers 0 and 2.
bool Draws(std::int32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1);
}

// The longest of the three transformed axes: a scale of (1, 3, 2) gives 3.
float Scale(const Matrix4x4& m) {
    return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

// Whether the placement's linear part is more than a rotation (mirrored or not) times one scale.
bool Stretches(const Matrix4x4& m) {
    const Vector3 c0(m[0]), c1(m[1]), c2(m[2]);
    const float l0 = glm::dot(c0, c0), l1 = glm::dot(c1, c1), l2 = glm::dot(c2, c2);
    // Squared lengths are compared, and the tolerance grows with the largest, so the answer does
    // not depend on the object's size. Axes of length 1, 1 and 1.1 differ by 0.21 squared, far
    // above about 0.000012, and count as stretched.
    const float tolerance = 1e-5f * std::max({l0, l1, l2});
    return std::fabs(l0 - l1) > tolerance || std::fabs(l1 - l2) > tolerance ||
           std::fabs(glm::dot(c0, c1)) > tolerance || std::fabs(glm::dot(c1, c2)) > tolerance ||
           std::fabs(glm::dot(c0, c2)) > tolerance;
}

// The six planes of a view volume, to skip what lies wholly outside it: a software rasteriser pays for every
// vertex it is given.
class Volume {
public:
    explicit Volume(const Matrix4x4& viewProj) {
        // Transposed so that m[i] is a row of the matrix: clip space's -w <= x <= w then reads as
        // row 3 plus or minus row 0 being at least zero, and likewise for y and z.
        const glm::mat4 m = glm::transpose(viewProj);
        _planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        // With unit normals a plane gives distances in world units, which Touches needs to compare
        // them with a radius.
        for (Vector4& p : _planes)
            p /= glm::length(Vector3(p));
    }
    // Errs towards keeping: a sphere near a corner can pass all six tests and still lie outside.
    bool Touches(const Vector3& centre, float radius) const {
        for (const Vector4& p : _planes)
            if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
        return true;
    }

private:
    std::array<Vector4, 6> _planes;
};

// How many pixels (or texels) the round part of a mesh spans in radius, to choose its detail.
MeshDetail DetailFor(PrimitiveMesh mesh, float roundRadius) {
    if (!HasLowDetail(mesh) || roundRadius >= InstanceBatcher::LowDetailBelow) return MeshDetail::Full;
    return roundRadius < InstanceBatcher::LeastDetailBelow ? MeshDetail::Least : MeshDetail::Low;
}

// Bits 0-1 hold the detail, bit 2 the mirroring, and the features start at bit 3. Detail 1,
// mirrored, with features 2 gives 1 + 4 + 16 = 21; GroupOf undoes this and must change with it.
int SubKey(MeshDetail detail, bool mirrored, std::uint8_t features) {
    return static_cast<int>(static_cast<int>(detail) | (mirrored ? 4 : 0) | features << 3);
}

// A bucket's key is the mesh times the sub-keys, plus its sub-key.
constexpr int SubKeys = InstanceBatcher::SubKeys;

InstanceGroup GroupOf(int key, bool blended, std::uint32_t first) {
    InstanceGroup g;
    g.mesh = static_cast<PrimitiveMesh>(key / SubKeys);
    const int sub = key % SubKeys;
    g.detail = static_cast<MeshDetail>(sub & 3);
    g.mirrored = (sub & 4) != 0;
    g.features = static_cast<std::uint8_t>(sub >> 3);
    g.blended = blended;
    g.first = first;
    return g;
}

}  // namespace

// Radius around the mesh's origin at scale one. Too small a value would cull meshes still partly
// in view; the fallback is larger than every listed one.
float InstanceBatcher::BoundingRadius(PrimitiveMesh m) {
    switch (m) {
        case PrimitiveMesh::Cube:
            return 0.867f;
        case PrimitiveMesh::Sphere:
            return 0.5f;
        case PrimitiveMesh::Capsule:
            return 1.0f;
        case PrimitiveMesh::Cylinder:
            return 1.119f;
        case PrimitiveMesh::Plane:
            return 7.072f;
        case PrimitiveMesh::Quad:
            return 0.708f;
    }
    return 8.0f;
}

void InstanceBatcher::BuildLit(const std::vector<MeshDraw>& meshes, const LitView& view) {
    const Volume camera(view.viewProj);
    const Volume light(view.lightViewProj);
    _keys.resize(meshes.size());
    _counts.fill(0);
    std::uint32_t blended = 0;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MeshDraw& d = meshes[i];
        _keys[i] = Culled;
        if (!Draws(view.cullingMask, d.layer)) continue;
        const Vector3 centre(d.model[3]);
        const float scale = Scale(d.model);
        const float radius = BoundingRadius(d.mesh) * scale;
        if (!camera.Touches(centre, radius)) continue;
        const float depth = glm::dot(centre - view.position, view.forward);
        // Once the camera plane reaches the sphere, or the sphere is behind it, the division would
        // be meaningless, so a huge size selects full detail. Otherwise scale 2 at depth 50 with
        // 1000 pixels per unit gives 20 pixels.
        const float round = depth > radius ? 0.5f * scale * view.pixelsPerUnit / depth : 1e30f;
        std::uint8_t features = 0;
        // The sphere is enlarged because the lit shader looks up the map at a point moved along
        // the normal; an instance just outside the light's volume may still need the lookup.
        if (view.shadows && d.receiveShadows &&
            light.Touches(centre, radius * 1.001f + view.shadowReach + 1e-3f))
            features |= LitFeature::Shadows;
        // Measured to the sphere's farthest point, as a straight distance like the shader's:
        // centre at 95 with radius 10 passes a fog start of 100.
        if (glm::length(centre - view.position) + radius > view.fogStart) features |= LitFeature::Fog;
        if (Stretches(d.model)) features |= LitFeature::Stretched;
        // A negative determinant reverses the triangles' winding, so mirrored instances cannot
        // share a draw with the others.
        const bool mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
        const int key =
            static_cast<int>(d.mesh) * SubKeys + SubKey(DetailFor(d.mesh, round), mirrored, features);
        if (d.color.a < 1.0f) {
            _keys[i] = static_cast<std::uint16_t>(key | BlendedBit);
            ++blended;
        } else {
            _keys[i] = static_cast<std::uint16_t>(key);
            ++_counts[static_cast<std::size_t>(key)];
        }
    }
    // Opaque instances by bucket (a counting sort keeps the frame order within each), then the see-through
    // ones in frame order, since they blend over what is drawn before them.
    _litGroups.clear();
    // Counts of 3 and 2 in two buckets give firsts 0 and 3, and the see-through instances start at
    // 5.
    std::uint32_t opaque = 0;
    for (int k = 0; k < LitKeys; ++k) {
        const std::uint32_t n = _counts[static_cast<std::size_t>(k)];
        if (!n) continue;
        InstanceGroup g = GroupOf(k, false, opaque);
        g.count = n;
        _litGroups.push_back(g);
        _counts[static_cast<std::size_t>(k)] = opaque;  // now where the bucket's next instance goes
        opaque += n;
    }
    _lit.resize(opaque + blended);
    std::uint32_t next = opaque;
    // No key is negative, so the first see-through instance opens a group. Only neighbours with
    // equal keys share one: keys A, A, B, A make three groups, keeping the blending order.
    int lastBlended = -1;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const std::uint16_t key = _keys[i];
        if (key == Culled) continue;
        const MeshDraw& d = meshes[i];
        std::uint32_t at;
        if (key & BlendedBit) {
            at = next++;
            const int k = key & ~BlendedBit;
            if (k != lastBlended) _litGroups.push_back(GroupOf(k, true, at));
            lastBlended = k;
            ++_litGroups.back().count;
        } else {
            at = _counts[key]++;
        }
        LitInstance& inst = _lit[at];
        inst.model = d.model;
        inst.color = d.color;
    }
}

void InstanceBatcher::BuildShadow(const std::vector<MeshDraw>& meshes, const ShadowView& view) {
    const Volume light(view.lightViewProj);
    _keys.resize(meshes.size());
    _counts.fill(0);
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MeshDraw& d = meshes[i];
        _keys[i] = Culled;
        if (!d.castShadows || d.color.a < 1.0f || !Draws(view.cullingMask, d.layer)) continue;
        const Vector3 centre(d.model[3]);
        const float scale = Scale(d.model);
        const float radius = BoundingRadius(d.mesh) * scale;
        if (!light.Touches(centre, radius)) continue;
        // Seen along the light, a caster's shadow lies where the caster does: one that lies wholly farther
        // across the light than the shadow distance from the camera darkens nothing within it.
        Vector3 across = centre - view.cameraPosition;
        // Takes out the part along the light, which needs a direction of unit length. With light
        // (0, -1, 0), an offset of (30, 40, 0) becomes (30, 0, 0).
        across -= view.lightDirection * glm::dot(across, view.lightDirection);
        if (glm::length(across) > view.shadowDistance + radius) continue;
        const bool mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
        const MeshDetail detail = DetailFor(d.mesh, 0.5f * scale * view.texelsPerUnit);
        // No features: depth is drawn by a single program, so they would only split buckets.
        const int key = static_cast<int>(d.mesh) * SubKeys + SubKey(detail, mirrored, 0);
        _keys[i] = static_cast<std::uint16_t>(key);
        ++_counts[static_cast<std::size_t>(key)];
    }
    _shadowGroups.clear();
    std::uint32_t total = 0;
    for (int k = 0; k < LitKeys; ++k) {
        const std::uint32_t n = _counts[static_cast<std::size_t>(k)];
        if (!n) continue;
        InstanceGroup g = GroupOf(k, false, total);
        g.count = n;
        _shadowGroups.push_back(g);
        _counts[static_cast<std::size_t>(k)] = total;
        total += n;
    }
    _shadow.resize(total);
    for (std::size_t i = 0; i < meshes.size(); ++i)
        if (_keys[i] != Culled) _shadow[_counts[_keys[i]]++] = view.lightViewProj * meshes[i].model;
}

}  // namespace engine

// Draws one of the built-in meshes at its object's placement, in a plain colour lit by the scene's light.
// Depends on engine/core.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// The built-in meshes, each the size a level designer expects: a unit cube, a sphere of diameter 1, a
// capsule and a cylinder 1 wide and 2 tall along y, a 10 x 10 plane facing up, and a unit quad facing -z
// (towards a camera that looks along +z).
enum class PrimitiveMesh : std::int32_t {
    Cube = 0,
    Sphere = 1,
    Capsule = 2,
    Cylinder = 3,
    Plane = 4,
    Quad = 5
};
inline constexpr int PrimitiveMeshCount = 6;

template <>
struct EnumNames<PrimitiveMesh> {
    static std::span<const EnumEntry> Entries();
};

class MeshRenderer final : public Component {
public:
    // Editor-set.
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    Color color = Color::White();
    bool castShadows = true;
    bool receiveShadows = true;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

/*
 * Keeps a mesh renderer in the registry's mesh list while it is enabled, and supplies the names of
 * the mesh choices.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
// Each number must equal the PrimitiveMesh value it names, as in 2 for Capsule; the compiler does
// not check it.
constexpr EnumEntry kMeshNames[] = {{0, "Cube"},     {1, "Sphere"}, {2, "Capsule"},
                                    {3, "Cylinder"}, {4, "Plane"},  {5, "Quad"}};
}  // namespace

std::span<const EnumEntry> EnumNames<PrimitiveMesh>::Entries() {
    return kMeshNames;
}

void MeshRenderer::VisitFields(FieldVisitor& v) {
    v("mesh", mesh);
    v("color", color);
    v("castShadows", castShadows);
    v("receiveShadows", receiveShadows);
}

void MeshRenderer::OnEnable() {
    RenderRegistry::Add(&RenderRegistry::meshes, this);
}
void MeshRenderer::OnDisable() {
    RenderRegistry::Remove(&RenderRegistry::meshes, this);
}

}  // namespace engine

/*
 * Ties the rendering component types to their registered names; scene files refer to these
 * strings, so changing one breaks files that already use it.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"

namespace engine {

void RegisterRenderComponents() {
    ComponentRegistry::Register<MeshRenderer>("Render.MeshRenderer");
    ComponentRegistry::Register<Camera>("Render.Camera");
    ComponentRegistry::Register<Light>("Render.Light");
    ComponentRegistry::Register<WorldText>("Render.WorldText");
}

}  // namespace engine

/*
 * Puts both camera component types into the ComponentRegistry, so that a lookup by either name
 * finds its type.
 */
#include "engine/camera/CameraComponents.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentType.h"

namespace engine {

void RegisterCameraComponents() {
    ComponentRegistry::Register<VirtualCamera>("Camera.VirtualCamera");
    ComponentRegistry::Register<CameraBrain>("Camera.CameraBrain");
}

}  // namespace engine

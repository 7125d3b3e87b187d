// Registers the camera components under their scene-file names ("Camera.VirtualCamera",
// "Camera.CameraBrain").
#pragma once

namespace engine {
void RegisterCameraComponents();
}

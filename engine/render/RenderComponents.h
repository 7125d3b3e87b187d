// Registers the rendering component types under their scene-file names ("Render.MeshRenderer"). Call once
// at start-up, before scene files are read.
#pragma once

namespace engine {

void RegisterRenderComponents();

}  // namespace engine

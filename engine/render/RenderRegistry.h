// The enabled cameras, lights, mesh renderers and world texts of a World, kept as they are switched on and
// off so that drawing a frame never walks the whole hierarchy. Depends on engine/core.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class WorldText;

struct RenderRegistry final : Subsystem {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshes;
    std::vector<WorldText*> texts;

    static RenderRegistry& Of(World& world) { return world.GetSubsystem<RenderRegistry>(); }
    [[nodiscard]] static RenderRegistry* Find() {
        World* w = World::CurrentOrNull();
        return w ? w->FindSubsystem<RenderRegistry>() : nullptr;
    }
    template <class T>
    static void Add(std::vector<T*> RenderRegistry::*list, T* item) {
        (Of(World::Current()).*list).push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*> RenderRegistry::*list, T* item) {
        if (RenderRegistry* r = Find()) std::erase(r->*list, item);
    }
};

}  // namespace engine

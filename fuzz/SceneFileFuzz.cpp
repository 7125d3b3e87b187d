// Scene files of arbitrary text, with the game's components, the physics and the shipped prefabs: the load
// either fails with a message or gives a scene that runs a few frames (bodies, joints, contacts) and unloads,
// never a crash, and the physics world is empty again afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/SceneFile.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameComponents.h"

namespace {

class TextScene final : public engine::SceneSource {
public:
    std::string text;
    engine::Status Build(std::string_view name, engine::Scene& into) override {
        return engine::SceneFile::BuildFromText(text, name, into);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetEcho(false);
        Pelorin::RegisterGameComponents();
        return true;
    }();
    (void)ready;
    engine::WorldSettings settings;
    settings.assetsPath = JOBRUNNER_ASSETS_DIR;
    settings.persistentDataPath = "/nonexistent-jobrunner-fuzz";
    engine::World world(settings);
    auto source = std::make_unique<TextScene>();
    source->text.assign(reinterpret_cast<const char*>(data), size);
    world.SetSceneSource(std::move(source));
    if (world.LoadScene("Fuzz")) {
        world.Step(5, 0.05);
        // The scene's own components may have unloaded it already.
        if (engine::Scene* scene = world.FindScene("Fuzz")) world.UnloadSceneAsync(*scene);
        world.Step(1, 0.02);
        if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find())
            if (physics->CollisionObjectCount() != 0) std::abort();
    }
    return 0;
}

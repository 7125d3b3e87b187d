// One scene built from text for the scene and prefab fuzz targets: the load either fails with a message or
// gives a scene that runs a few frames (bodies, joints, contacts, followers, cameras, animators, sound) and
// unloads, never a crash; once every object left is destroyed, no physics body remains.
// Every scene the scene's own components ask for is built from the same text.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/SceneFile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/sdk/Sdk.h"
#include "game/GameComponents.h"
#include "game/frame/Singleton.h"

namespace fuzz {

class TextScene final : public engine::SceneSource {
public:
    explicit TextScene(std::string text) : _text(std::move(text)) {}
    engine::Status Build(std::string_view name, engine::Scene& into) override {
        return engine::SceneFile::BuildFromText(_text, name, into);
    }

private:
    std::string _text;
};

inline void RunSceneText(std::string text, const std::string& assetsPath) {
    static const bool ready = [] {
        // FUZZ_LOG=1 shows what the load and the frames logged, to see why an input does what it does.
        engine::Log::SetEcho(std::getenv("FUZZ_LOG") != nullptr);
        Pelorin::RegisterGameComponents();
        return true;
    }();
    (void)ready;
    static const std::filesystem::path data = ScratchFolder("scene-data");
    {
        engine::WorldSettings settings;
        settings.assetsPath = assetsPath;
        // The services keep their files here (a save, event logs); emptied after each input.
        settings.persistentDataPath = data.string();
        engine::World world(settings);
        world.SetSceneSource(std::make_unique<TextScene>(std::move(text)));
        if (world.LoadScene("Fuzz")) {
            world.Step(5, 0.05);
            // The scene's own components may have unloaded it already, or moved its objects elsewhere (the
            // scene manager adopts a scene root): whatever is left anywhere is destroyed.
            if (engine::Scene* scene = world.FindScene("Fuzz")) world.UnloadSceneAsync(*scene);
            world.Step(1, 0.02);
            // Scenes the scene asked for may still arrive (built from the same text): a few rounds.
            for (int round = 0; round < 8 && world.ObjectCount() != 0; ++round) {
                std::vector<engine::GameObject*> roots;
                world.ForEachSearchRoot([&](engine::GameObject& root) {
                    roots.push_back(&root);
                    return false;
                });
                for (engine::GameObject* root : roots)
                    engine::Destroy(*root);
                world.Step(1, 0.02);
            }
            if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
                physics && world.ObjectCount() == 0)
                Check(physics->CollisionObjectCount() == 0);
        }
    }
    // Services the scene made (a profile, a sound manager) start afresh with the next input, and the outside
    // services' backends go, joining their worker threads: a task still in flight would look like a leak.
    Pelorin::detail::ResetSingletonsForTests();
    engine::sdk::Sdk::Reset();
    std::filesystem::remove_all(data);
}

}  // namespace fuzz

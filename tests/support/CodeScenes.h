// A scene source whose scenes are built by test code, so scene-manager tests need no files. Register a
// builder per scene name; a scene without a builder fails to load, as a missing file would.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace testing_support {

class CodeScenes final : public engine::SceneSource {
public:
    using Builder = std::function<void(engine::Scene&)>;
    std::map<std::string, Builder, std::less<>> builders;
    std::map<std::string, int, std::less<>> builds;  // how often each scene was built

    engine::Status Build(std::string_view name, engine::Scene& into) override {
        auto it = builders.find(name);
        if (it == builders.end())
            return engine::Status::Failure("no scene named '" + std::string(name) + "'");
        ++builds[std::string(name)];
        it->second(into);
        return engine::Status::Success();
    }
};

// Installs a CodeScenes on the current world and returns it (owned by the world).
inline CodeScenes& InstallCodeScenes(engine::World& world) {
    auto source = std::make_unique<CodeScenes>();
    CodeScenes& ref = *source;
    world.SetSceneSource(std::move(source));
    return ref;
}

}  // namespace testing_support

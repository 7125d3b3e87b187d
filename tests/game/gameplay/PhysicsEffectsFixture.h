// Fixture for the physics effects: a game world whose scenes are built from scene-file text, so tests can
// place the shipped prefabs (assets/prefabs) beside objects made in code, and a trace kept in memory.
#pragma once

#include <string>

#include "engine/core/Trace.h"
#include "engine/io/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/GameWorld.h"

namespace testing_support {

class PhysicsEffectsTest : public GameWorldTest {
protected:
    static constexpr double Step = 0.02;

    void SetUp() override {
        GameWorldTest::SetUp();
        engine::Trace::OpenInMemory();
    }
    void TearDown() override {
        engine::Trace::Close();
        GameWorldTest::TearDown();
    }
    // Loads scene-file objects as a live scene; fails the test on a load error.
    engine::Scene& Load(const std::string& objects) {
        scenes->builders["Level"] = [objects](engine::Scene& into) {
            std::string error;
            EXPECT_TRUE(
                engine::SceneFile::BuildFromText("{\"objects\": [" + objects + "]}", "Level", into, error))
                << error;
        };
        engine::Scene* scene = world->LoadScene("Level");
        EXPECT_NE(scene, nullptr);
        return *scene;
    }
    static engine::GameObject& At(engine::Scene& scene, const std::string& path) {
        const std::size_t slash = path.find('/');
        for (engine::GameObject* root : scene.RootObjects())
            if (root->Name() == path.substr(0, slash)) {
                if (slash == std::string::npos) return *root;
                engine::Transform* t = root->transform().Find(path.substr(slash + 1));
                if (t) return t->gameObject();
            }
        ADD_FAILURE() << "no object " << path;
        return *scene.RootObjects().front();
    }
    // Lines of the trace for `event`.
    static int TraceCount(const std::string& text, const std::string& needle) {
        int n = 0;
        for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    }
    void Steps(int n) { world->Step(n, Step); }
};

}  // namespace testing_support

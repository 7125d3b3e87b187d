// Test fixture: a fresh World per test with a private persistent data folder, the log kept off the terminal,
// the random source seeded, and a probe component that records every hook it receives.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace testing_support {

// A new, empty folder of its own: mkdtemp makes a name nobody else has, even where every process has the
// same id (the web build's tests under node).
inline std::filesystem::path MakeTempDir(const std::string& tag) {
    std::string name = (std::filesystem::temp_directory_path() / ("jobrunner-test-" + tag + "-XXXXXX")).string();
    if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder for " + tag);
    return name;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Random::InitState(1234);
        dataDir = MakeTempDir("data");
        MakeWorld();
    }
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(dataDir);
        engine::Log::SetEcho(true);
    }
    virtual engine::WorldSettings Settings() {
        engine::WorldSettings s;
        s.persistentDataPath = dataDir.string();
        s.assetsPath = JOBRUNNER_TEST_ASSETS_DIR;
        return s;
    }
    void MakeWorld() {
        world.reset();
        world = std::make_unique<engine::World>(Settings());
    }
    // Runs frames of 1/60 s.
    void Frames(int n = 1, double dt = 1.0 / 60.0) { world->Step(n, dt); }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::World> world;
};

// Records hooks as "name:Hook" into a shared journal.
struct Journal {
    std::vector<std::string> entries;
    void Add(const std::string& s) { entries.push_back(s); }
    std::size_t Count(const std::string& s) const {
        std::size_t n = 0;
        for (const auto& e : entries)
            n += e == s;
        return n;
    }
    void Clear() { entries.clear(); }
};

class Probe : public engine::Component {
public:
    static inline Journal* journal = nullptr;
    // The tag of the next probe made; set it before AddComponent, since Awake runs inside AddComponent.
    static inline std::string nextTag = "probe";
    std::string tag = nextTag;
    void VisitFields(engine::FieldVisitor& v) override { v("tag", tag); }
    void Note(const char* hook) {
        if (journal) journal->Add(tag + ":" + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
};

// A world whose probes write into `journal`.
class JournalWorldTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Probe::journal = &journal;
    }
    void TearDown() override {
        WorldTest::TearDown();
        Probe::journal = nullptr;
    }
    Probe& AddProbe(engine::GameObject& go, const std::string& tag) {
        Probe::nextTag = tag;
        return go.AddComponent<Probe>();
    }
    Journal journal;
};

}  // namespace testing_support

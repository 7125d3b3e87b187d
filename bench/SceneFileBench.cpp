// Benchmarks of engine/io: building a scene from scene-file text.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/SceneFile.h"

namespace {

// The names given to the visitor here and in BenchTag have to match the keys of "fields" in the
// text that Object writes; the two sides are tied only by these strings.
class BenchMover : public engine::Component {
public:
    float speed = 1.0f;
    engine::Vector3 direction{0.0f, 0.0f, 1.0f};
    std::string label;
    engine::Ref<engine::GameObject> follow;
    void VisitFields(engine::FieldVisitor& v) override {
        v("speed", speed);
        v("direction", direction);
        v("label", label);
        v("follow", follow);
    }
};

class BenchTag : public engine::Component {
public:
    std::int32_t id = 0;
    engine::Color tint;
    // Filled from a three-number array in each object, so a load also has to read a list whose
    // length is not fixed by the type.
    std::vector<std::int32_t> values;
    void VisitFields(engine::FieldVisitor& v) override {
        v("id", id);
        v("tint", tint);
        v("values", values);
    }
};

constexpr int Roots = 100;
constexpr int ChildrenPerRoot = 9;
// 100 * (1 + 9) = 1000 objects, which is also the item count reported for one iteration.
constexpr int ObjectsPerScene = Roots * (1 + ChildrenPerRoot);

// Builds one object's JSON by joining raw strings. The name goes in unescaped, so it must hold no
// quotes or backslashes; follow goes in as a bare JSON value, so the caller brings the quotes;
// children is a comma-joined list, or empty for a leaf. The id also serves as the x position and
// ends the label, so objects differ.
std::string Object(const std::string& name, int id, const std::string& follow, const std::string& children) {
    const std::string n = std::to_string(id);
    return R"({"name": ")" + name + R"(", "layer": 3,
      "transform": {"position": [)" +
           n + R"(, 0.5, -2.25], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
      "components": [
        {"type": "Bench.Mover", "fields": {"speed": 4.5, "direction": [0, 0, 1], "label": "object )" +
           n + R"(", "follow": )" + follow + R"(}},
        {"type": "Bench.Tag", "fields": {"id": )" +
           n + R"(, "tint": [1, 0.5, 0.25, 1], "values": [1, 2, 3]}}],
      "children": [)" +
           children + "]}";
}

// 100 roots with 9 children each; every child follows its root, every root the next root (a forward path).
std::string MakeSceneText() {
    std::string roots;
    // Ids count up from 1, and a root takes its own after its children: Root0's children get 1 to
    // 9 and Root0 gets 10, Root1 gets 20, and Root99 ends at 1000.
    int id = 0;
    for (int r = 0; r < Roots; ++r) {
        const std::string rootName = "Root" + std::to_string(r);
        std::string children;
        for (int c = 0; c < ChildrenPerRoot; ++c) {
            if (c) children += ",";
            // Child names repeat under every root, while root names are unique, so references are
            // made to roots only.
            children += Object("Child" + std::to_string(c), ++id, "\"" + rootName + "\"", "");
        }
        if (r) roots += ",";
        // Written before the next root's own text exists, so the loader meets a name it has not
        // yet read. The remainder closes the ring: Root99 follows Root0.
        const std::string next = "\"Root" + std::to_string((r + 1) % Roots) + "\"";
        roots += Object(rootName, ++id, next, children);
    }
    return R"({"objects": [)" + roots + "]}";
}

// Gives the same text for whatever scene name is asked for. The text is held in memory, so no file
// reading enters the measured time.
class TextScenes final : public engine::SceneSource {
public:
    explicit TextScenes(std::string text) : _text(std::move(text)) {}
    engine::Status Build(std::string_view, engine::Scene& into) override {
        return engine::SceneFile::BuildFromText(_text, "bench", into);
    }

private:
    std::string _text;
};

// One iteration = parse the text of a 1000-object scene with two components per object, build it and
// activate it (Awake, OnEnable); the unload that follows is not timed.
void BM_SceneFileLoad(benchmark::State& state) {
    engine::Log::SetEcho(false);
    // The type names are those written in the scene text, and are registered before the first load
    // needs them.
    engine::ComponentRegistry::Register<BenchMover>("Bench.Mover");
    engine::ComponentRegistry::Register<BenchTag>("Bench.Tag");
    engine::World world;
    // The text is made once, ahead of the timed loop, so joining its strings is not measured.
    world.SetSceneSource(std::make_unique<TextScenes>(MakeSceneText()));
    for (auto _ : state) {
        engine::Scene* scene = world.LoadScene("Bench");
        if (!scene) {
            state.SkipWithError("the benchmark scene did not load");
            break;
        }
        // The unload request and the frame after it both fall inside the pause, and each iteration
        // asks for its scene's unload before the next load.
        state.PauseTiming();
        world.UnloadSceneAsync(*scene);
        world.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ObjectsPerScene);
}
BENCHMARK(BM_SceneFileLoad)->Unit(benchmark::kMillisecond);

}  // namespace

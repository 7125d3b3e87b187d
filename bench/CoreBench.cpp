// Benchmarks of the engine core: the per-frame Update loop and object creation/destruction.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0.0f;
    void Update() override { angle += 0.5f; }
};

class Tag : public engine::Component {
public:
    int value = 0;
};

// One iteration = one whole frame of a world whose only work is 10,000 enabled components with an Update.
void BM_ComponentUpdate(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::World world;
    constexpr int N = 10000;
    for (int i = 0; i < N; ++i)
        engine::GameObject::Create("spinner").AddComponent<Spinner>();
    world.Frame(1.0 / 60.0);  // Start
    for (auto _ : state)
        world.Frame(1.0 / 60.0);
    state.counters["per_component"] =
        benchmark::Counter(N, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdate)->Unit(benchmark::kMicrosecond);

// One iteration = create 10,000 objects with one component each, destroy them all, run the frame that
// carries the destruction out.
void BM_ObjectCreateDestroy(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::World world;
    constexpr int N = 10000;
    std::vector<engine::GameObject*> objects;
    objects.reserve(N);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            engine::GameObject& go = engine::GameObject::Create("object");
            go.AddComponent<Tag>();
            objects.push_back(&go);
        }
        for (engine::GameObject* go : objects)
            engine::Destroy(*go);
        objects.clear();
        world.Frame(1.0 / 60.0);
    }
    state.counters["per_object"] =
        benchmark::Counter(N, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ObjectCreateDestroy)->Unit(benchmark::kMillisecond);

}  // namespace

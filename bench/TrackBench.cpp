// Benchmarks of the track module: evaluating a point of a spline track by fraction of its length, and a
// frame of many followers on one track (the track system's update step and nothing else in the world).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/track/SplineTrack.h"
#include "engine/track/TrackFollower.h"

namespace {

const std::vector<engine::Vector3> LoopPoints = {{0, 0, 0},    {0, 0, 20},  {4, 0, 33}, {16, 0, 40},
                                                 {28, 0, 33},  {32, 0, 20}, {32, 0, 0}, {28, 0, -13},
                                                 {16, 0, -20}, {4, 0, -13}};

engine::SplineTrack& MakeTrack() {
    auto& track = engine::GameObject::Create("Track").AddComponent<engine::SplineTrack>();
    track.points = LoopPoints;
    track.closed = true;
    track.Rebuild();
    return track;
}

void BM_SplineEvaluate(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::World world;
    engine::SplineTrack& track = MakeTrack();
    double p = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(track.Evaluate(p));
        p += 0.618034;
        if (p > 1.0) p -= 1.0;
    }
}
BENCHMARK(BM_SplineEvaluate);

void BM_FollowersFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::World world;
    engine::SplineTrack& track = MakeTrack();
    for (int i = 0; i < state.range(0); ++i) {
        auto& f = engine::GameObject::Create("Runner").AddComponent<engine::TrackFollower>();
        f.track = &track;
        f.speed = 8.0f;
        f.endBehaviour = engine::TrackEndBehaviour::Loop;
        f.startPosition = static_cast<float>(i) / static_cast<float>(state.range(0));
    }
    world.Step(1);
    for (auto _ : state)
        world.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FollowersFrame)->Arg(1)->Arg(100);

}  // namespace

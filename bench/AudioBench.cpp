// Benchmarks of sound: resampling a clip for a pitch (what the speakers pay the first time a pitch is used),
// and a frame with a pitched effect started through the sound manager against one with a plain effect, both
// on the silent device, with the pool of pitched sources in its steady state.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameComponents.h"
#include "game/audio/SoundKeys.h"
#include "game/audio/SoundManager.h"
#include "game/frame/Singleton.h"

namespace {

void BM_ResampleOneSecond(benchmark::State& state) {
    const engine::AudioSamples second(engine::AudioClip::SampleRate * engine::AudioClip::Channels, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::AudioClip::Resample(second, 1.3f));
    state.SetItemsProcessed(state.iterations() * engine::AudioClip::SampleRate);
}
BENCHMARK(BM_ResampleOneSecond)->Unit(benchmark::kMicrosecond);

// One effect per frame at 60 frames a second: the pickup (0.17 s) keeps about eleven pitched sources busy.
void EffectFrames(benchmark::State& state, bool pitched) {
    engine::Log::SetEcho(false);
    Pelorin::RegisterGameComponents();
    Pelorin::detail::ResetSingletonsForTests();
    {
        engine::WorldSettings ws;
        ws.persistentDataPath = "/tmp/jobrunner-bench-audio";
        ws.assetsPath = JOBRUNNER_ASSETS_DIR;
        engine::World world(ws);
        auto& manager = engine::GameObject::Create("Sound").AddComponent<Pelorin::SoundManager>();
        float pitch = 0.9f;
        for (auto _ : state) {
            if (pitched) {
                manager.PlaySfx(Pelorin::SoundKeys::Pickup, pitch);
                pitch = pitch > 1.2f ? 0.9f : pitch + 0.05f;
            } else {
                manager.PlaySfx(Pelorin::SoundKeys::Pickup);
            }
            world.Step(1);
        }
    }
    Pelorin::detail::ResetSingletonsForTests();
    engine::Log::SetEcho(true);
}
void BM_FrameWithPlainEffect(benchmark::State& state) {
    EffectFrames(state, false);
}
void BM_FrameWithPitchedEffect(benchmark::State& state) {
    EffectFrames(state, true);
}
BENCHMARK(BM_FrameWithPlainEffect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithPitchedEffect)->Unit(benchmark::kMicrosecond);

}  // namespace

// Benchmarks of the framework services: singleton lookup, the event bus, a scene-manager request.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/frame/EventManager.h"
#include "game/frame/Singleton.h"
#include "game/scenes/SceneManager.h"

namespace Pelorin {
class BenchService : public Singleton<BenchService> {};
}  // namespace Pelorin

namespace {

void BM_SingletonInstance(benchmark::State& state) {
    engine::Log::SetEcho(false);
    Pelorin::detail::ResetSingletonsForTests();
    engine::World world;
    Pelorin::BenchService::Instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(Pelorin::BenchService::Instance());
}
BENCHMARK(BM_SingletonInstance);

void OnEvent(const std::any&) {}

// One Annouce plus one Dispatch that delivers it to one handler.
void BM_EventAnnounceDispatch(benchmark::State& state) {
    engine::Log::SetEcho(false);
    Pelorin::detail::ResetSingletonsForTests();
    engine::World world;
    Pelorin::EventManager& bus = *Pelorin::EventManager::Instance();
    bus.Subscribe(Pelorin::EventType::CoinAmountChanged, Pelorin::EventManager::Handler::Of(&OnEvent));
    for (auto _ : state) {
        bus.Annouce(Pelorin::EventType::CoinAmountChanged);
        bus.Dispatch();
    }
}
BENCHMARK(BM_EventAnnounceDispatch);

// One request for a scene that is up: queued, started by the per-frame step and ended there.
void BM_SceneRequestRoundTrip(benchmark::State& state) {
    engine::Log::SetEcho(false);
    Pelorin::detail::ResetSingletonsForTests();
    engine::World world;
    engine::Scene& boot = world.CreateScene("GameManager");
    engine::Scene& gameplay = world.CreateScene("Gameplay");
    engine::GameObject::Create("root", &gameplay).AddComponent<Pelorin::Scene>();
    Pelorin::SceneManager& sm =
        engine::GameObject::Create("SceneManager", &boot).AddComponent<Pelorin::SceneManager>();
    world.Frame(1.0 / 60.0);
    for (auto _ : state) {
        sm.OpenScene(Pelorin::SceneID::Gameplay);
        sm.Update();
    }
    if (sm.QueuedRequests() != 0 || sm.Busy()) state.SkipWithError("the request did not end at once");
}
BENCHMARK(BM_SceneRequestRoundTrip);

}  // namespace

// Benchmarks of the tweening facility: one frame that advances many running position tweens. The binary's
// global operator new is counted here, so the benchmark can show that a running tween costs no heap
// allocation per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace {
std::atomic<std::size_t> g_allocations{0};
}  // namespace

// GCC takes the free() in a replaced operator delete for a mismatch with the new that made the pointer.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Replacing these four is enough: the array and nothrow forms of the standard library call them.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}

namespace {

// One iteration is one whole frame (World::Frame) in which 10,000 world-position tweens with an ease advance.
// They loop without end, so every frame finds them all running.
void BM_TweenUpdate10k(benchmark::State& state) {
    constexpr int Count = 10000;
    engine::Log::SetEcho(false);
    engine::World world;
    for (int i = 0; i < Count; ++i) {
        engine::Transform& t = engine::GameObject::Create("mover").transform();
        t.SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        engine::Tween::Move(t, {static_cast<float>(i), 5.0f, 10.0f}, 2.0f)
            .SetEase(engine::Ease::InOutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // A few frames to begin the tweens and capture their starts, which may grow the runner's storage once.
    for (int i = 0; i < 3; ++i)
        world.Frame(1.0 / 60.0);
    if (engine::Tween::ActiveCount() != Count) state.SkipWithError("the tweens are not all running");

    const std::size_t before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state)
        world.Frame(1.0 / 60.0);
    const std::size_t allocations = g_allocations.load(std::memory_order_relaxed) - before;

    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["time_per_tween"] =
        benchmark::Counter(static_cast<double>(Count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK(BM_TweenUpdate10k)->Unit(benchmark::kMicrosecond);

}  // namespace

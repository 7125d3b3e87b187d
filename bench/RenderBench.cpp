// Drawing benchmarks on the software renderer (Mesa's llvmpipe on an offscreen context) at 1280 x 720: a
// whole World frame with N lit, shadow-casting objects over a ground plane under a small interface (with and
// without multisampling), and a PNG capture of such a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// One offscreen context for the whole run; nullptr when none can be made.
engine::Window* Context() {
    static std::unique_ptr<engine::Window> window = [] {
        engine::WindowSettings ws;
        ws.headless = true;
        ws.width = kWidth;
        ws.height = kHeight;
        auto opened = engine::Window::Open(ws);
        return opened ? std::move(opened.Value()) : nullptr;
    }();
    return window.get();
}

// A runner's view: a camera behind and above, a light, a ground plane, `count` objects on a grid ahead, a
// label over one of them and an interface of a few images and a text.
bool BuildScene(int count, int samples = 4) {
    using namespace engine;
    auto renderer = CreateOpenGlRenderer(samples);
    if (!renderer) return false;
    RenderSystem::Current().SetRenderer(std::move(renderer.Value()));
    Screen::SetResolution(kWidth, kHeight);
    GameObject& cam = GameObject::Create("camera");
    cam.transform().SetPosition({0, 6, -8});
    cam.transform().SetEulerAngles({25, 0, 0});
    cam.AddComponent<Camera>().farClipPlane = 150;
    GameObject::Create("light").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});
    GameObject& ground = GameObject::Create("ground");
    ground.transform().SetLocalScale({6, 1, 12});
    ground.transform().SetPosition({0, 0, 50});
    auto& plane = ground.AddComponent<MeshRenderer>();
    plane.mesh = PrimitiveMesh::Plane;
    plane.castShadows = false;
    const int columns = 20;
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create("object");
        go.transform().SetPosition({static_cast<float>(i % columns - columns / 2) * 1.5f, 0.5f,
                                    2.0f + static_cast<float>(i / columns) * 1.5f});
        go.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
        auto& m = go.AddComponent<MeshRenderer>();
        m.mesh = static_cast<PrimitiveMesh>(i % 4);
        m.color =
            Color(0.3f + 0.1f * static_cast<float>(i % 7), 0.5f, 0.8f - 0.1f * static_cast<float>(i % 5));
    }
    GameObject& label = GameObject::Create("label");
    label.transform().SetPosition({0, 2.5f, 2});
    label.AddComponent<WorldText>().text = "Doctor";
    GameObject& canvasObject = GameObject::Create("canvas");
    canvasObject.AddComponent<Canvas>();
    for (int i = 0; i < 4; ++i) {
        GameObject& e = GameObject::Create("image");
        e.transform().SetParent(&canvasObject.transform());
        auto& r = e.AddComponent<UIRect>();
        r.sizeDelta = {200, 80};
        r.SetAnchoredPosition({static_cast<float>(i * 220 - 330), 300});
        e.AddComponent<Image>().color = Color(1, 1, 1, 0.6f);
    }
    GameObject& t = GameObject::Create("title");
    t.transform().SetParent(&canvasObject.transform());
    t.AddComponent<UIRect>().sizeDelta = {600, 100};
    auto& text = t.AddComponent<Text>();
    text.text = "jobrunner";
    text.fontSize = 64;
    return true;
}

void BM_RenderFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    if (!Context()) {
        state.SkipWithError("no offscreen OpenGL context can be made here");
        return;
    }
    engine::World world;
    if (!BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("the OpenGL context cannot draw");
        return;
    }
    engine::Renderer& renderer = engine::RenderSystem::Current().GetRenderer();
    world.Step(3);  // fonts and textures are made in the first frames
    renderer.Finish();
    for (auto _ : state) {
        world.Frame(1.0 / 60.0);
        renderer.Finish();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["samples"] = static_cast<double>(state.range(1));
}
// Objects, then samples per pixel (4 is the game's default, 1 draws without smoothing).
BENCHMARK(BM_RenderFrame)
    ->Args({100, 4})
    ->Args({1000, 4})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CapturePng(benchmark::State& state) {
    engine::Log::SetEcho(false);
    if (!Context()) {
        state.SkipWithError("no offscreen OpenGL context can be made here");
        return;
    }
    engine::World world;
    if (!BuildScene(100)) {
        state.SkipWithError("the OpenGL context cannot draw");
        return;
    }
    world.Step(3);
    const std::string path =
        (std::filesystem::temp_directory_path() / "jobrunner-bench-capture.png").string();
    for (auto _ : state) {
        if (const engine::Status saved = engine::RenderSystem::Current().SaveFrame(path); !saved) {
            state.SkipWithError(saved.Error().c_str());
            break;
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_CapturePng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Drawing benchmarks on the software renderer (Mesa's llvmpipe on an offscreen context): at 1280 x 720 a
// whole World frame with N lit, shadow-casting objects over a ground plane under a small interface (with and
// without multisampling), the reference program's scene of 1000 spinning cubes through the engine's
// components (to hold beside ../shared/anchors/gl_frame in the same run), and a PNG capture of such a frame;
// and one frame of the shipped level at the game's portrait size with its default settings. Times are real
// time, glFinish included; the CPU column is the whole process's, the rasteriser's threads with it (the work
// a phone's battery pays for), steadier than real time on a busy machine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/SceneFile.h"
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
#include "game/GameComponents.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// An offscreen context whose surface is the frame's size, as the reference program's framebuffer object is
// (a larger surface would be cleared whole every frame); made again when a benchmark needs another size.
// Nullptr when none can be made.
engine::Window* Context(int width = kWidth, int height = kHeight) {
    static std::unique_ptr<engine::Window> window;
    static int madeWidth = 0, madeHeight = 0;
    if (!window || madeWidth != width || madeHeight != height) {
        window.reset();
        engine::WindowSettings ws;
        ws.headless = true;
        ws.width = madeWidth = width;
        ws.height = madeHeight = height;
        auto opened = engine::Window::Open(ws);
        if (opened) window = std::move(opened.Value());
    }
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

// Three frames first (fonts and textures are made in them), then the timed frames, each finished.
void DrawFrames(benchmark::State& state, engine::World& world) {
    engine::Renderer& renderer = engine::RenderSystem::Current().GetRenderer();
    world.Step(3);
    renderer.Finish();
    for (auto _ : state) {
        world.Frame(1.0 / 60.0);
        renderer.Finish();
    }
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
    DrawFrames(state, world);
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
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The reference program's cube, spinning as it does there: about the (1, 1, 1) diagonal's x-y part.
class Spinner final : public engine::Component {
public:
    int index = 0;
    engine::Vector3 position{0.0f};
    int frame = 0;
    void Update() override {
        const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), position),
                                        static_cast<float>(frame) * 0.02f + static_cast<float>(index) * 0.1f,
                                        glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f)));
        transform().SetPosition(engine::Vector3(m[3]));
        transform().SetRotation(glm::quat_cast(glm::mat3(m)));
        ++frame;
    }
};

// 1000 unit cubes on a square grid 2 apart, each spinning, seen as the reference sees them: from above one
// end with a 60 degree field of view at 1280 x 720, one light, no shadows, no fog, one sample per pixel.
void BM_RenderCubes1000(benchmark::State& state) {
    using namespace engine;
    Log::SetEcho(false);
    if (!Context()) {
        state.SkipWithError("no offscreen OpenGL context can be made here");
        return;
    }
    World world;
    auto created = CreateOpenGlRenderer(1);
    if (!created) {
        state.SkipWithError("the OpenGL context cannot draw");
        return;
    }
    RenderSystem::Current().SetRenderer(std::move(created.Value()));
    Screen::SetResolution(kWidth, kHeight);
    const int n = 1000;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float half = static_cast<float>(side);
    GameObject& camObject = GameObject::Create("camera");
    camObject.transform().SetPosition({0.0f, half * 1.1f, half * 1.5f});
    camObject.transform().SetRotation(Quat::LookRotation(-camObject.transform().Position()));
    Camera& cam = camObject.AddComponent<Camera>();
    cam.fieldOfView = 60.0f;
    cam.nearClipPlane = 0.1f;
    cam.farClipPlane = half * 10.0f;
    cam.backgroundColor = Color(0.1f, 0.1f, 0.15f);
    GameObject& lightObject = GameObject::Create("light");
    lightObject.transform().SetRotation(Quat::LookRotation(-Normalize(Vector3(0.4f, 1.0f, 0.6f))));
    Light& light = lightObject.AddComponent<Light>();
    light.shadows = false;
    light.intensity = 0.8f;
    light.ambientColor = Color(0.2f, 0.2f, 0.2f);
    for (int i = 0; i < n; ++i) {
        GameObject& go = GameObject::Create("cube");
        auto& m = go.AddComponent<MeshRenderer>();
        m.mesh = PrimitiveMesh::Cube;
        m.color = Color(0.3f + 0.7f * static_cast<float>(i % 7) / 6.0f,
                        0.3f + 0.7f * static_cast<float>(i % 5) / 4.0f,
                        0.3f + 0.7f * static_cast<float>(i % 3) / 2.0f);
        auto& spin = go.AddComponent<Spinner>();
        spin.index = i;
        spin.position = {2.0f * static_cast<float>(i % side) - half + 1.0f, 0.0f,
                         2.0f * static_cast<float>(i / side) - half + 1.0f};
    }
    DrawFrames(state, world);
    // The share of the screen the cubes cover, to hold beside the reference's (about 23%).
    if (const Result<PixelImage> read = RenderSystem::Current().GetRenderer().ReadPixels()) {
        const PixelImage& image = read.Value();
        std::size_t covered = 0;
        for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
            covered += image.rgba[i] != image.rgba[0] || image.rgba[i + 1] != image.rgba[1] ||
                       image.rgba[i + 2] != image.rgba[2];
        state.counters["covered%"] = 100.0 * static_cast<double>(covered) / (kWidth * kHeight);
    }
    if (const char* path = std::getenv("JOBRUNNER_BENCH_PICTURE"))
        if (const Status saved = RenderSystem::Current().SaveFrame(path); !saved)
            state.SkipWithError(saved.Error().c_str());
}
BENCHMARK(BM_RenderCubes1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One frame of the shipped level as the game shows it: portrait 540 x 960, the renderer's default samples.
void BM_RenderLevel(benchmark::State& state) {
    using namespace engine;
    Log::SetEcho(false);
    if (!Context(540, 960)) {
        state.SkipWithError("no offscreen OpenGL context can be made here");
        return;
    }
    Pelorin::RegisterGameComponents();
    WorldSettings ws;
    ws.assetsPath = JOBRUNNER_ASSETS_DIR;
    ws.persistentDataPath = (std::filesystem::temp_directory_path() / "jobrunner-bench-level").string();
    World world(ws);
    world.SetSceneSource(std::make_unique<SceneFile>());
    auto created = CreateOpenGlRenderer();
    if (!created) {
        state.SkipWithError("the OpenGL context cannot draw");
        return;
    }
    RenderSystem::Current().SetRenderer(std::move(created.Value()));
    Screen::SetResolution(540, 960);
    if (!world.LoadScene("Gameplay")) {
        state.SkipWithError("the level's scene does not load");
        return;
    }
    DrawFrames(state, world);
    state.counters["meshes"] = static_cast<double>(RenderSystem::Current().LastFrame().meshes.size());
}
BENCHMARK(BM_RenderLevel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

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
BENCHMARK(BM_CapturePng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

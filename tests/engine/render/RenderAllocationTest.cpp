// Once a scene is steady, drawing it allocates nothing: the frame builder, the text layout, the interface's
// canvases and the renderers keep their buffers from frame to frame. Counted by this executable's own global
// operator new, on the drawing thread only (the graphics driver's threads and its C allocations are not
// ours), with the null renderer everywhere and the OpenGL one where a context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// The replacements below pair malloc with free on purpose; the compiler cannot see that they are a pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

namespace {
thread_local long tAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++tAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++tAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

enum class Drawer { Null, OpenGl };

class RenderAllocationTest : public render_test::RenderTest, public testing::WithParamInterface<Drawer> {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (GetParam() == Drawer::Null) return;
        WindowSettings ws;
        ws.headless = true;
        ws.width = Width;
        ws.height = Height;
        auto opened = Window::Open(ws);
        if (!opened) GTEST_SKIP() << "no offscreen OpenGL 3.3 context can be made here: " << opened.Error();
        _window = std::move(opened.Value());
        auto renderer = CreateOpenGlRenderer();
        if (!renderer) GTEST_SKIP() << "the OpenGL context cannot draw: " << renderer.Error();
        RenderSystem::Current().SetRenderer(std::move(renderer.Value()));
    }
    void TearDown() override {
        if (world)
            if (auto* rs = RenderSystem::Find()) rs->SetRenderer(nullptr);
        RenderTest::TearDown();
        _window.reset();
    }

    // A camera, a light with shadows, meshes of every kind (two see-through, one mirrored), a label over one
    // of them, and an interface with an image, a sprite-less panel and a text.
    void BuildScene() {
        MakeCamera({0, 3, -8}, {15, 0, 0});
        MakeLight({50, -30, 0});
        MakeMesh(PrimitiveMesh::Plane, {0, 0, 5}, Color::White()).castShadows = false;
        for (int i = 0; i < 12; ++i)
            MakeMesh(static_cast<PrimitiveMesh>(i % PrimitiveMeshCount),
                     {static_cast<float>(i % 4) - 1.5f, 0.5f, static_cast<float>(i / 4) * 2.0f},
                     Color(0.2f + 0.05f * static_cast<float>(i), 0.6f, 0.4f, i % 5 == 0 ? 0.5f : 1.0f),
                     {i == 3 ? -1.0f : 1.0f, 1, 1});
        GameObject& label = GameObject::Create("label");
        label.transform().SetPosition({0, 2, 0});
        label.AddComponent<WorldText>().text = "Builder";
        Canvas& canvas = GameObject::Create("canvas").AddComponent<Canvas>();
        MakeElement(canvas, {4, 4}, {40, 20}).gameObject().AddComponent<Image>().color = Color(1, 1, 1, 0.5f);
        Text& text = MakeElement(canvas, {50, 4}, {100, 30}).gameObject().AddComponent<Text>();
        text.text = "Score 120";
        text.fontSize = 16;
    }

    std::unique_ptr<Window> _window;
};

TEST_P(RenderAllocationTest, SteadyFramesAllocateNothingOnTheRenderPath) {
    BuildScene();
    Frames(5);  // fonts rasterise their glyphs and the driver builds its programs in the first frames
    RenderSystem& rs = RenderSystem::Current();
    const long before = tAllocations;
    for (int i = 0; i < 10; ++i)
        rs.OnRender();
    EXPECT_EQ(tAllocations - before, 0) << "allocations in 10 steady frames";
    EXPECT_GE(rs.LastFrame().meshes.size(), 10u) << "the frame holds the scene";
}

INSTANTIATE_TEST_SUITE_P(Renderers, RenderAllocationTest, testing::Values(Drawer::Null, Drawer::OpenGl),
                         [](const testing::TestParamInfo<Drawer>& p) {
                             return p.param == Drawer::Null ? std::string("Null") : std::string("OpenGl");
                         });

}  // namespace

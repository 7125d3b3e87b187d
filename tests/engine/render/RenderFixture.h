// Render tests: a World with a small screen, and (for pixel tests) an offscreen OpenGL context with the
// OpenGL renderer installed. A machine where no context can be made skips the pixel tests with the reason.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIRect.h"
#include "support/TestWorld.h"

namespace render_test {

class RenderTest : public testing_support::WorldTest {
protected:
    static constexpr int Width = 160;
    static constexpr int Height = 120;

    void SetUp() override {
        WorldTest::SetUp();
        engine::Screen::SetResolution(Width, Height);
        engine::RenderSystem::Current();  // drawing from the first frame on
    }

    engine::Camera& MakeCamera(engine::Vector3 position, engine::Vector3 euler = {0, 0, 0},
                               engine::Color background = engine::Color::Blue()) {
        engine::GameObject& go = engine::GameObject::Create("camera");
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        auto& cam = go.AddComponent<engine::Camera>();
        cam.backgroundColor = background;
        return cam;
    }
    engine::MeshRenderer& MakeMesh(engine::PrimitiveMesh mesh, engine::Vector3 position, engine::Color color,
                                   engine::Vector3 scale = {1, 1, 1}) {
        engine::GameObject& go = engine::GameObject::Create("mesh");
        go.transform().SetPosition(position);
        go.transform().SetLocalScale(scale);
        auto& m = go.AddComponent<engine::MeshRenderer>();
        m.mesh = mesh;
        m.color = color;
        return m;
    }
    // A UI element under `canvas` with its bottom-left corner at `corner` (screen pixels) and the given size.
    engine::UIRect& MakeElement(engine::Canvas& canvas, engine::Vector2 corner, engine::Vector2 size) {
        engine::GameObject& go = engine::GameObject::Create("element");
        go.transform().SetParent(&canvas.transform());
        auto& r = go.AddComponent<engine::UIRect>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.sizeDelta = size;
        r.SetAnchoredPosition(corner);
        return r;
    }
    engine::Light& MakeLight(engine::Vector3 euler) {
        engine::GameObject& go = engine::GameObject::Create("light");
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<engine::Light>();
    }
};

class GlTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::WindowSettings ws;
        ws.headless = true;
        ws.width = Width;
        ws.height = Height;
        auto opened = engine::Window::Open(ws);
        if (!opened) GTEST_SKIP() << "no offscreen OpenGL 3.3 context can be made here: " << opened.Error();
        window = std::move(opened.Value());
        auto renderer = engine::CreateOpenGlRenderer();
        if (!renderer) GTEST_SKIP() << "the OpenGL context cannot draw: " << renderer.Error();
        engine::RenderSystem::Current().SetRenderer(std::move(renderer.Value()));
    }
    void TearDown() override {
        // The renderer's resources go while their context is still there.
        if (world)
            if (auto* rs = engine::RenderSystem::Find()) rs->SetRenderer(nullptr);
        RenderTest::TearDown();
        window.reset();
    }
    // Runs a frame and returns what it drew.
    engine::PixelImage Draw() {
        Frames(1);
        auto image = engine::RenderSystem::Current().GetRenderer().ReadPixels();
        EXPECT_TRUE(image) << image.Error();
        return image ? image.Value() : engine::PixelImage{};
    }

    std::unique_ptr<engine::Window> window;
};

}  // namespace render_test

// Pixels drawn by the OpenGL renderer on an offscreen context: meshes in their colours where the camera sees
// them and lit from the light's side, a shadow on the far side of an object from the light, interface images
// that blend by their alpha, sprites tinted by their image's colour, texts inside their rectangles, world
// texts hidden behind what stands in front, and captures that match the screen. Skipped where no context can
// be made.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/render/GlRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using render_test::GlTest;

namespace {

constexpr float kTolerance = 2.5f / 255.0f;

// Whether the renderer's description names a rasteriser in software, whose defaults differ.
bool OnSoftwareRasteriser(const GlRenderer& r) {
    const std::string d = r.Description();
    for (const char* s : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
        if (d.find(s) != std::string::npos) return true;
    return false;
}

void ExpectColor(const Color& got, const Color& want, float tolerance, const char* where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

class GlRendererTest : public GlTest {
protected:
    // From here on, frames are drawn by a renderer that filters shadows this way.
    GlRenderer* UseShadowFilter(ShadowFilter filter) {
        auto made = GlRenderer::Create(0, filter);
        EXPECT_TRUE(made) << made.Error();
        if (!made) return nullptr;
        GlRenderer* renderer = made.Value().get();
        RenderSystem::Current().SetRenderer(std::move(made.Value()));
        return renderer;
    }
};

constexpr ShadowFilter kShadowFilters[] = {ShadowFilter::Single, ShadowFilter::Tent};

const char* NameOf(ShadowFilter f) {
    return f == ShadowFilter::Tent ? "tent" : "single lookup";
}

TEST_F(GlRendererTest, ARedCubeIsRedWhereTheCameraSeesItAndTheBackgroundElsewhere) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, Color(0, 0, 1));
    MakeLight({0, 0, 0});  // shining along +z, from behind the camera onto the cube's near face
    MakeMesh(PrimitiveMesh::Cube, {0, 0, 3}, Color::Red());
    const PixelImage img = Draw();
    ASSERT_EQ(img.width, Width);
    ASSERT_EQ(img.height, Height);
    ExpectColor(img.At(Width / 2, Height / 2), Color::Red(), kTolerance, "the cube's near face, fully lit");
    ExpectColor(img.At(2, 2), Color(0, 0, 1), kTolerance, "a corner shows the background");
    ExpectColor(img.At(Width / 2, Height - 3), Color(0, 0, 1), kTolerance, "above the cube");
    // Moved to the right, it shows on the right half of the screen.
    FindObjectOfType<MeshRenderer>()->transform().SetPosition({1.2f, 0, 3});
    const PixelImage moved = Draw();
    ExpectColor(moved.At(Width / 2 - 30, Height / 2), Color(0, 0, 1), kTolerance, "left of the centre");
    EXPECT_GT(moved.At(Width / 2 + 30, Height / 2).r, 0.9f) << "right of the centre";
}

TEST_F(GlRendererTest, TheSideFacingTheLightIsBrighterThanTheSideAway) {
    MakeCamera({0, 0, 0});
    Light& light = MakeLight({0, 0, 0});
    light.shadows = false;
    // Mirrored or stretched, an object's normals still point out of it.
    struct Case {
        const char* what;
        PrimitiveMesh mesh;
        Vector3 scale;
    };
    const Case cases[] = {{"sphere", PrimitiveMesh::Sphere, {1, 1, 1}},
                          {"mirrored sphere", PrimitiveMesh::Sphere, {-1, 1, 1}},
                          {"stretched sphere", PrimitiveMesh::Sphere, {2, 0.5f, 1.5f}},
                          {"mirrored cube", PrimitiveMesh::Cube, {1, 1, -1}}};
    for (const Case& c : cases) {
        MeshRenderer& mesh = MakeMesh(c.mesh, {0, 0, 3}, Color::White(), c.scale);
        light.transform().SetEulerAngles({0, 0, 0});
        const float lit = Draw().At(Width / 2, Height / 2).g;
        light.transform().SetEulerAngles({0, 180, 0});  // now shining at the camera, onto the far side
        const float unlit = Draw().At(Width / 2, Height / 2).g;
        EXPECT_GT(lit, 0.95f) << c.what;
        EXPECT_LT(unlit, 0.6f) << c.what << ": only the ambient light reaches the side away from the light";
        EXPECT_GT(unlit, 0.2f) << c.what << ": the ambient light still does";
        Destroy(mesh.gameObject());
        Frames(1);
    }
}

TEST_F(GlRendererTest, AnObjectCastsItsShadowOnTheGroundAwayFromTheLight) {
    // Looking straight down at a plane; +z is up on the screen.
    MakeCamera({0, 10, 0}, {90, 0, 0});
    Light& light = MakeLight({60, 0, 0});  // down and towards +z
    light.shadowStrength = 0.8f;
    MakeMesh(PrimitiveMesh::Plane, {0, 0, 0}, Color::White()).castShadows = false;
    // The shadow map holds only the faces towards the light: each kind of caster, mirrored too, must still
    // block it.
    struct Caster {
        const char* what;
        PrimitiveMesh mesh;
        Vector3 scale;
    };
    const Caster casters[] = {{"cube", PrimitiveMesh::Cube, {1, 1, 1}},
                              {"mirrored cube", PrimitiveMesh::Cube, {-1, 1, 1}},
                              {"sphere", PrimitiveMesh::Sphere, {1.2f, 1.2f, 1.2f}},
                              {"capsule", PrimitiveMesh::Capsule, {1, 0.5f, 1}},
                              {"cylinder", PrimitiveMesh::Cylinder, {1, 0.5f, 1}}};
    Camera& cam = *Camera::Main();
    const Vector3 far = cam.WorldToScreenPoint({0, 0, 1.15f});    // where the caster's shadow falls
    const Vector3 near = cam.WorldToScreenPoint({0, 0, -1.15f});  // the same distance towards the light
    for (ShadowFilter filter : kShadowFilters) {
        ASSERT_TRUE(UseShadowFilter(filter));
        for (const Caster& c : casters) {
            light.shadows = true;
            MeshRenderer& caster = MakeMesh(c.mesh, {0, 2, 0}, Color::Red(), c.scale);
            const PixelImage img = Draw();
            const Color shadowed = img.At(static_cast<int>(far.x), static_cast<int>(far.y));
            const Color open = img.At(static_cast<int>(near.x), static_cast<int>(near.y));
            EXPECT_GT(open.r, 0.8f) << c.what << ", " << NameOf(filter);
            EXPECT_LT(shadowed.r, open.r - 0.3f)
                << c.what << ", " << NameOf(filter) << ": the shadow darkens the ground";
            light.shadows = false;
            const Color without = Draw().At(static_cast<int>(far.x), static_cast<int>(far.y));
            EXPECT_NEAR(without.r, open.r, kTolerance)
                << c.what << ", " << NameOf(filter) << ": without shadows that spot is lit like the rest";
            Destroy(caster.gameObject());
            Frames(1);
        }
    }
}

TEST_F(GlRendererTest, TheDefaultSampleCountFitsTheDeviceAndAnAskedOneIsKept) {
    auto* current = dynamic_cast<GlRenderer*>(&RenderSystem::Current().GetRenderer());
    ASSERT_NE(current, nullptr);
    const bool software = OnSoftwareRasteriser(*current);
    EXPECT_EQ(current->Samples(), software ? GlRenderer::SoftwareSamples : GlRenderer::HardwareSamples)
        << current->Description();
    for (int asked : {1, 4}) {
        auto made = GlRenderer::Create(asked);
        ASSERT_TRUE(made) << made.Error();
        const GlRenderer& renderer = *made.Value();
        EXPECT_EQ(renderer.Samples(), asked);
        EXPECT_NE(
            renderer.Description().find(std::to_string(asked) + (asked == 1 ? " sample " : " samples ")),
            std::string::npos)
            << renderer.Description();
    }
}

TEST_F(GlRendererTest, TheDefaultShadowFilterFitsTheDeviceAndAnAskedOneIsKept) {
    auto* current = dynamic_cast<GlRenderer*>(&RenderSystem::Current().GetRenderer());
    ASSERT_NE(current, nullptr);
    const bool software = OnSoftwareRasteriser(*current);
    EXPECT_EQ(current->GetShadowFilter(),
              software ? GlRenderer::SoftwareShadowFilter : GlRenderer::HardwareShadowFilter)
        << current->Description();
    for (ShadowFilter asked : kShadowFilters) {
        auto made = GlRenderer::Create(0, asked);
        ASSERT_TRUE(made) << made.Error();
        EXPECT_EQ(made.Value()->GetShadowFilter(), asked);
        EXPECT_EQ(made.Value()->Samples(), current->Samples()) << "the samples still fit the device";
    }
}

// The largest difference of any channel of any pixel, in 255ths.
int MaxDifference(const PixelImage& a, const PixelImage& b) {
    EXPECT_EQ(a.rgba.size(), b.rgba.size());
    int worst = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])));
    return worst;
}

TEST_F(GlRendererTest, ShadowsOnWithNothingInShadowDrawTheSameAsShadowsOff) {
    // The light comes from behind the camera: every face the camera sees faces it squarely, and the shadows
    // fall behind the cubes, where the camera cannot see.
    MakeCamera({0, 0, 0}, {0, 0, 0}, Color(0.2f, 0.3f, 0.4f));
    Light& light = MakeLight({0, 0, 0});
    light.shadowStrength = 1.0f;
    MakeMesh(PrimitiveMesh::Quad, {0, 0, 9}, Color::White(), {12, 12, 1});
    MakeMesh(PrimitiveMesh::Cube, {0, 0, 4}, Color(0.9f, 0.4f, 0.2f));
    MakeMesh(PrimitiveMesh::Cube, {0, 0.4f, 6}, Color(0.2f, 0.8f, 0.3f), {1.5f, 0.5f, 1});
    for (ShadowFilter filter : kShadowFilters) {
        ASSERT_TRUE(UseShadowFilter(filter));
        light.shadows = true;
        const PixelImage on = Draw();
        light.shadows = false;
        const PixelImage off = Draw();
        EXPECT_LE(MaxDifference(on, off), 1) << NameOf(filter);
        EXPECT_GT(on.At(Width / 2, Height / 2).r, 0.8f) << "the near cube is drawn";
    }
}

TEST_F(GlRendererTest, TheLeanShaderVariantsDrawWhatTheFullOneDraws) {
    // Ground, casters and receivers near and far: some in the shadow map, some beyond it, some in the fog.
    Camera& cam = MakeCamera({0, 4, -6}, {20, 0, 0}, Color(0.6f, 0.7f, 0.9f));
    cam.farClipPlane = 40;  // fog from 24 on
    Light& light = MakeLight({50, -30, 0});
    light.shadowDistance = 12;
    MakeMesh(PrimitiveMesh::Plane, {0, 0, 15}, Color(0.5f, 0.8f, 0.4f), {3, 1, 4}).castShadows = false;
    for (int i = 0; i < 12; ++i)
        MakeMesh(static_cast<PrimitiveMesh>(i % 4), {static_cast<float>(i % 3) * 2.0f - 2.0f, 0.6f, 3.0f * i},
                 Color(0.9f, 0.3f + 0.05f * static_cast<float>(i), 0.2f), {0.8f, 0.6f, 0.8f});
    MakeMesh(PrimitiveMesh::Sphere, {1, 1, 2}, Color(0.2f, 0.4f, 0.9f, 0.5f));  // see-through
    // Scaled alike along every axis, mirrored or not: their normals take the lean way.
    MakeMesh(PrimitiveMesh::Capsule, {-1.5f, 0.8f, 4}, Color(0.8f, 0.8f, 0.3f), {0.7f, 0.7f, 0.7f});
    MakeMesh(PrimitiveMesh::Cube, {1.5f, 0.5f, 5}, Color(0.3f, 0.8f, 0.8f), {-1, 1, 1});
    MakeMesh(PrimitiveMesh::Sphere, {0, 0.6f, 7}, Color(0.9f, 0.5f, 0.7f), {1.2f, 1.2f, 1.2f});
    for (ShadowFilter filter : kShadowFilters) {
        GlRenderer* gl = UseShadowFilter(filter);
        ASSERT_NE(gl, nullptr);
        for (bool shadows : {true, false}) {
            light.shadows = shadows;
            gl->SetAllFeatures(false);
            const PixelImage lean = Draw();
            gl->SetAllFeatures(true);
            const PixelImage full = Draw();
            gl->SetAllFeatures(false);
            EXPECT_LE(MaxDifference(lean, full), 1)
                << NameOf(filter) << (shadows ? ", with shadows" : ", without shadows");
        }
    }
}

TEST_F(GlRendererTest, MeshesHandedOverInPartsDrawWhatTheyDrawWhole) {
    // Opaque and see-through meshes of every kind, so that parts end inside groups and between them.
    MakeCamera({0, 4, -6}, {20, 0, 0}, Color(0.6f, 0.7f, 0.9f));
    MakeLight({50, -30, 0});
    MakeMesh(PrimitiveMesh::Plane, {0, 0, 15}, Color(0.5f, 0.8f, 0.4f), {3, 1, 4}).castShadows = false;
    for (int i = 0; i < 40; ++i)
        MakeMesh(static_cast<PrimitiveMesh>(i % 4),
                 {static_cast<float>(i % 5) * 1.5f - 3.0f, 0.6f, 1.5f * static_cast<float>(i / 5)},
                 Color(0.9f, 0.3f + 0.015f * static_cast<float>(i), 0.2f, i % 7 == 3 ? 0.5f : 1.0f));
    auto* gl = dynamic_cast<GlRenderer*>(&RenderSystem::Current().GetRenderer());
    ASSERT_NE(gl, nullptr);
    gl->SetParts(1);
    const PixelImage whole = Draw();
    for (int parts : {2, 7, 1000}) {
        gl->SetParts(parts);
        EXPECT_EQ(MaxDifference(Draw(), whole), 0) << parts << " parts";
    }
}

TEST_F(GlRendererTest, InterfaceImagesBlendByTheirAlphaOverTheScene) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, Color::Black());
    Canvas& canvas = GameObject::Create("canvas").AddComponent<Canvas>();
    MakeElement(canvas, {0, 0}, {Width / 2.0f, static_cast<float>(Height)})
        .gameObject()
        .AddComponent<Image>()
        .color = Color(1, 1, 1, 0.5f);
    // Later siblings lie on top: an opaque red square over part of the grey.
    MakeElement(canvas, {10, 10}, {20, 20}).gameObject().AddComponent<Image>().color = Color::Red();
    const PixelImage img = Draw();
    ExpectColor(img.At(Width / 4, Height / 2), Color(0.5f, 0.5f, 0.5f), 1.5f / 255.0f,
                "half-transparent white");
    ExpectColor(img.At(Width - 10, Height / 2), Color::Black(), kTolerance, "outside the image");
    ExpectColor(img.At(20, 20), Color::Red(), kTolerance, "the opaque square on top");
    ExpectColor(img.At(9, 20), Color(0.5f, 0.5f, 0.5f), 1.5f / 255.0f, "just left of the square");
}

// A World whose assets are a private folder, for sprites made by the test.
class GlSpriteTest : public GlRendererTest {
protected:
    WorldSettings Settings() override {
        WorldSettings s = GlRendererTest::Settings();
        s.assetsPath = (dataDir / "assets").string();
        return s;
    }
};

TEST_F(GlSpriteTest, ASpriteDrawsItsTexelsTintedByTheImagesColour) {
    // Rows top first: red, green / blue, white at half alpha.
    PixelImage pattern;
    pattern.width = pattern.height = 2;
    pattern.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::filesystem::create_directories(dataDir / "assets" / "sprites");
    const Status written =
        ScreenCapture::WritePng(pattern, (dataDir / "assets" / "sprites" / "quads.png").string());
    ASSERT_TRUE(written) << written.Error();

    MakeCamera({0, 0, 0}, {0, 0, 0}, Color::Black());
    Canvas& canvas = GameObject::Create("canvas").AddComponent<Canvas>();
    Image& image = MakeElement(canvas, {20, 20}, {80, 80}).gameObject().AddComponent<Image>();
    image.sprite = "quads";
    image.color = Color(1, 1, 1, 1);
    // Near the image's corners (y up), beyond the texels' middles, where smoothing between texels stops: the
    // texture's top row lies at the top.
    const int left = 24, right = 95, top = 95, bottom = 24;
    PixelImage img = Draw();
    ExpectColor(img.At(left, top), Color::Red(), kTolerance, "top left texel");
    ExpectColor(img.At(right, top), Color::Green(), kTolerance, "top right texel");
    ExpectColor(img.At(left, bottom), Color::Blue(), kTolerance, "bottom left texel");
    ExpectColor(img.At(right, bottom), Color(0.5f, 0.5f, 0.5f), 1.5f / 255.0f, "half-transparent texel");
    ExpectColor(img.At(10, 10), Color::Black(), kTolerance, "outside the image");

    // The colour multiplies the texels, its alpha included.
    image.color = Color(1, 0.5f, 1, 0.5f);
    img = Draw();
    ExpectColor(img.At(left, top), Color(0.5f, 0, 0), 1.5f / 255.0f, "red at half alpha");
    ExpectColor(img.At(right, top), Color(0, 0.25f, 0), 1.5f / 255.0f, "green halved by the tint and alpha");
    ExpectColor(img.At(right, bottom), Color(0.25f, 0.125f, 0.25f), 1.5f / 255.0f, "both alphas");

    // A sprite that cannot be loaded leaves the plain colour.
    image.sprite = "missing";
    image.color = Color::Red();
    img = Draw();
    ExpectColor(img.At(right, bottom), Color::Red(), kTolerance, "the colour alone");
}

TEST_F(GlRendererTest, ATextDrawsInsideItsRectangle) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, Color::Black());
    Canvas& canvas = GameObject::Create("canvas").AddComponent<Canvas>();
    const Rect box(30, 40, 100, 40);
    Text& text = MakeElement(canvas, box.Min(), box.Size()).gameObject().AddComponent<Text>();
    text.text = "Worker";
    text.fontSize = 20;
    text.color = Color::White();
    text.alignment = TextAnchor::MiddleCenter;
    const PixelImage img = Draw();
    int inside = 0, outside = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (img.At(x, y).r < 0.25f) continue;
            const bool in =
                x >= box.x - 1 && x <= box.x + box.width + 1 && y >= box.y - 1 && y <= box.y + box.height + 1;
            (in ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 60) << "the letters cover a good part of the box";
    EXPECT_LT(inside, static_cast<int>(box.width * box.height / 2)) << "letters, not a filled box";
    EXPECT_EQ(outside, 0);
}

TEST_F(GlRendererTest, AWorldTextFacesTheCameraAndHidesBehindWhatStandsInFront) {
    MakeCamera({0, 0, 0}, {0, 40, 0}, Color::Black());
    const Vector3 spot = Camera::Main()->transform().Forward() * 6.0f;
    GameObject& go = GameObject::Create("label");
    go.transform().SetPosition(spot);
    WorldText& wt = go.AddComponent<WorldText>();
    wt.text = "HH";
    wt.size = 1.5f;
    wt.color = Color::Green();
    auto greenPixels = [](const PixelImage& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                n += img.At(x, y).g > 0.5f;
        return n;
    };
    const int shown = greenPixels(Draw());
    EXPECT_GT(shown, 100) << "seen face on, although the camera is turned";
    MakeMesh(PrimitiveMesh::Cube, Camera::Main()->transform().Forward() * 3.0f, Color::Red(), {3, 3, 0.2f})
        .transform()
        .SetEulerAngles({0, 40, 0});
    EXPECT_EQ(greenPixels(Draw()), 0) << "a wall in front hides it";
}

TEST_F(GlRendererTest, ACaptureSavesTheDrawnFrameAsAPng) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, Color(0.2f, 0.4f, 0.6f));
    MakeMesh(PrimitiveMesh::Cube, {0, 0, 3}, Color::Red());
    const std::string path = (dataDir / "frame.png").string();
    ScreenCapture::CaptureScreenshot(path);
    const PixelImage drawn = Draw();
    int w = 0, h = 0, channels = 0;
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr) << "the file is a PNG";
    ASSERT_EQ(w, Width);
    ASSERT_EQ(h, Height);
    const std::vector<std::uint8_t> bytes(
        png, png + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(png);
    EXPECT_EQ(bytes, drawn.rgba) << "the file holds the frame as drawn, top row first";
    EXPECT_EQ(drawn.At(1, 1).a, 1.0f) << "pictures are opaque";
}

}  // namespace

// What a frame holds, without any graphics context: the frame builder reads the World's cameras, light,
// meshes, world texts and canvases, and the null renderer stands in for drawing and capture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/io/SceneFile.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using render_test::RenderTest;

namespace {

// Fixture whose tests arrange a scene and then read the frame built from it. Because nothing
// appears in a frame until the World has run one, the tests call Frame() again after a change
// instead of trusting a reference they already hold.
class FrameBuilderTest : public RenderTest {
protected:
    // Advances the World by exactly one frame before returning, so every call counts towards the
    // number of frames drawn and gives one-shot work such as logging another chance to run.
    const RenderFrame& Frame() {
        Frames(1);
        return RenderSystem::Current().LastFrame();
    }
    Canvas& MakeCanvas() { return GameObject::Create("canvas").AddComponent<Canvas>(); }
};

TEST_F(FrameBuilderTest, HoldsWhatIsSwitchedOnInTheOrderItDraws) {
    // The overlay is created first but has the higher depth, so finding the main camera at index 0
    // shows that depth, not creation order, decides.
    Camera& overlay = MakeCamera({0, 0, 0});
    overlay.depth = 5;
    overlay.clearFlags = CameraClearFlags::Depth;
    Camera& main = MakeCamera({0, 1, -10});
    main.depth = -1;
    MakeLight({50, -30, 0}).intensity = 0.5f;
    // Five meshes are made and two remain: one is lost to a disabled component, one to an inactive
    // object and one to a fully transparent colour. The sphere comes before the cube here so that
    // the sorting by mesh shows.
    MakeMesh(PrimitiveMesh::Sphere, {0, 0, 0}, Color::Red());
    MakeMesh(PrimitiveMesh::Cube, {1, 0, 0}, Color::Green());
    MeshRenderer& off = MakeMesh(PrimitiveMesh::Cube, {2, 0, 0}, Color::Blue());
    off.SetEnabled(false);
    MakeMesh(PrimitiveMesh::Cube, {3, 0, 0}, Color::Blue()).gameObject().SetActive(false);
    MakeMesh(PrimitiveMesh::Cube, {4, 0, 0}, Color::Clear());  // invisible: not drawn at all

    const RenderFrame& f = Frame();
    EXPECT_EQ(f.width, Width);
    EXPECT_EQ(f.height, Height);
    ASSERT_EQ(f.cameras.size(), 2u);
    EXPECT_EQ(f.cameras[0].position, Vector3(0, 1, -10)) << "the lower depth draws first";
    EXPECT_EQ(f.cameras[1].clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(Camera::Main(), &main);
    ASSERT_TRUE(f.light.present);
    EXPECT_FLOAT_EQ(f.light.intensity, 0.5f);
    ASSERT_EQ(f.meshes.size(), 2u);
    EXPECT_EQ(f.meshes[0].mesh, PrimitiveMesh::Cube) << "sorted by mesh";
    // Column 3 of the model matrix holds the translation, which identifies this as the green cube
    // at x = 1.
    EXPECT_EQ(f.meshes[0].model[3], Vector4(1, 0, 0, 1));
    EXPECT_EQ(f.meshes[1].color, Color::Red());

    // Switching the renderer back on brings the blue cube at x = 2 back beside the sphere and the
    // green cube, making three.
    off.SetEnabled(true);
    EXPECT_EQ(Frame().meshes.size(), 3u);
    Destroy(off.gameObject());
    // One frame passes between Destroy and the frame examined, so the test leaves open whether the
    // object is still drawn in the frame right after the call.
    Frames(1);
    EXPECT_EQ(Frame().meshes.size(), 2u) << "a destroyed renderer leaves the frame";
    // Four frames: the first Frame(), the one after switching on, the bare Frames(1) and the last
    // Frame(). The cast to a reference throws if any other renderer is in place.
    EXPECT_EQ(dynamic_cast<NullRenderer&>(RenderSystem::Current().GetRenderer()).FramesDrawn(), 4);
}

// Screen points are in pixels with y growing upwards, and their z is the distance along the
// camera's view, negative behind it. The centre of the screen is therefore half of Width and
// Height.
TEST_F(FrameBuilderTest, CameraSeesTheEnginesAxesOnTheScreen) {
    Camera& cam = MakeCamera({0, 0, 0});
    const Vector3 ahead = cam.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, Width / 2.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, Height / 2.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}).x, Width / 2.0f) << "x is to the right";
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 10}).y, Height / 2.0f) << "y is up";
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -10}).z, 0.0f) << "behind the camera";
    // A quarter turn to the right (yaw 90) looks along +x.
    cam.transform().SetEulerAngles({0, 90, 0});
    // After the turn the point at x = 10 lies straight ahead, so it lands mid-screen at a depth of
    // 10.
    const Vector3 right = cam.WorldToScreenPoint({10, 0, 0});
    EXPECT_NEAR(right.x, Width / 2.0f, 1e-3f);
    EXPECT_NEAR(right.z, 10.0f, 1e-4f);
    // The vertical field of view spans the screen's height.
    cam.transform().SetEulerAngles({0, 0, 0});
    cam.fieldOfView = 90.0f;
    // At 90 degrees the half height seen at distance 10 is 10 * tan(45°) = 10, so a point 10 up
    // sits exactly on the top edge.
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 10, 10}).y, static_cast<float>(Height), 1e-2f);
}

// For interface vertices the anchor alone is the corner's place on the screen in pixels. The
// image's element is made before the label, so its quad fills the first six vertices and the
// letters follow.
TEST_F(FrameBuilderTest, InterfaceQuadsSitOnTheirRectanglesAndTextsInsideThem) {
    Canvas& canvas = MakeCanvas();
    UIRect& box = MakeElement(canvas, {10, 20}, {60, 30});
    box.gameObject().AddComponent<Image>().color = Color(1, 0, 0, 0.5f);
    // Would add six more vertices if it were drawn, which the exact count further down rules out.
    MakeElement(canvas, {0, 0}, {5, 5}).gameObject().AddComponent<Image>().color = Color::Clear();
    UIRect& label = MakeElement(canvas, {20, 60}, {120, 40});
    Text& text = label.gameObject().AddComponent<Text>();
    text.text = "Boxing";
    text.fontSize = 18;
    text.alignment = TextAnchor::MiddleCenter;

    const RenderFrame& f = Frame();
    // Six letters and one image make 7 quads of 6 vertices, 42 in all. This lower bound stops the
    // test before the loop below could index past the end; the exact count is checked afterwards.
    ASSERT_GE(f.uiVertices.size(), 6u * 7u) << "one image quad and a quad per visible letter";
    // The image: two triangles over its rectangle, in its colour; the transparent image is left out.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 6; ++i) {
        const GlyphVertex& v = f.uiVertices[static_cast<std::size_t>(i)];
        x0 = std::min(x0, v.anchor.x), y0 = std::min(y0, v.anchor.y);
        x1 = std::max(x1, v.anchor.x), y1 = std::max(y1, v.anchor.y);
        EXPECT_EQ(v.color[0], 255);
        // Half alpha becomes a byte by rounding: 0.5 * 255 = 127.5 gives 128.
        EXPECT_EQ(v.color[3], 128);
    }
    // Position (10, 20) plus size (60, 30) puts the far corner at (70, 50).
    EXPECT_EQ(Vector4(x0, y0, x1, y1), Vector4(10, 20, 70, 50));
    EXPECT_EQ(f.uiVertices.size(), 6u * 7u);
    for (std::size_t i = 6; i < f.uiVertices.size(); ++i) {
        const Vector3 p = f.uiVertices[i].anchor;
        EXPECT_TRUE(p.x >= 20 && p.x <= 140 && p.y >= 60 && p.y <= 100) << p.x << ", " << p.y;
    }
    ASSERT_EQ(f.uiBatches.size(), 1u) << "plain fills share the text's atlas";
    EXPECT_EQ(f.uiBatches[0].count, f.uiVertices.size());

    canvas.gameObject().SetActive(false);
    EXPECT_TRUE(Frame().uiVertices.empty());
}

// Every vertex carries the object's position as its anchor and its own corner as an offset from
// it. Keeping the two apart lets the text be turned to the camera without rebuilding the letters.
TEST_F(FrameBuilderTest, WorldTextCornersHangOnTheObjectForTheCameraToTurn) {
    GameObject& go = GameObject::Create("label");
    go.transform().SetPosition({1, 2, 3});
    go.transform().SetLocalScale({2, 2, 2});
    WorldText& wt = go.AddComponent<WorldText>();
    wt.text = "Chef";
    wt.size = 0.5f;
    wt.outlineColor = Color::Black();

    const RenderFrame& f = Frame();
    // Four letters of two triangles each, 24 vertices.
    ASSERT_EQ(f.worldTextVertices.size(), 6u * 4u);
    float top = -1e9f, bottom = 1e9f, left = 1e9f, right = -1e9f;
    for (const GlyphVertex& v : f.worldTextVertices) {
        EXPECT_EQ(v.anchor, Vector3(1, 2, 3));
        EXPECT_GT(v.outline, 0.0f);
        top = std::max(top, v.offset.y), bottom = std::min(bottom, v.offset.y);
        left = std::min(left, v.offset.x), right = std::max(right, v.offset.x);
    }
    EXPECT_NEAR(left + right, 0.0f, 0.1f) << "centred on the object";
    EXPECT_GT(top, 0.2f);
    EXPECT_LT(bottom, -0.2f);
    EXPECT_LT(top - bottom, 1.25f) << "one line is `size` times the scale high (glyph quads have a margin)";

    wt.text.clear();
    EXPECT_TRUE(Frame().worldTextVertices.empty());
}

TEST_F(FrameBuilderTest, AMissingFontIsReportedOnceAndTheDefaultStandsIn) {
    Canvas& canvas = MakeCanvas();
    Text& text = MakeElement(canvas, {0, 0}, {100, 40}).gameObject().AddComponent<Text>();
    text.text = "Fireman";
    text.font = "NoSuchFont";
    // Capturing starts before the first frame, since that is when the missing font is noticed.
    // Four frames then pass with a single error.
    LogCapture log;
    EXPECT_FALSE(Frame().uiVertices.empty());
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "font 'NoSuchFont'"), 1);
    // A path that climbs out of the font folder is reported like a missing font, and changing the
    // name earns a fresh report under the new name.
    text.font = "../scenes/GameManager";
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Error, "font '../scenes/GameManager'"), 1) << "names stay inside fonts/";
}

// Four images give 24 vertices in two batches: 6 for the loaded sprite, and 18 for the plain image
// and the two whose sprites cannot be used.
TEST_F(FrameBuilderTest, AnImageWithASpriteDrawsItsTexturePlainImagesAndMissingSpritesTheirColour) {
    Canvas& canvas = MakeCanvas();
    Image& icon = MakeElement(canvas, {10, 10}, {40, 40}).gameObject().AddComponent<Image>();
    icon.sprite = "loading";  // shipped with the game
    icon.color = Color(1, 0.5f, 0, 0.5f);
    MakeElement(canvas, {60, 10}, {20, 20}).gameObject().AddComponent<Image>().color = Color::Red();
    Image& lost = MakeElement(canvas, {90, 10}, {20, 20}).gameObject().AddComponent<Image>();
    lost.sprite = "NoSuchSprite";
    Image& outside = MakeElement(canvas, {120, 10}, {20, 20}).gameObject().AddComponent<Image>();
    outside.sprite = "../scenes/GameManager";

    LogCapture log;
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.uiVertices.size(), 6u * 4u);
    ASSERT_EQ(f.uiBatches.size(), 2u) << "the sprite apart; the plain fills share one batch";
    const GlyphBatch& sprite = f.uiBatches[0];
    EXPECT_EQ(sprite.count, 6u);
    ASSERT_GE(sprite.sprite, 0);
    const SpriteImage* image = RenderSystem::Current().Sprites().Image(sprite.sprite);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Vector2(image->width, image->height), Vector2(128, 128));
    // The whole texture over the rectangle, its top row at the top, tinted by the colour.
    for (int i = 0; i < 6; ++i) {
        const GlyphVertex& v = f.uiVertices[static_cast<std::size_t>(i)];
        // The icon spans 10 to 50 both ways, so 30 separates its corners. Screen y grows upwards
        // while v = 0 is the texture's top row, hence the upper corners at y = 50 take v = 0.
        EXPECT_EQ(v.uv, Vector2(v.anchor.x > 30 ? 1 : 0, v.anchor.y > 30 ? 0 : 1))
            << v.anchor.x << ", " << v.anchor.y;
        EXPECT_EQ(v.color[1], 128);
        EXPECT_EQ(v.color[3], 128);
    }
    // An index of -1 marks a batch without a sprite, drawn from the font atlas.
    EXPECT_EQ(f.uiBatches[1].sprite, -1);
    EXPECT_EQ(f.uiBatches[1].count, 18u);
    for (std::size_t i = 6; i < f.uiVertices.size(); ++i)
        EXPECT_EQ(f.uiVertices[i].uv, FontAtlas::WhiteUv());

    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "sprite 'NoSuchSprite'"), 1) << "once, not every frame";
    EXPECT_EQ(log.Count(LogLevel::Warning, "sprite '../scenes/GameManager'"), 1)
        << "names stay inside sprites/";
    EXPECT_EQ(log.Count(LogLevel::Warning, "sprite 'loading'"), 0);
    // Names that failed to load are not counted, so only the icon's sprite is held after four
    // frames.
    EXPECT_EQ(RenderSystem::Current().Sprites().Count(), 1) << "decoded once";
}

// A capture is only a request until the next frame serves it. A folder that does not exist is not
// created: the request ends in a warning and the run goes on.
TEST_F(FrameBuilderTest, CaptureWithoutAContextWritesABlackPictureOfTheScreen) {
    const std::filesystem::path path = dataDir / "shot.png";
    ScreenCapture::CaptureScreenshot(path.string());
    EXPECT_FALSE(std::filesystem::exists(path)) << "taken once the frame has been drawn";
    Frames(1);
    EXPECT_TRUE(std::filesystem::exists(path));
    LogCapture log;
    ScreenCapture::CaptureScreenshot((dataDir / "no-such-folder" / "shot.png").string());
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not saved"), 1);
}

TEST_F(FrameBuilderTest, SceneFilesSetTheRenderComponentsFieldsByName) {
    // The component types must be registered before LoadScene, which finds them by the names in
    // the file.
    RegisterUiComponents();
    RegisterRenderComponents();
    auto write = [&](const std::string& name, const std::string& json) {
        std::filesystem::create_directories(dataDir / "scenes");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a scene is loaded from it.
        std::ofstream(dataDir / "scenes" / (name + ".scene.json")) << json;
    };
    world->SetSceneSource(std::make_unique<SceneFile>(dataDir));
    write("fixture", R"({"objects": [
        {"name": "cam", "components": [{"type": "Render.Camera", "fields": {
            "fieldOfView": 45, "farClipPlane": 90, "backgroundColor": "#102030", "clearFlags": "Depth",
            "depth": 2, "cullingMask": 3}}]},
        {"name": "sun", "components": [{"type": "Render.Light", "fields": {"intensity": 0.7, "shadows": false}}]},
        {"name": "box", "components": [{"type": "Render.MeshRenderer", "fields": {
            "mesh": "Capsule", "color": [1, 0, 0], "castShadows": false}}]},
        {"name": "tag", "components": [{"type": "Render.WorldText", "fields": {
            "text": "Artist", "size": 0.8, "alignment": "LowerCenter"}}]}]})");
    Scene* scene = world->LoadScene("fixture");
    ASSERT_NE(scene, nullptr);
    const auto& roots = scene->RootObjects();
    ASSERT_EQ(roots.size(), 4u);
    const Camera* cam = roots[0]->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);
    // A colour written without alpha is read as opaque, so "#102030" becomes 0x102030FF.
    EXPECT_EQ(cam->backgroundColor, Color::FromRGBA32(0x102030FF));
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    // A mask of 3 sets bits 0 and 1, so layer 1 is drawn and layer 2 is not.
    EXPECT_TRUE(cam->DrawsLayer(1));
    EXPECT_FALSE(cam->DrawsLayer(2));
    EXPECT_FALSE(roots[1]->GetComponent<Light>()->shadows);
    EXPECT_EQ(roots[2]->GetComponent<MeshRenderer>()->mesh, PrimitiveMesh::Capsule);
    EXPECT_EQ(roots[3]->GetComponent<WorldText>()->alignment, TextAnchor::LowerCenter);
    EXPECT_EQ(Frame().meshes.size(), 1u);

    // An unknown enum name rejects the whole scene instead of falling back to a default mesh.
    write("bad", R"({"objects": [{"name": "box", "components": [
        {"type": "Render.MeshRenderer", "fields": {"mesh": "Teapot"}}]}]})");
    LogCapture log;
    EXPECT_EQ(world->LoadScene("bad"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "mesh"), 1);
}

TEST_F(FrameBuilderTest, EachScreenshotWrittenIsTraced) {
    Trace::OpenInMemory();
    const std::string path = (dataDir / "traced.png").string();
    ScreenCapture::CaptureScreenshot(path);
    // Both requests are served by the same frame, but only the first can be written, so the trace
    // must hold exactly one line.
    ScreenCapture::CaptureScreenshot((dataDir / "no-such-folder" / "lost.png").string());
    LogCapture log;
    Frames(1);
    // The time is one frame at 60 a second, 1/60 s rounded to four decimals.
    EXPECT_EQ(Trace::TakeText(),
              "{\"t\":0.0167,\"frame\":1,\"event\":\"screenshot\",\"file\":\"" + path + "\"}\n")
        << "only the picture that was written";
    // The trace is reached through static calls, so it is closed here to keep it out of later
    // tests.
    Trace::Close();
}

}  // namespace

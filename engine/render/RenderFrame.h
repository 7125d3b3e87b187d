// One frame to draw, as plain data that any renderer can draw: the cameras in order, the light, the meshes,
// the camera-facing world texts and the user interface on top. Textures are named by index into the run's
// font and sprite libraries, which the renderer is handed with the frame. The frame builder fills it from the
// World; renderers only read it. Depends on engine/math and the component enums.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

struct CameraView {
    Matrix4x4 view{1.0f};  // world to view space, looking along -z
    Matrix4x4 projection{1.0f};
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 right{1.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    Color background;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    std::int32_t cullingMask = -1;
    float nearClip = 0.3f, farClip = 1000.0f;
};

struct LightSetup {
    bool present = false;
    Vector3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambient{0.45f, 0.5f, 0.58f, 1.0f};  // used without a light too
    bool shadows = false;
    float shadowStrength = 0.6f;
    float shadowDistance = 40.0f;
};

struct MeshDraw {
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    Matrix4x4 model{1.0f};
    Color color;
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
};

// A corner of a text or image quad. A world text's corners share its anchor and spread along the camera's
// right and up by `offset`; on the interface the anchor is the pixel position and the offset is zero.
struct GlyphVertex {
    Vector3 anchor{0.0f};
    Vector2 offset{0.0f};
    Vector2 uv{0.0f};
    std::uint8_t color[4] = {255, 255, 255, 255};
    std::uint8_t outlineColor[4] = {0, 0, 0, 0};
    float outline = 0.0f;  // how far out of the glyph's edge the outline reaches, in distance-field units
};

// A run of vertices (six per quad) drawn with one texture: a sprite (an index into the sprite library) whose
// texels are tinted by the vertex colour, else an atlas (an index into the font library, or -1 for plain
// white) whose distance field gives the coverage.
struct GlyphBatch {
    int atlas = -1;
    int sprite = -1;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    int layer = 0;
};

struct RenderFrame {
    int width = 1, height = 1;  // pixels
    std::vector<CameraView> cameras;
    LightSetup light;
    std::vector<MeshDraw> meshes;
    std::vector<GlyphVertex> worldTextVertices;
    std::vector<GlyphBatch> worldTextBatches;
    std::vector<GlyphVertex> uiVertices;  // screen pixels, origin bottom-left
    std::vector<GlyphBatch> uiBatches;

    void Clear() {
        cameras.clear();
        light = {};
        meshes.clear();
        worldTextVertices.clear();
        worldTextBatches.clear();
        uiVertices.clear();
        uiBatches.clear();
    }
};

}  // namespace engine

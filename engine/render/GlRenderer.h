// The OpenGL 3.3 core renderer's passes: lit meshes with a directional light and a shadow map, camera-facing
// world texts, then the user interface (colours, texts and sprites) on top, into whatever framebuffer is
// current (the window's or the offscreen surface's). Create it while its context is current and destroy it
// before the context goes. What it draws with is made and kept by GlResources. Internal to engine/render
// apart from this class.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlFunctions.h"
#include "engine/render/GlResources.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlRenderer final : public Renderer {
public:
    // Fails with a message when the context lacks OpenGL 3.3 or a shader does not build. Samples 0 or less:
    // what fits the device (HardwareSamples, or SoftwareSamples on a software rasteriser); the same for the
    // shadow filter (HardwareShadowFilter or SoftwareShadowFilter).
    static Result<std::unique_ptr<GlRenderer>> Create(int samples = 0,
                                                      ShadowFilter shadowFilter = ShadowFilter::Device);
    ~GlRenderer() override;

    const char* Name() const override { return "opengl"; }
    void Draw(const RenderFrame& frame, FontLibrary& fonts, const SpriteLibrary& sprites) override;
    Result<PixelImage> ReadPixels() override;

    std::string Description() const override;
    void Finish() override { gl.Finish(); }

    // Samples per pixel chosen when none is asked for: a graphics chip smooths edges with four at little
    // cost; a software rasteriser pays for each, four nearly doubling its frame.
    static constexpr int HardwareSamples = 4;
    static constexpr int SoftwareSamples = 1;
    int Samples() const { return _samples; }

    // A graphics chip's texture unit makes the tent's four lookups cheap; a software rasteriser pays for
    // each lookup of each pixel in shadow reach, the tent costing it about a third of a shadowed frame.
    static constexpr ShadowFilter HardwareShadowFilter = ShadowFilter::Tent;
    static constexpr ShadowFilter SoftwareShadowFilter = ShadowFilter::Single;
    ShadowFilter GetShadowFilter() const { return _shadowFilter; }

    // The shadow map keeps the same texel density whatever the shadow distance, within these bounds: the
    // default distance of 40 gets 1024 texels square, a texel of 4 cm, which the shadow filter's softness
    // hides; a software rasteriser pays for every texel of the map each frame.
    static constexpr float ShadowTexelsPerUnit = 25.6f;
    static constexpr int MinShadowMapSize = 512;
    static constexpr int MaxShadowMapSize = 2048;
    static int ShadowMapSizeFor(float shadowDistance);

    // A software rasteriser's threads shade a frame's triangles only once they are handed over, while the
    // thread that issues the draws transforms and bins them alone: handing each camera's meshes over in
    // parts (of at least MinPartTriangles) lets the threads shade one part while the next is transformed.
    // A graphics chip needs no such help, and one that draws in tiles would pay for it.
    static constexpr int SoftwareParts = 4;
    static constexpr std::uint64_t MinPartTriangles = 2000;
    int Parts() const { return _parts; }
    // For tests: the number of parts, whatever the device and however few triangles each then holds.
    void SetParts(int parts) {
        _parts = std::max(1, parts);
        _minPartTriangles = 1;
    }

    // Fog begins at this fraction of the camera's far clip.
    static constexpr float FogStart = 0.6f;

    // For tests: draws every group with the variant that has every feature the frame has, so that its
    // pictures can be held against those of the lean variants.
    void SetAllFeatures(bool on) { _allFeatures = on; }

private:
    GlRenderer() : _res(gl) {}
    Status Init();
    Matrix4x4 ShadowPass(const RenderFrame& frame, const CameraView& cam);
    void MeshPass(const RenderFrame& frame, const CameraView& cam, const Matrix4x4& shadowMatrix,
                  bool shadows);
    float NormalOffset(float shadowDistance) const;
    // A pass handed to the rasteriser in parts: how many triangles each holds (0: the pass is one part) and
    // how many the current one has so far.
    struct PassParts {
        std::uint64_t size = 0, filled = 0;
    };
    PassParts PartsFor(const std::vector<InstanceGroup>& groups) const;
    static std::uint64_t TrianglesOf(const GlResources::MeshBuffers& m) {
        return static_cast<std::uint64_t>(m.indexCount / 3);
    }
    // Draws `count` of the lit pass's instances from `first` with the bound vertex array, flushing as parts
    // fill.
    void DrawInstances(PassParts& parts, const GlResources::MeshBuffers& m, std::uint32_t first,
                       std::uint32_t count);
    void SetPassUniforms(const RenderFrame& frame, const CameraView& cam, const Matrix4x4& shadowMatrix,
                         bool shadows);
    void GlyphPass(const std::vector<GlyphVertex>& vertices, const std::vector<GlyphBatch>& batches,
                   const Matrix4x4& viewProj, Vector3 right, Vector3 up, int cullingMask);

    gl::Functions gl;
    GlResources _res;
    InstanceBatcher _batcher;
    Matrix4x4 _lightViewProj{1.0f};
    bool _allFeatures = false;
    int _width = 0, _height = 0;
    int _samples = 1;
    ShadowFilter _shadowFilter = ShadowFilter::Tent;
    bool _errorLogged = false;
    int _parts = 1;
    std::uint64_t _minPartTriangles = MinPartTriangles;
};

}  // namespace engine

// The OpenGL 3.3 core renderer's passes: lit meshes with a directional light and a shadow map, camera-facing world
// texts, then the user interface (colours, texts and sprites) on top, into whatever framebuffer is current
// (the window's or the offscreen surface's). Create it while its context is current and destroy it before the
// context goes. What it draws with is made and kept by GlResources. Internal to engine/render apart from
// this class.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlFunctions.h"
#include "engine/render/GlResources.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlRenderer final : public Renderer {
public:
    // Nullptr with a message when the context lacks OpenGL 3.3 or a shader does not build.
    static std::unique_ptr<GlRenderer> Create(std::string& error, int samples = 4);
    ~GlRenderer() override;

    const char* Name() const override { return "opengl"; }
    void Draw(const RenderFrame& frame, FontLibrary& fonts, const SpriteLibrary& sprites) override;
    bool ReadPixels(PixelImage& out, std::string& error) override;

    std::string Description() const override;
    void Finish() override { gl.Finish(); }

private:
    GlRenderer() : _res(gl) {}
    bool Init(std::string& error);
    Matrix4x4 ShadowPass(const RenderFrame& frame, const CameraView& cam);
    void MeshPass(const RenderFrame& frame, const CameraView& cam, const Matrix4x4& shadowMatrix,
                  bool shadows);
    void GlyphPass(const std::vector<GlyphVertex>& vertices, const std::vector<GlyphBatch>& batches,
                   const Matrix4x4& viewProj, Vector3 right, Vector3 up, int cullingMask);

    gl::Functions gl;
    GlResources _res;
    int _width = 0, _height = 0;
    int _samples = 1;
    bool _errorLogged = false;
};

}  // namespace engine

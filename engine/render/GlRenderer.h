// The OpenGL 3.3 core renderer: lit meshes with a directional light and a shadow map, camera-facing world
// texts, then the user interface (colours, texts and sprites) on top, into whatever framebuffer is current
// (the window's or the offscreen surface's). Create it while its context is current and destroy it before the
// context goes. Internal to engine/render apart from this class.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlFunctions.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlRenderer final : public Renderer {
public:
    // Fails with a message when the context lacks OpenGL 3.3 or a shader does not build.
    static Result<std::unique_ptr<GlRenderer>> Create(int samples = 4);
    ~GlRenderer() override;

    const char* Name() const override { return "opengl"; }
    void Draw(const RenderFrame& frame, FontLibrary& fonts, const SpriteLibrary& sprites) override;
    Result<PixelImage> ReadPixels() override;

    std::string Description() const override;
    void Finish() override { gl.Finish(); }
    static constexpr int ShadowMapSize = 2048;

private:
    struct Program {
        GLuint id = 0;
        std::vector<std::pair<std::string, GLint>> uniforms;
        GLint U(const char* name) const;
    };
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    struct AtlasTexture {
        GLuint id = 0;
        std::uint64_t revision = 0;
    };

    GlRenderer() = default;
    bool Init(std::string& error);
    // Makes (or remakes, at a new size) the multisampled target; false leaves drawing straight to the screen.
    bool PrepareTarget();
    bool Build(Program& p, const char* vertex, const char* fragment, const std::vector<const char*>& uniforms,
               std::string& error);
    void UploadAtlases(FontLibrary& fonts);
    // Sprites never change once decoded: each is uploaded the first frame it is in the library.
    void UploadSprites(const SpriteLibrary& sprites);
    GLuint TextureOf(const GlyphBatch& batch) const;
    Matrix4x4 ShadowPass(const RenderFrame& frame, const CameraView& cam);
    void MeshPass(const RenderFrame& frame, const CameraView& cam, const Matrix4x4& shadowMatrix,
                  bool shadows);
    void GlyphPass(const std::vector<GlyphVertex>& vertices, const std::vector<GlyphBatch>& batches,
                   const Matrix4x4& viewProj, Vector3 right, Vector3 up, int cullingMask);

    gl::Functions gl;
    Program _lit, _depth, _glyph;
    std::array<MeshBuffers, PrimitiveMeshCount> _meshes{};
    GLuint _glyphVao = 0, _glyphVbo = 0;
    GLuint _whiteTexture = 0;
    GLuint _shadowFbo = 0, _shadowTexture = 0;
    std::vector<AtlasTexture> _atlases;
    std::vector<GLuint> _sprites;  // by sprite library index
    int _width = 0, _height = 0;
    int _samples = 1;
    GLuint _target = 0;  // where a frame is drawn before it is resolved onto the screen; 0: the screen itself
    GLuint _targetColor = 0, _targetDepth = 0;
    int _targetWidth = 0, _targetHeight = 0;
    bool _errorLogged = false;
};

}  // namespace engine

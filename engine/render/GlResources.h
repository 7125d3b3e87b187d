// The OpenGL objects the renderer draws with, apart from the passes that draw with them: the shader programs
// with their uniform locations, the built-in meshes' buffers, the text and image vertex buffer, the textures
// of fonts and sprites, the shadow map and the multisampled target. Made once when the renderer is created;
// what depends on the frame (atlas revisions, new sprites, the target's size) is brought up to date by
// `Prepare...` calls that do nothing while nothing changed. Internal to engine/render.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlProgram.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

struct LitUniforms {
    GLint model = -1, normalMatrix = -1, viewProj = -1, shadowMatrix = -1, normalOffset = -1, color = -1;
    GLint toLight = -1, lightColor = -1, ambient = -1, shadowOn = -1, shadowStrength = -1, shadowTexel = -1;
    GLint shadowMap = -1, cameraPosition = -1, fogColor = -1, fogRange = -1;
    static std::array<gl::UniformField<LitUniforms>, 16> Fields() {
        return {{{"uModel", &LitUniforms::model},
                 {"uNormalMatrix", &LitUniforms::normalMatrix},
                 {"uViewProj", &LitUniforms::viewProj},
                 {"uShadowMatrix", &LitUniforms::shadowMatrix},
                 {"uNormalOffset", &LitUniforms::normalOffset},
                 {"uColor", &LitUniforms::color},
                 {"uToLight", &LitUniforms::toLight},
                 {"uLightColor", &LitUniforms::lightColor},
                 {"uAmbient", &LitUniforms::ambient},
                 {"uShadowOn", &LitUniforms::shadowOn},
                 {"uShadowStrength", &LitUniforms::shadowStrength},
                 {"uShadowTexel", &LitUniforms::shadowTexel},
                 {"uShadowMap", &LitUniforms::shadowMap},
                 {"uCameraPosition", &LitUniforms::cameraPosition},
                 {"uFogColor", &LitUniforms::fogColor},
                 {"uFogRange", &LitUniforms::fogRange}}};
    }
};

struct DepthUniforms {
    GLint lightMvp = -1;
    static std::array<gl::UniformField<DepthUniforms>, 1> Fields() {
        return {{{"uLightMvp", &DepthUniforms::lightMvp}}};
    }
};

struct GlyphUniforms {
    GLint viewProj = -1, right = -1, up = -1, atlas = -1, sprite = -1;
    static std::array<gl::UniformField<GlyphUniforms>, 5> Fields() {
        return {{{"uViewProj", &GlyphUniforms::viewProj},
                 {"uRight", &GlyphUniforms::right},
                 {"uUp", &GlyphUniforms::up},
                 {"uAtlas", &GlyphUniforms::atlas},
                 {"uSprite", &GlyphUniforms::sprite}}};
    }
};

class GlResources {
public:
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };

    explicit GlResources(gl::Functions& functions) : gl(functions) {}
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // Everything that does not depend on the frame; false with a message when a shader does not build or the
    // shadow map cannot be drawn into.
    bool Create(std::string& error);

    // Font atlases whose pixels changed since they were last uploaded, and sprites new in the library.
    void PrepareTextures(FontLibrary& fonts, const SpriteLibrary& sprites);
    // The multisampled target at this size with `samples` samples, (re)made when needed; 0 when samples is 1
    // or the target cannot be made (then `samples` drops to 1, with a warning).
    GLuint PrepareTarget(int width, int height, int& samples);

    GLuint TextureOf(const GlyphBatch& batch) const;
    bool IsSprite(const GlyphBatch& b) const {
        return b.sprite >= 0 && b.sprite < static_cast<int>(_sprites.size());
    }
    const MeshBuffers& Mesh(PrimitiveMesh m) const { return _meshes[static_cast<std::size_t>(m)]; }

    gl::Program<LitUniforms> lit;
    gl::Program<DepthUniforms> depth;
    gl::Program<GlyphUniforms> glyph;
    GLuint glyphVao = 0, glyphVbo = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    static constexpr int ShadowMapSize = 2048;

private:
    struct AtlasTexture {
        GLuint id = 0;
        std::uint64_t revision = 0;
    };

    void CreateMeshes();
    void CreateGlyphBuffers();
    bool CreateShadowMap(std::string& error);

    gl::Functions& gl;
    bool _created = false;
    std::array<MeshBuffers, PrimitiveMeshCount> _meshes{};
    GLuint _whiteTexture = 0;
    std::vector<AtlasTexture> _atlases;
    std::vector<GLuint> _sprites;  // by sprite library index
    GLuint _target = 0;            // where a frame is drawn before it is resolved onto the screen
    GLuint _targetColor = 0, _targetDepth = 0;
    int _targetWidth = 0, _targetHeight = 0, _targetSamples = 0;
};

}  // namespace engine

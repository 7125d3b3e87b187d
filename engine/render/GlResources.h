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
#include "engine/render/InstanceBatcher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

// The lit programs' uniforms: what the whole pass shares; each instance brings the rest.
struct LitUniforms {
    GLint viewProj = -1, shadowMatrix = -1, normalOffset = -1, toLight = -1, lightColor = -1, ambient = -1;
    GLint shadowStrength = -1, shadowTexel = -1, shadowMap = -1, cameraPosition = -1, fogColor = -1;
    GLint fogRange = -1;
    static std::array<gl::UniformField<LitUniforms>, 12> Fields() {
        return {{{"uViewProj", &LitUniforms::viewProj},
                 {"uShadowMatrix", &LitUniforms::shadowMatrix},
                 {"uNormalOffset", &LitUniforms::normalOffset},
                 {"uToLight", &LitUniforms::toLight},
                 {"uLightColor", &LitUniforms::lightColor},
                 {"uAmbient", &LitUniforms::ambient},
                 {"uShadowStrength", &LitUniforms::shadowStrength},
                 {"uShadowTexel", &LitUniforms::shadowTexel},
                 {"uShadowMap", &LitUniforms::shadowMap},
                 {"uCameraPosition", &LitUniforms::cameraPosition},
                 {"uFogColor", &LitUniforms::fogColor},
                 {"uFogRange", &LitUniforms::fogRange}}};
    }
};

// The shadow map's program has none: each instance brings its whole transform.
struct NoUniforms {
    static std::array<gl::UniformField<NoUniforms>, 0> Fields() { return {}; }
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
    // A built-in mesh at one level of detail, with a vertex array for each pass: both read the mesh's
    // vertices and, one per instance, the pass's instance buffer.
    struct MeshBuffers {
        GLuint litVao = 0, depthVao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };

    explicit GlResources(gl::Functions& functions) : gl(functions) {}
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // Everything that does not depend on the frame, the lit shaders filtering shadows with the tent or a
    // single lookup; a failure when a shader does not build or the shadow map cannot be drawn into.
    Status Create(bool shadowTent);

    // Font atlases whose pixels changed since they were last uploaded, and sprites new in the library.
    void PrepareTextures(FontLibrary& fonts, const SpriteLibrary& sprites);
    // The shadow map at `size` texels square, remade when the size changes.
    void PrepareShadowMap(int size);
    int ShadowMapSize() const { return _shadowSize; }
    // The multisampled target at this size with `samples` samples, (re)made when needed; 0 when samples is 1
    // or the target cannot be made (then `samples` drops to 1, with a warning).
    GLuint PrepareTarget(int width, int height, int& samples);

    GLuint TextureOf(const GlyphBatch& batch) const;
    bool IsSprite(const GlyphBatch& b) const {
        return b.sprite >= 0 && b.sprite < static_cast<int>(_sprites.size());
    }
    const MeshBuffers& Mesh(PrimitiveMesh m, MeshDetail d) const {
        return _meshes[static_cast<std::size_t>(m)][static_cast<std::size_t>(d)];
    }
    // Points the bound vertex array's instance attributes at the instance buffer's entry `first`, so that
    // an instanced draw starts there (OpenGL 3.3 has no base instance).
    void PointLitInstances(std::uint32_t first);
    void PointShadowInstances(std::uint32_t first);

    std::array<gl::Program<LitUniforms>, LitFeature::Count> lit;  // by LitFeature bits
    gl::Program<NoUniforms> depth;
    gl::Program<GlyphUniforms> glyph;
    // A vertex buffer filled anew every frame. Its storage is kept and written over while the data fits, so
    // that the driver does not allocate and free (and the system clear) fresh memory each frame.
    struct StreamBuffer {
        GLuint id = 0;
        std::size_t capacity = 0;  // bytes
    };
    // Binds the buffer to GL_ARRAY_BUFFER with `bytes` of `data` at its start, growing it when they do not
    // fit.
    void Upload(StreamBuffer& buffer, const void* data, std::size_t bytes);

    StreamBuffer litInstances, shadowInstances, glyphVertices;
    GLuint glyphVao = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;

private:
    struct AtlasTexture {
        GLuint id = 0;
        std::uint64_t revision = 0;
    };

    void CreateMeshes();
    void CreateGlyphBuffers();
    Status CreateShadowMap();

    gl::Functions& gl;
    bool _created = false;
    std::array<std::array<MeshBuffers, MeshDetailCount>, PrimitiveMeshCount> _meshes{};
    int _shadowSize = 0;
    GLuint _whiteTexture = 0;
    std::vector<AtlasTexture> _atlases;
    std::vector<GLuint> _sprites;  // by sprite library index
    GLuint _target = 0;            // where a frame is drawn before it is resolved onto the screen
    GLuint _targetColor = 0, _targetDepth = 0;
    int _targetWidth = 0, _targetHeight = 0, _targetSamples = 0;
};

}  // namespace engine

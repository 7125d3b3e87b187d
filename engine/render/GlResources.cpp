/*
 * Makes and owns the OpenGL objects the renderer draws with: shader variants, meshes, stream
 * buffers, textures, the shadow map and the multisampled target. Create runs once, after the
 * OpenGL functions are loaded; the Prepare methods then bring textures and targets up to date as
 * frames are drawn, doing work only when a size, count or revision differs. During a pass, Upload
 * fills a stream buffer and the Point methods aim the bound vertex array at the instances to draw.
 * The destructor needs the context still current.
 */
#include "engine/render/GlResources.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {

namespace {

// Byte offsets into a vertex buffer are passed as pointers.
const void* At(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

// Acts on the texture bound at the time. The textures here have level 0 only, while OpenGL's
// default minifying filter wants a full mipmap chain, without which a texture counts as
// incomplete. Clamping keeps linear filtering at one edge from mixing in texels of the opposite
// edge.
void SetLinearClamped(gl::Functions& gl) {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlResources::~GlResources() {
    if (!_created) return;  // never got a context with every function
    for (auto& p : lit)
        p.Destroy(gl);
    depth.Destroy(gl);
    glyph.Destroy(gl);
    for (auto& details : _meshes) {
        for (MeshBuffers& m : details) {
            gl.DeleteBuffers(1, &m.vbo);
            gl.DeleteBuffers(1, &m.ebo);
            gl.DeleteVertexArrays(1, &m.litVao);
            gl.DeleteVertexArrays(1, &m.depthVao);
        }
    }
    for (StreamBuffer* b : {&litInstances, &shadowInstances, &glyphVertices})
        gl.DeleteBuffers(1, &b->id);
    gl.DeleteVertexArrays(1, &glyphVao);
    gl.DeleteTextures(1, &_whiteTexture);
    gl.DeleteTextures(1, &shadowTexture);
    gl.DeleteFramebuffers(1, &shadowFbo);
    // The target and its renderbuffers exist only once a frame has asked for more than one sample;
    // OpenGL's delete calls ignore the name 0.
    gl.DeleteFramebuffers(1, &_target);
    gl.DeleteRenderbuffers(1, &_targetColor);
    gl.DeleteRenderbuffers(1, &_targetDepth);
    for (AtlasTexture& a : _atlases)
        gl.DeleteTextures(1, &a.id);
    if (!_sprites.empty()) gl.DeleteTextures(static_cast<GLsizei>(_sprites.size()), _sprites.data());
}

Status GlResources::Create(bool shadowTent) {
    // Set before the first step that can fail, so that the destructor also releases what a
    // half-finished Create has made.
    _created = true;
    // A set of features is used directly as an index into `lit`, so all of them together must
    // still fall inside the array.
    static_assert((LitFeature::Shadows | LitFeature::Fog | LitFeature::Stretched) < LitFeature::Count);
    // Each bit of f stands for one feature, so the loop builds every combination, and MeshPass
    // finds a group's variant by indexing with its feature bits.
    for (int f = 0; f < LitFeature::Count; ++f) {
        std::string defines;
        if (f & LitFeature::Shadows)
            defines += shadowTent ? "#define SHADOWS\n#define SHADOW_TENT\n" : "#define SHADOWS\n";
        if (f & LitFeature::Fog) defines += "#define FOG\n";
        if (f & LitFeature::Stretched) defines += "#define STRETCHED\n";
        if (Status built = lit[static_cast<std::size_t>(f)].Build(gl, defines.c_str(), gl::LitVs, gl::LitFs);
            !built)
            return built;
    }
    if (Status built = depth.Build(gl, "", gl::DepthVs, gl::DepthFs); !built) return built;
    if (Status built = glyph.Build(gl, "", gl::GlyphVs, gl::GlyphFs); !built) return built;
    CreateMeshes();
    CreateGlyphBuffers();
    // Rows are packed without padding. With the default alignment of 4, a row of 5 one-byte pixels
    // would be read as 8 bytes, and each following row would start in the wrong place.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::uint8_t white = 255;
    // One texel that reads as red 1.0 wherever it is sampled: TextureOf falls back on it for
    // batches with neither a sprite nor an atlas.
    gl.GenTextures(1, &_whiteTexture);
    gl.BindTexture(GL_TEXTURE_2D, _whiteTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return CreateShadowMap();
}

void GlResources::CreateMeshes() {
    // Both instance buffers need their names before the loop, because the Point methods record
    // them in each vertex array. They have no storage yet; Upload gives them that later under the
    // same name.
    gl.GenBuffers(1, &litInstances.id);
    gl.GenBuffers(1, &shadowInstances.id);
    for (int i = 0; i < PrimitiveMeshCount; ++i) {
        for (int detail = 0; detail < MeshDetailCount; ++detail) {
            const MeshData data =
                BuildPrimitiveMesh(static_cast<PrimitiveMesh>(i), static_cast<MeshDetail>(detail));
            MeshBuffers& m = _meshes[static_cast<std::size_t>(i)][static_cast<std::size_t>(detail)];
            // Binding an index buffer binds it to the vertex array in use: none may be while filling it.
            gl.BindVertexArray(0);
            gl.GenBuffers(1, &m.vbo);
            gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
            // BufferData copies the vertices, so `data` may go at the end of each turn of the
            // loop.
            gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                          data.vertices.data(), GL_STATIC_DRAW);
            gl.GenBuffers(1, &m.ebo);
            gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
            gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                          static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                          data.indices.data(), GL_STATIC_DRAW);
            m.indexCount = static_cast<GLsizei>(data.indices.size());
            // Two vertex arrays share one vertex and one index buffer: the lit one reads position,
            // normal, matrix and colour, the depth one only position and matrix.
            for (GLuint* vao : {&m.litVao, &m.depthVao}) {
                gl.GenVertexArrays(1, vao);
                gl.BindVertexArray(*vao);
                // The index buffer binding belongs to the vertex array, so it must be made after
                // that array is bound. The GL_ARRAY_BUFFER binding does not; VertexAttribPointer
                // captures it for each attribute.
                gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
                gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
                gl.EnableVertexAttribArray(0);
                gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                       At(offsetof(MeshVertex, position)));
                if (vao == &m.litVao) {
                    gl.EnableVertexAttribArray(1);
                    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                           At(offsetof(MeshVertex, normal)));
                    // Model matrix (four columns), colour.
                    for (GLuint a = 2; a <= 6; ++a) {
                        gl.EnableVertexAttribArray(a);
                        // A divisor of 1 advances the attribute once per instance instead of once
                        // per vertex. The vertex array remembers this, so later draws only have to
                        // move the pointers.
                        gl.VertexAttribDivisor(a, 1);
                    }
                    PointLitInstances(0);
                } else {
                    for (GLuint a = 2; a <= 5; ++a) {
                        gl.EnableVertexAttribArray(a);
                        gl.VertexAttribDivisor(a, 1);
                    }
                    PointShadowInstances(0);
                }
            }
        }
    }
    gl.BindVertexArray(0);
}

void GlResources::PointLitInstances(std::uint32_t first) {
    const std::size_t base = first * sizeof(LitInstance);
    const GLsizei stride = sizeof(LitInstance);
    gl.BindBuffer(GL_ARRAY_BUFFER, litInstances.id);
    for (GLuint c = 0; c < 4; ++c)
        gl.VertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                               At(base + offsetof(LitInstance, model) + c * sizeof(Vector4)));
    gl.VertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, At(base + offsetof(LitInstance, color)));
}

// The same for the depth vertex array, whose instances are bare matrices. With 64-byte matrices
// and `first` 3, the base is 192 and column 2 starts at 192 + 32 = 224.
void GlResources::PointShadowInstances(std::uint32_t first) {
    const std::size_t base = first * sizeof(Matrix4x4);
    gl.BindBuffer(GL_ARRAY_BUFFER, shadowInstances.id);
    for (GLuint c = 0; c < 4; ++c)
        gl.VertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                               At(base + c * sizeof(Vector4)));
}

// Replaces the contents from the start of the buffer. GlyphPass refills one buffer several times a
// frame, which works because OpenGL runs commands in order: earlier draws still see the earlier
// data. Growing keeps the buffer's name, so the pointers held by vertex arrays stay valid.
void GlResources::Upload(StreamBuffer& b, const void* data, std::size_t bytes) {
    gl.BindBuffer(GL_ARRAY_BUFFER, b.id);
    // With a capacity of 4096, a request for 6000 bytes allocates 9000, and a later one for 8000
    // then fits. The capacity never shrinks.
    if (bytes > b.capacity) {
        // Half as much again as asked, so that a slowly growing scene does not grow it every frame.
        b.capacity = std::max<std::size_t>(bytes + bytes / 2, 4096);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlResources::CreateGlyphBuffers() {
    gl.GenVertexArrays(1, &glyphVao);
    gl.BindVertexArray(glyphVao);
    gl.GenBuffers(1, &glyphVertices.id);
    gl.BindBuffer(GL_ARRAY_BUFFER, glyphVertices.id);
    const GLsizei stride = sizeof(GlyphVertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, At(offsetof(GlyphVertex, anchor)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, At(offsetof(GlyphVertex, offset)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, At(offsetof(GlyphVertex, uv)));
    gl.EnableVertexAttribArray(3);
    // GL_TRUE normalises the bytes, so the shader receives 0 to 255 as 0.0 to 1.0.
    gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, At(offsetof(GlyphVertex, color)));
    gl.EnableVertexAttribArray(4);
    gl.VertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, At(offsetof(GlyphVertex, outlineColor)));
    gl.EnableVertexAttribArray(5);
    gl.VertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, At(offsetof(GlyphVertex, outline)));
    gl.BindVertexArray(0);
}

Status GlResources::CreateShadowMap() {
    gl.GenTextures(1, &shadowTexture);
    // Gives the texture its storage before it is attached, without which the framebuffer could not
    // be complete.
    PrepareShadowMap(512);
    gl.GenFramebuffers(1, &shadowFbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment. OpenGL 3.3 counts a framebuffer as incomplete while its draw
    // or read buffer names a missing one, so both are set to none; the framebuffer object keeps
    // that setting.
    gl.DrawBuffers(1, &none);
    gl.ReadBuffer(GL_NONE);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        return Status::Failure("the shadow map's framebuffer is incomplete");
    return Status::Success();
}

// Reallocates under the same texture name, so the attachment to `shadowFbo` holds across sizes.
// The new texels are undefined until ShadowPass clears them.
void GlResources::PrepareShadowMap(int size) {
    if (size == _shadowSize) return;
    _shadowSize = size;
    gl.BindTexture(GL_TEXTURE_2D, shadowTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                  nullptr);
    SetLinearClamped(gl);
    // A lookup now returns the result of a comparison, not a depth: a reference of 0.4 against a
    // stored 0.5 gives 1, one of 0.6 gives 0.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// Runs at the start of Draw, before any batch asks for a texture. Positions in `_atlases` and
// `_sprites` match the indices in the two libraries, which TextureOf relies on.
void GlResources::PrepareTextures(FontLibrary& fonts, const SpriteLibrary& sprites) {
    if (static_cast<int>(_atlases.size()) < fonts.Count())
        _atlases.resize(static_cast<std::size_t>(fonts.Count()));
    for (int i = 0; i < fonts.Count(); ++i) {
        AtlasTexture& t = _atlases[static_cast<std::size_t>(i)];
        const FontAtlas& atlas = *fonts.Atlas(i);
        // An atlas is uploaded again, whole, only when its revision differs from the one last
        // sent.
        if (t.id && t.revision == atlas.Revision()) continue;
        if (!t.id) {
            gl.GenTextures(1, &t.id);
            gl.BindTexture(GL_TEXTURE_2D, t.id);
            SetLinearClamped(gl);
        }
        gl.BindTexture(GL_TEXTURE_2D, t.id);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::Size, FontAtlas::Size, 0, GL_RED, GL_UNSIGNED_BYTE,
                      atlas.Pixels().data());
        t.revision = atlas.Revision();
    }
    // Sprites never change once decoded: each is uploaded the first frame it is in the library.
    while (static_cast<int>(_sprites.size()) < sprites.Count()) {
        // The number of sprites held is also the index of the next to upload: with 3 held and 5 in
        // the library, the loop sends 3 and 4.
        const SpriteImage& image = *sprites.Image(static_cast<int>(_sprites.size()));
        GLuint id = 0;
        gl.GenTextures(1, &id);
        gl.BindTexture(GL_TEXTURE_2D, id);
        SetLinearClamped(gl);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      image.rgba.data());
        _sprites.push_back(id);
    }
}

// A valid sprite index wins over the atlas; an index that is negative or past the end falls
// through to the next choice. Sprite -1 with atlas -1 therefore gives the white texture.
GLuint GlResources::TextureOf(const GlyphBatch& batch) const {
    if (batch.sprite >= 0 && batch.sprite < static_cast<int>(_sprites.size()))
        return _sprites[static_cast<std::size_t>(batch.sprite)];
    const int atlas = batch.atlas;
    if (atlas >= 0 && atlas < static_cast<int>(_atlases.size()) &&
        _atlases[static_cast<std::size_t>(atlas)].id)
        return _atlases[static_cast<std::size_t>(atlas)].id;
    return _whiteTexture;
}

// Returns the framebuffer to draw into, 0 being the screen itself. `samples` is the renderer's own
// setting and is lowered to 1 on failure, so later frames leave at the first test and the warning
// is not repeated.
GLuint GlResources::PrepareTarget(int width, int height, int& samples) {
    if (samples <= 1) return 0;
    if (_target && _targetWidth == width && _targetHeight == height && _targetSamples == samples)
        return _target;
    // The names are made once; a change of size or sample count only replaces the storage behind
    // them.
    if (!_target) {
        gl.GenFramebuffers(1, &_target);
        gl.GenRenderbuffers(1, &_targetColor);
        gl.GenRenderbuffers(1, &_targetDepth);
    }
    gl.BindRenderbuffer(GL_RENDERBUFFER, _targetColor);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, _targetDepth);
    // Colour and depth need the same sample count, or the framebuffer is incomplete.
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, _target);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _targetColor);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _targetDepth);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning("[render] no multisampled target at ", width, "x", height, "; edges stay jagged");
        samples = 1;
        return 0;
    }
    // Recorded only after the completeness check, so the early return above matches only a target
    // that passed it.
    _targetWidth = width;
    _targetHeight = height;
    _targetSamples = samples;
    return _target;
}

}  // namespace engine

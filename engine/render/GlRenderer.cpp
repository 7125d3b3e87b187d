#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {

namespace {

// Byte offsets into a vertex buffer are passed as pointers.
const void* At(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

void Clear(gl::Functions& gl, const CameraView& cam) {
    gl.DepthMask(GL_TRUE);
    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        gl.ClearColor(cam.background.r, cam.background.g, cam.background.b, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        gl.Clear(GL_DEPTH_BUFFER_BIT);
    }
}

bool Draws(std::int32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1);
}

// Radius of a sphere around each built-in mesh's origin that holds the whole mesh.
float MeshRadius(PrimitiveMesh m) {
    switch (m) {
        case PrimitiveMesh::Cube:
            return 0.867f;
        case PrimitiveMesh::Sphere:
            return 0.5f;
        case PrimitiveMesh::Capsule:
            return 1.0f;
        case PrimitiveMesh::Cylinder:
            return 1.119f;
        case PrimitiveMesh::Plane:
            return 7.072f;
        case PrimitiveMesh::Quad:
            return 0.708f;
    }
    return 8.0f;
}

// The six planes of a view volume, to skip what lies wholly outside it: a software rasteriser pays for every
// vertex it is given.
class Frustum {
public:
    explicit Frustum(const Matrix4x4& viewProj) {
        const glm::mat4 m = glm::transpose(viewProj);
        _planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (Vector4& p : _planes)
            p /= glm::length(Vector3(p));
    }
    bool Sees(const MeshDraw& d) const {
        const Vector3 centre(d.model[3]);
        const float scale = std::max({glm::length(Vector3(d.model[0])), glm::length(Vector3(d.model[1])),
                                      glm::length(Vector3(d.model[2]))});
        const float radius = MeshRadius(d.mesh) * scale;
        for (const Vector4& p : _planes)
            if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
        return true;
    }

private:
    std::array<Vector4, 6> _planes;
};

}  // namespace

GLint GlRenderer::Program::U(const char* name) const {
    for (const auto& [n, loc] : uniforms)
        if (n == name) return loc;
    return -1;
}

Result<std::unique_ptr<Renderer>> CreateOpenGlRenderer(int samples) {
    Result<std::unique_ptr<GlRenderer>> r = GlRenderer::Create(samples);
    if (!r) return r.GetStatus();
    return std::unique_ptr<Renderer>(std::move(r.Value()));
}

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(int samples) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->_samples = samples;
    std::string error;
    if (!r->Init(error)) return Status::Failure(error);
    return r;
}

GlRenderer::~GlRenderer() {
    if (!gl.DeleteProgram) return;  // never got a context
    for (Program* p : {&_lit, &_depth, &_glyph})
        if (p->id) gl.DeleteProgram(p->id);
    for (MeshBuffers& m : _meshes) {
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ebo);
        gl.DeleteVertexArrays(1, &m.vao);
    }
    gl.DeleteBuffers(1, &_glyphVbo);
    gl.DeleteVertexArrays(1, &_glyphVao);
    gl.DeleteTextures(1, &_whiteTexture);
    gl.DeleteTextures(1, &_shadowTexture);
    gl.DeleteFramebuffers(1, &_shadowFbo);
    gl.DeleteFramebuffers(1, &_target);
    gl.DeleteRenderbuffers(1, &_targetColor);
    gl.DeleteRenderbuffers(1, &_targetDepth);
    for (AtlasTexture& a : _atlases)
        gl.DeleteTextures(1, &a.id);
    if (!_sprites.empty()) gl.DeleteTextures(static_cast<GLsizei>(_sprites.size()), _sprites.data());
}

std::string GlRenderer::Description() const {
    auto str = [&](GLenum e) {
        const GLubyte* s = gl.GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + ", " + str(GL_RENDERER);
}

bool GlRenderer::Build(Program& p, const char* vertex, const char* fragment,
                       const std::vector<const char*>& uniforms, std::string& error) {
    auto compile = [&](GLenum type, const char* source) -> GLuint {
        GLuint s = gl.CreateShader(type);
        gl.ShaderSource(s, 1, &source, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("a shader does not compile: ") + log;
            gl.DeleteShader(s);
            return 0;
        }
        return s;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (!fs) {
        gl.DeleteShader(vs);
        return false;
    }
    p.id = gl.CreateProgram();
    gl.AttachShader(p.id, vs);
    gl.AttachShader(p.id, fs);
    gl.LinkProgram(p.id);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("a shader program does not link: ") + log;
        return false;
    }
    for (const char* u : uniforms)
        p.uniforms.emplace_back(u, gl.GetUniformLocation(p.id, u));
    return true;
}

bool GlRenderer::Init(std::string& error) {
    if (const Status loaded = gl.Load(); !loaded) {
        error = loaded.Error();
        return false;
    }
    GLint major = 0, minor = 0;
    gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 3 || (major == 3 && minor < 3)) {
        error =
            "OpenGL 3.3 is needed, the context has " + std::to_string(major) + "." + std::to_string(minor);
        return false;
    }
    GLint maxSamples = 1;
    gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    _samples = std::clamp(_samples, 1, std::max(1, static_cast<int>(maxSamples)));
    if (!Build(_lit, gl::LitVs, gl::LitFs,
               {"uModel", "uNormalMatrix", "uViewProj", "uShadowMatrix", "uNormalOffset", "uColor",
                "uToLight", "uLightColor", "uAmbient", "uShadowOn", "uShadowStrength", "uShadowTexel",
                "uShadowMap", "uCameraPosition", "uFogColor", "uFogRange"},
               error) ||
        !Build(_depth, gl::DepthVs, gl::DepthFs, {"uLightMvp"}, error) ||
        !Build(_glyph, gl::GlyphVs, gl::GlyphFs, {"uViewProj", "uRight", "uUp", "uAtlas", "uSprite"}, error))
        return false;

    for (int i = 0; i < PrimitiveMeshCount; ++i) {
        const MeshData data = BuildPrimitiveMesh(static_cast<PrimitiveMesh>(i));
        MeshBuffers& m = _meshes[static_cast<std::size_t>(i)];
        gl.GenVertexArrays(1, &m.vao);
        gl.BindVertexArray(m.vao);
        gl.GenBuffers(1, &m.vbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                      data.vertices.data(), GL_STATIC_DRAW);
        gl.GenBuffers(1, &m.ebo);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                      data.indices.data(), GL_STATIC_DRAW);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                               At(offsetof(MeshVertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                               At(offsetof(MeshVertex, normal)));
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }

    gl.GenVertexArrays(1, &_glyphVao);
    gl.BindVertexArray(_glyphVao);
    gl.GenBuffers(1, &_glyphVbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, _glyphVbo);
    const GLsizei stride = sizeof(GlyphVertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, At(offsetof(GlyphVertex, anchor)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, At(offsetof(GlyphVertex, offset)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, At(offsetof(GlyphVertex, uv)));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, At(offsetof(GlyphVertex, color)));
    gl.EnableVertexAttribArray(4);
    gl.VertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, At(offsetof(GlyphVertex, outlineColor)));
    gl.EnableVertexAttribArray(5);
    gl.VertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, At(offsetof(GlyphVertex, outline)));
    gl.BindVertexArray(0);

    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::uint8_t white = 255;
    gl.GenTextures(1, &_whiteTexture);
    gl.BindTexture(GL_TEXTURE_2D, _whiteTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    gl.GenTextures(1, &_shadowTexture);
    gl.BindTexture(GL_TEXTURE_2D, _shadowTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT,
                  GL_UNSIGNED_INT, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.GenFramebuffers(1, &_shadowFbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    gl.DrawBuffer(GL_NONE);
    gl.ReadBuffer(GL_NONE);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map's framebuffer is incomplete";
        return false;
    }
    return true;
}

void GlRenderer::UploadAtlases(FontLibrary& fonts) {
    if (static_cast<int>(_atlases.size()) < fonts.Count())
        _atlases.resize(static_cast<std::size_t>(fonts.Count()));
    for (int i = 0; i < fonts.Count(); ++i) {
        AtlasTexture& t = _atlases[static_cast<std::size_t>(i)];
        const FontAtlas& atlas = *fonts.Atlas(i);
        if (t.id && t.revision == atlas.Revision()) continue;
        if (!t.id) {
            gl.GenTextures(1, &t.id);
            gl.BindTexture(GL_TEXTURE_2D, t.id);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        gl.BindTexture(GL_TEXTURE_2D, t.id);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::Size, FontAtlas::Size, 0, GL_RED, GL_UNSIGNED_BYTE,
                      atlas.Pixels().data());
        t.revision = atlas.Revision();
    }
}

void GlRenderer::UploadSprites(const SpriteLibrary& sprites) {
    while (static_cast<int>(_sprites.size()) < sprites.Count()) {
        const SpriteImage& image = *sprites.Image(static_cast<int>(_sprites.size()));
        GLuint id = 0;
        gl.GenTextures(1, &id);
        gl.BindTexture(GL_TEXTURE_2D, id);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      image.rgba.data());
        _sprites.push_back(id);
    }
}

GLuint GlRenderer::TextureOf(const GlyphBatch& batch) const {
    if (batch.sprite >= 0 && batch.sprite < static_cast<int>(_sprites.size()))
        return _sprites[static_cast<std::size_t>(batch.sprite)];
    const int atlas = batch.atlas;
    if (atlas >= 0 && atlas < static_cast<int>(_atlases.size()) &&
        _atlases[static_cast<std::size_t>(atlas)].id)
        return _atlases[static_cast<std::size_t>(atlas)].id;
    return _whiteTexture;
}

bool GlRenderer::PrepareTarget() {
    if (_samples <= 1) return false;
    if (_target && _targetWidth == _width && _targetHeight == _height) return true;
    if (!_target) {
        gl.GenFramebuffers(1, &_target);
        gl.GenRenderbuffers(1, &_targetColor);
        gl.GenRenderbuffers(1, &_targetDepth);
    }
    gl.BindRenderbuffer(GL_RENDERBUFFER, _targetColor);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _width, _height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, _targetDepth);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, _width, _height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, _target);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _targetColor);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _targetDepth);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning("[render] no multisampled target at ", _width, "x", _height, "; edges stay jagged");
        _samples = 1;
        return false;
    }
    _targetWidth = _width;
    _targetHeight = _height;
    return true;
}

void GlRenderer::Draw(const RenderFrame& frame, FontLibrary& fonts, const SpriteLibrary& sprites) {
    _width = std::max(1, frame.width);
    _height = std::max(1, frame.height);
    UploadAtlases(fonts);
    UploadSprites(sprites);
    const GLuint target = PrepareTarget() ? _target : 0;
    gl.BindFramebuffer(GL_FRAMEBUFFER, target);
    gl.Viewport(0, 0, _width, _height);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    if (frame.cameras.empty()) {
        // Nothing looks at the scene: a black screen under the interface.
        gl.DepthMask(GL_TRUE);
        gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraView& cam : frame.cameras) {
        const bool shadows = frame.light.present && frame.light.shadows;
        Matrix4x4 shadowMatrix(1.0f);
        if (shadows) shadowMatrix = ShadowPass(frame, cam);
        gl.BindFramebuffer(GL_FRAMEBUFFER, target);
        gl.Viewport(0, 0, _width, _height);
        Clear(gl, cam);
        MeshPass(frame, cam, shadowMatrix, shadows);
        GlyphPass(frame.worldTextVertices, frame.worldTextBatches, cam.projection * cam.view, cam.right,
                  cam.up, cam.cullingMask);
    }
    // The interface: screen pixels, y up, over everything.
    gl.Disable(GL_DEPTH_TEST);
    const Matrix4x4 ortho =
        glm::ortho(0.0f, static_cast<float>(_width), 0.0f, static_cast<float>(_height), -1.0f, 1.0f);
    GlyphPass(frame.uiVertices, frame.uiBatches, ortho, Vec3::Right, Vec3::Up, -1);
    gl.BindVertexArray(0);
    if (target) {
        // Resolve the samples onto the screen, where the frame is shown and read back.
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, target);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.BlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (const GLenum e = gl.GetError(); e != GL_NO_ERROR && !_errorLogged) {
        _errorLogged = true;
        Log::Error("[render] OpenGL reported error 0x", std::hex, e, " while drawing a frame");
    }
}

Matrix4x4 GlRenderer::ShadowPass(const RenderFrame& frame, const CameraView& cam) {
    const LightSetup& light = frame.light;
    const float radius = std::max(1.0f, light.shadowDistance * 0.5f);
    const Vector3 dir = Normalize(light.direction);
    const Vector3 centre = cam.position + cam.forward * radius;
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vec3::Forward : Vec3::Up;
    const Matrix4x4 view = glm::lookAt(centre - dir * (radius * 2.0f), centre, up);
    Matrix4x4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    // Move the map in whole texels so that shadow edges do not crawl as the camera moves.
    const Vector4 origin = proj * view * Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    const float half = static_cast<float>(ShadowMapSize) * 0.5f;
    const Vector2 texel(origin.x * half, origin.y * half);
    proj[3][0] += (std::round(texel.x) - texel.x) / half;
    proj[3][1] += (std::round(texel.y) - texel.y) / half;
    const Matrix4x4 lightViewProj = proj * view;

    gl.BindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    gl.Viewport(0, 0, ShadowMapSize, ShadowMapSize);
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(2.0f, 4.0f);
    gl.UseProgram(_depth.id);
    const Frustum volume(lightViewProj);
    int bound = -1;
    for (const MeshDraw& d : frame.meshes) {
        if (!d.castShadows || d.color.a < 1.0f || !Draws(cam.cullingMask, d.layer) || !volume.Sees(d))
            continue;
        const int mesh = static_cast<int>(d.mesh);
        if (mesh != bound) {
            gl.BindVertexArray(_meshes[static_cast<std::size_t>(mesh)].vao);
            bound = mesh;
        }
        const Matrix4x4 mvp = lightViewProj * d.model;
        gl.UniformMatrix4fv(_depth.U("uLightMvp"), 1, GL_FALSE, glm::value_ptr(mvp));
        gl.DrawElements(GL_TRIANGLES, _meshes[static_cast<std::size_t>(mesh)].indexCount, GL_UNSIGNED_INT,
                        nullptr);
    }
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    // From world space to the map's texture coordinates and depth.
    const Matrix4x4 bias =
        glm::translate(Matrix4x4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4x4(1.0f), Vector3(0.5f));
    return bias * lightViewProj;
}

void GlRenderer::MeshPass(const RenderFrame& frame, const CameraView& cam, const Matrix4x4& shadowMatrix,
                          bool shadows) {
    const LightSetup& light = frame.light;
    const Matrix4x4 viewProj = cam.projection * cam.view;
    gl.UseProgram(_lit.id);
    gl.UniformMatrix4fv(_lit.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    gl.UniformMatrix4fv(_lit.U("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    const Vector3 toLight = light.present ? -Normalize(light.direction) : Vec3::Up;
    gl.Uniform3f(_lit.U("uToLight"), toLight.x, toLight.y, toLight.z);
    const float k = light.present ? light.intensity : 0.0f;
    gl.Uniform3f(_lit.U("uLightColor"), light.color.r * k, light.color.g * k, light.color.b * k);
    gl.Uniform3f(_lit.U("uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
    gl.Uniform1f(_lit.U("uShadowStrength"), light.shadowStrength);
    gl.Uniform1f(_lit.U("uShadowTexel"), 1.0f / static_cast<float>(ShadowMapSize));
    const float mapTexelWorld = light.shadowDistance / static_cast<float>(ShadowMapSize);
    gl.Uniform1f(_lit.U("uNormalOffset"), shadows ? mapTexelWorld * 1.5f : 0.0f);
    gl.Uniform3f(_lit.U("uCameraPosition"), cam.position.x, cam.position.y, cam.position.z);
    gl.Uniform3f(_lit.U("uFogColor"), cam.background.r, cam.background.g, cam.background.b);
    // Fog over the last part of the camera's range, so that what reaches the far plane fades rather than
    // pops.
    const float farClip = cam.farClip > cam.nearClip ? cam.farClip : 1000.0f;
    gl.Uniform2f(_lit.U("uFogRange"), farClip * 0.6f, farClip);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, _shadowTexture);
    gl.Uniform1i(_lit.U("uShadowMap"), 0);

    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.Enable(GL_DEPTH_TEST);
    const Frustum view(viewProj);
    // Opaque meshes first with depth writes; see-through ones after them, blended, without.
    for (int pass = 0; pass < 2; ++pass) {
        const bool blended = pass == 1;
        if (blended) {
            gl.Enable(GL_BLEND);
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            gl.DepthMask(GL_FALSE);
        } else {
            gl.Disable(GL_BLEND);
            gl.DepthMask(GL_TRUE);
        }
        int bound = -1;
        for (const MeshDraw& d : frame.meshes) {
            if ((d.color.a < 1.0f) != blended || !Draws(cam.cullingMask, d.layer) || !view.Sees(d)) continue;
            const int mesh = static_cast<int>(d.mesh);
            if (mesh != bound) {
                gl.BindVertexArray(_meshes[static_cast<std::size_t>(mesh)].vao);
                bound = mesh;
            }
            const glm::mat3 linear(d.model);
            const float det = glm::determinant(linear);
            // The engine's z is mirrored into OpenGL's view space, so outward faces wind clockwise on screen;
            // a mirrored object turns them back.
            gl.FrontFace(det < 0.0f ? GL_CCW : GL_CW);
            const glm::mat3 normal = std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
            gl.UniformMatrix4fv(_lit.U("uModel"), 1, GL_FALSE, glm::value_ptr(d.model));
            gl.UniformMatrix3fv(_lit.U("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
            gl.Uniform4f(_lit.U("uColor"), d.color.r, d.color.g, d.color.b, d.color.a);
            gl.Uniform1i(_lit.U("uShadowOn"), shadows && d.receiveShadows ? 1 : 0);
            gl.DrawElements(GL_TRIANGLES, _meshes[static_cast<std::size_t>(mesh)].indexCount, GL_UNSIGNED_INT,
                            nullptr);
        }
    }
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_CULL_FACE);
    gl.FrontFace(GL_CCW);
}

void GlRenderer::GlyphPass(const std::vector<GlyphVertex>& vertices, const std::vector<GlyphBatch>& batches,
                           const Matrix4x4& viewProj, Vector3 right, Vector3 up, int cullingMask) {
    if (vertices.empty() || batches.empty()) return;
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.UseProgram(_glyph.id);
    gl.UniformMatrix4fv(_glyph.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    gl.Uniform3f(_glyph.U("uRight"), right.x, right.y, right.z);
    gl.Uniform3f(_glyph.U("uUp"), up.x, up.y, up.z);
    gl.Uniform1i(_glyph.U("uAtlas"), 0);
    gl.Uniform1i(_glyph.U("uSprite"), 0);
    bool spriteMode = false;
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(_glyphVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, _glyphVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlyphVertex)),
                  vertices.data(), GL_STREAM_DRAW);
    for (const GlyphBatch& b : batches) {
        if (!Draws(cullingMask, b.layer)) continue;
        const bool sprite = b.sprite >= 0 && b.sprite < static_cast<int>(_sprites.size());
        if (sprite != spriteMode) {
            gl.Uniform1i(_glyph.U("uSprite"), sprite ? 1 : 0);
            spriteMode = sprite;
        }
        gl.BindTexture(GL_TEXTURE_2D, TextureOf(b));
        gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
}

Result<PixelImage> GlRenderer::ReadPixels() {
    if (_width <= 0 || _height <= 0) return Status::Failure("nothing has been drawn yet");
    PixelImage out;
    out.width = _width;
    out.height = _height;
    const std::size_t rowBytes = static_cast<std::size_t>(_width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(_height));
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.ReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (const GLenum e = gl.GetError(); e != GL_NO_ERROR)
        return Status::Failure("reading the frame's pixels failed (OpenGL error " + std::to_string(e) + ")");
    out.rgba.resize(bottomUp.size());
    for (int y = 0; y < _height; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * rowBytes],
                    &bottomUp[static_cast<std::size_t>(_height - 1 - y) * rowBytes], rowBytes);
    // A picture of the screen is opaque, whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    return out;
}

}  // namespace engine

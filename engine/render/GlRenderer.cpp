#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/platform/GlProfile.h"

namespace engine {

namespace {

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

// What the renderer's name says of the machine: a rasteriser in software pays for every sample of every
// pixel.
bool SoftwareRasteriser(const std::string& n) {
    for (const char* s : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
        if (n.find(s) != std::string::npos) return true;
    return false;
}

}  // namespace

Result<std::unique_ptr<Renderer>> CreateOpenGlRenderer(int samples, ShadowFilter shadowFilter) {
    Result<std::unique_ptr<GlRenderer>> r = GlRenderer::Create(samples, shadowFilter);
    if (!r) return r.GetStatus();
    return std::unique_ptr<Renderer>(std::move(r.Value()));
}

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(int samples, ShadowFilter shadowFilter) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->_samples = samples;
    r->_shadowFilter = shadowFilter;
    if (Status ready = r->Init(); !ready) return ready;
    return r;
}

GlRenderer::~GlRenderer() = default;

std::string GlRenderer::Description() const {
    auto str = [&](GLenum e) {
        const GLubyte* s = gl.GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + ", " + str(GL_RENDERER) + ", " + std::to_string(_samples) +
           (_samples == 1 ? " sample" : " samples") + " per pixel, shadow edges " +
           (_shadowFilter == ShadowFilter::Tent ? "by a 4 x 4 tent" : "by one lookup");
}

Status GlRenderer::Init() {
    if (Status loaded = gl.Load(); !loaded) return loaded;
    GLint major = 0, minor = 0;
    gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    const platform::GlContextRequest needed = platform::GlContext();
    if (major < needed.major || (major == needed.major && minor < needed.minor))
        return Status::Failure(std::string(needed.es ? "OpenGL ES " : "OpenGL ") +
                               std::to_string(needed.major) + "." + std::to_string(needed.minor) +
                               " is needed, the context has " + std::to_string(major) + "." +
                               std::to_string(minor));
    const GLubyte* name = gl.GetString(GL_RENDERER);
    const bool software =
        SoftwareRasteriser(platform::GlRendererName(name ? reinterpret_cast<const char*>(name) : ""));
    if (_samples <= 0) _samples = software ? SoftwareSamples : HardwareSamples;
    _parts = software ? SoftwareParts : 1;
    if (_shadowFilter != ShadowFilter::Single && _shadowFilter != ShadowFilter::Tent)
        _shadowFilter = software ? SoftwareShadowFilter : HardwareShadowFilter;
    GLint maxSamples = 1;
    gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    _samples = std::clamp(_samples, 1, std::max(1, static_cast<int>(maxSamples)));
    return _res.Create(_shadowFilter == ShadowFilter::Tent);
}

void GlRenderer::Draw(const RenderFrame& frame, FontLibrary& fonts, const SpriteLibrary& sprites) {
    _width = std::max(1, frame.width);
    _height = std::max(1, frame.height);
    _res.PrepareTextures(fonts, sprites);
    const GLuint target = _res.PrepareTarget(_width, _height, _samples);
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
        // Where the meshes go in parts (a software rasteriser), the multisampled target is cleared before the
        // shadow map is drawn: the rasteriser's threads clear its samples while the drawing thread transforms
        // the casters (the screen itself, with a sample a pixel, is cheap to clear and was measured to gain
        // nothing). A graphics chip that draws in tiles clears best as it starts the target's drawing.
        const bool clearFirst = shadows && _parts > 1 && target != 0;
        if (clearFirst) Clear(gl, cam);
        Matrix4x4 shadowMatrix(1.0f);
        if (shadows) shadowMatrix = ShadowPass(frame, cam);
        gl.BindFramebuffer(GL_FRAMEBUFFER, target);
        gl.Viewport(0, 0, _width, _height);
        if (!clearFirst) Clear(gl, cam);
        MeshPass(frame, cam, shadowMatrix, shadows);
        GlyphPass(frame.worldTextVertices, frame.worldTextBatches, cam.projection * cam.view, cam.right,
                  cam.up, cam.cullingMask);
    }
    if (target) {
        // Resolve the samples onto the screen, where the frame is shown and read back.
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, target);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl.BlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The interface: screen pixels, y up, over everything, drawn after the resolve: its texts smooth their
    // own edges and its rectangles sit on the pixel grid, so extra samples would only cost.
    gl.Disable(GL_DEPTH_TEST);
    const Matrix4x4 ortho =
        glm::ortho(0.0f, static_cast<float>(_width), 0.0f, static_cast<float>(_height), -1.0f, 1.0f);
    GlyphPass(frame.uiVertices, frame.uiBatches, ortho, Vec3::Right, Vec3::Up, -1);
    gl.BindVertexArray(0);
    if (const GLenum e = gl.GetError(); e != GL_NO_ERROR && !_errorLogged) {
        _errorLogged = true;
        Log::Error("[render] OpenGL reported error 0x", std::hex, e, " while drawing a frame");
    }
}

int GlRenderer::ShadowMapSizeFor(float shadowDistance) {
    const float texels = std::ceil(std::max(0.0f, shadowDistance) * ShadowTexelsPerUnit / 64.0f) * 64.0f;
    return static_cast<int>(
        std::clamp(texels, static_cast<float>(MinShadowMapSize), static_cast<float>(MaxShadowMapSize)));
}

Matrix4x4 GlRenderer::ShadowPass(const RenderFrame& frame, const CameraView& cam) {
    const LightSetup& light = frame.light;
    const int size = ShadowMapSizeFor(light.shadowDistance);
    _res.PrepareShadowMap(size);
    const float radius = std::max(1.0f, light.shadowDistance * 0.5f);
    const Vector3 dir = Normalize(light.direction);
    const Vector3 centre = cam.position + cam.forward * radius;
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vec3::Forward : Vec3::Up;
    const Matrix4x4 view = glm::lookAt(centre - dir * (radius * 2.0f), centre, up);
    Matrix4x4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    // Move the map in whole texels so that shadow edges do not crawl as the camera moves.
    const Vector4 origin = proj * view * Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    const float half = static_cast<float>(size) * 0.5f;
    const Vector2 texel(origin.x * half, origin.y * half);
    proj[3][0] += (std::round(texel.x) - texel.x) / half;
    proj[3][1] += (std::round(texel.y) - texel.y) / half;
    _lightViewProj = proj * view;

    ShadowView sv;
    sv.lightViewProj = _lightViewProj;
    sv.lightDirection = dir;
    sv.cameraPosition = cam.position;
    sv.cullingMask = cam.cullingMask;
    sv.shadowDistance = light.shadowDistance;
    sv.texelsPerUnit = static_cast<float>(size) / (2.0f * radius);
    _batcher.BuildShadow(frame.meshes, sv);

    gl.BindFramebuffer(GL_FRAMEBUFFER, _res.shadowFbo);
    gl.Viewport(0, 0, size, size);
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    // Only the faces towards the light: the map keeps the nearest surface, which on a closed mesh faces it.
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(2.0f, 4.0f);
    gl.UseProgram(_res.depth.id);
    const std::vector<Matrix4x4>& instances = _batcher.ShadowInstances();
    _res.Upload(_res.shadowInstances, instances.data(), instances.size() * sizeof(Matrix4x4));
    // In one part: the map is cheap to shade, and handing it over in parts gains nothing.
    for (const InstanceGroup& g : _batcher.ShadowGroups()) {
        const GlResources::MeshBuffers& m = _res.Mesh(g.mesh, g.detail);
        // The light's view does not mirror, so outward faces wind counter-clockwise unless the object does.
        gl.FrontFace(g.mirrored ? GL_CW : GL_CCW);
        gl.BindVertexArray(m.depthVao);
        _res.PointShadowInstances(g.first);
        gl.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLsizei>(g.count));
    }
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.Disable(GL_CULL_FACE);
    gl.FrontFace(GL_CCW);
    // From world space to the map's texture coordinates and depth.
    const Matrix4x4 bias =
        glm::translate(Matrix4x4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4x4(1.0f), Vector3(0.5f));
    return bias * _lightViewProj;
}

GlRenderer::PassParts GlRenderer::PartsFor(const std::vector<InstanceGroup>& groups) const {
    PassParts p;
    if (_parts <= 1) return p;
    std::uint64_t triangles = 0;
    for (const InstanceGroup& g : groups)
        triangles += static_cast<std::uint64_t>(g.count) * TrianglesOf(_res.Mesh(g.mesh, g.detail));
    const auto n = static_cast<std::uint64_t>(_parts);
    p.size = std::max<std::uint64_t>((triangles + n - 1) / n, _minPartTriangles);
    return p;
}

void GlRenderer::DrawInstances(PassParts& parts, const GlResources::MeshBuffers& m, std::uint32_t first,
                               std::uint32_t count) {
    const std::uint64_t perInstance = TrianglesOf(m);
    for (std::uint32_t done = 0; done < count;) {
        // Whole instances up to the end of the part, at least one.
        std::uint32_t n = count - done;
        if (parts.size && perInstance)
            n = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(
                (parts.size - std::min(parts.size, parts.filled)) / perInstance, 1, n));
        _res.PointLitInstances(first + done);
        gl.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLsizei>(n));
        done += n;
        parts.filled += n * perInstance;
        if (parts.size && parts.filled >= parts.size) {
            gl.Flush();
            parts.filled = 0;
        }
    }
}

float GlRenderer::NormalOffset(float shadowDistance) const {
    // A texel and a half of the map along the normal keeps a surface from shadowing itself.
    return 1.5f * shadowDistance / static_cast<float>(_res.ShadowMapSize());
}

void GlRenderer::SetPassUniforms(const RenderFrame& frame, const CameraView& cam,
                                 const Matrix4x4& shadowMatrix, bool shadows) {
    const LightSetup& light = frame.light;
    const Matrix4x4 viewProj = cam.projection * cam.view;
    const Vector3 toLight = light.present ? -Normalize(light.direction) : Vec3::Up;
    const float k = light.present ? light.intensity : 0.0f;
    const int size = _res.ShadowMapSize();
    // Fog over the last part of the camera's range, so that what reaches the far plane fades rather than
    // pops.
    const float farClip = cam.farClip > cam.nearClip ? cam.farClip : 1000.0f;
    for (const gl::Program<LitUniforms>& p : _res.lit) {
        const LitUniforms& u = p.u;
        gl.UseProgram(p.id);
        gl.UniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        gl.UniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        gl.Uniform3f(u.toLight, toLight.x, toLight.y, toLight.z);
        gl.Uniform3f(u.lightColor, light.color.r * k, light.color.g * k, light.color.b * k);
        gl.Uniform3f(u.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
        gl.Uniform1f(u.shadowStrength, light.shadowStrength);
        gl.Uniform1f(u.shadowTexel, 1.0f / static_cast<float>(size));
        gl.Uniform1f(u.normalOffset, shadows ? NormalOffset(light.shadowDistance) : 0.0f);
        gl.Uniform3f(u.cameraPosition, cam.position.x, cam.position.y, cam.position.z);
        gl.Uniform3f(u.fogColor, cam.background.r, cam.background.g, cam.background.b);
        gl.Uniform2f(u.fogRange, farClip * FogStart, farClip);
        gl.Uniform1i(u.shadowMap, 0);
    }
}

void GlRenderer::MeshPass(const RenderFrame& frame, const CameraView& cam, const Matrix4x4& shadowMatrix,
                          bool shadows) {
    LitView lv;
    lv.viewProj = cam.projection * cam.view;
    lv.position = cam.position;
    lv.forward = cam.forward;
    lv.cullingMask = cam.cullingMask;
    lv.pixelsPerUnit = cam.projection[1][1] * 0.5f * static_cast<float>(_height);
    const float farClip = cam.farClip > cam.nearClip ? cam.farClip : 1000.0f;
    lv.fogStart = farClip * FogStart;
    lv.shadows = shadows;
    lv.lightViewProj = _lightViewProj;
    lv.shadowReach = NormalOffset(frame.light.shadowDistance);
    _batcher.BuildLit(frame.meshes, lv);
    if (_batcher.LitGroups().empty()) return;

    SetPassUniforms(frame, cam, shadowMatrix, shadows);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, _res.shadowTexture);
    const std::vector<LitInstance>& instances = _batcher.LitInstances();
    _res.Upload(_res.litInstances, instances.data(), instances.size() * sizeof(LitInstance));

    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.Enable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    PassParts parts = PartsFor(_batcher.LitGroups());
    // Opaque groups come first with depth writes; see-through ones after them, blended, without.
    bool blending = false;
    int program = -1;
    for (const InstanceGroup& g : _batcher.LitGroups()) {
        if (g.blended && !blending) {
            gl.Enable(GL_BLEND);
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            gl.DepthMask(GL_FALSE);
            blending = true;
        }
        int features = g.features;
        if (_allFeatures)
            features = LitFeature::Fog | LitFeature::Stretched | (shadows ? LitFeature::Shadows : 0);
        if (features != program) {
            gl.UseProgram(_res.lit[static_cast<std::size_t>(features)].id);
            program = features;
        }
        // The engine's z is mirrored into OpenGL's view space, so outward faces wind clockwise on screen; a
        // mirrored object turns them back.
        gl.FrontFace(g.mirrored ? GL_CCW : GL_CW);
        const GlResources::MeshBuffers& m = _res.Mesh(g.mesh, g.detail);
        gl.BindVertexArray(m.litVao);
        DrawInstances(parts, m, g.first, g.count);
    }
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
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
    gl.UseProgram(_res.glyph.id);
    gl.UniformMatrix4fv(_res.glyph.u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    gl.Uniform3f(_res.glyph.u.right, right.x, right.y, right.z);
    gl.Uniform3f(_res.glyph.u.up, up.x, up.y, up.z);
    gl.Uniform1i(_res.glyph.u.atlas, 0);
    gl.Uniform1i(_res.glyph.u.sprite, 0);
    bool spriteMode = false;
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(_res.glyphVao);
    _res.Upload(_res.glyphVertices, vertices.data(), vertices.size() * sizeof(GlyphVertex));
    for (const GlyphBatch& b : batches) {
        if (!Draws(cullingMask, b.layer)) continue;
        const bool sprite = _res.IsSprite(b);
        if (sprite != spriteMode) {
            gl.Uniform1i(_res.glyph.u.sprite, sprite ? 1 : 0);
            spriteMode = sprite;
        }
        gl.BindTexture(GL_TEXTURE_2D, _res.TextureOf(b));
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

/*
 * Builds a linked OpenGL program from a vertex and a fragment source, handing the driver's message
 * back as a failed Status; both stages share one set of defines, and a failure at any step deletes
 * the objects made before it.
 */
#include "engine/render/GlProgram.h"

#include "engine/platform/GlProfile.h"
#include "engine/render/GlShaders.h"

namespace engine::gl {

namespace {

Result<GLuint> Compile(Functions& gl, GLenum type, const char* defines, const char* body) {
    const GLuint s = gl.CreateShader(type);
    // The header goes first because GLSL wants its version line before any other code, and the
    // defines must precede the body that tests them.
    const char* parts[] = {platform::ShaderHeader(), defines, body};
    gl.ShaderSource(s, 3, parts, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char log[1024] = {};
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    gl.DeleteShader(s);
    return Status::Failure(std::string("a shader does not compile: ") + log);
}

}  // namespace

Result<GLuint> LinkProgram(Functions& gl, const char* defines, const char* vertex, const char* fragment) {
    const Result<GLuint> vertexShader = Compile(gl, GL_VERTEX_SHADER, defines, vertex);
    if (!vertexShader) return vertexShader.GetStatus();
    const GLuint vs = vertexShader.Value();
    const Result<GLuint> fragmentShader = Compile(gl, GL_FRAGMENT_SHADER, defines, fragment);
    if (!fragmentShader) {
        gl.DeleteShader(vs);
        return fragmentShader.GetStatus();
    }
    const GLuint fs = fragmentShader.Value();
    const GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    gl.LinkProgram(p);
    // Deleting an attached shader only marks it: OpenGL frees it once the program that holds it
    // goes.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    char log[1024] = {};
    gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
    gl.DeleteProgram(p);
    return Status::Failure(std::string("a shader program does not link: ") + log);
}

}  // namespace engine::gl

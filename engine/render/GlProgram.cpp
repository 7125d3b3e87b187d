#include "engine/render/GlProgram.h"

#include "engine/platform/GlProfile.h"
#include "engine/render/GlShaders.h"

namespace engine::gl {

namespace {

GLuint Compile(Functions& gl, GLenum type, const char* defines, const char* body, std::string& error) {
    const GLuint s = gl.CreateShader(type);
    const char* parts[] = {platform::ShaderHeader(), defines, body};
    gl.ShaderSource(s, 3, parts, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char log[1024] = {};
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("a shader does not compile: ") + log;
    gl.DeleteShader(s);
    return 0;
}

}  // namespace

GLuint LinkProgram(Functions& gl, const char* defines, const char* vertex, const char* fragment,
                   std::string& error) {
    const GLuint vs = Compile(gl, GL_VERTEX_SHADER, defines, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, defines, fragment, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    const GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    gl.LinkProgram(p);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    char log[1024] = {};
    gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("a shader program does not link: ") + log;
    gl.DeleteProgram(p);
    return 0;
}

}  // namespace engine::gl

// The OpenGL flavour the renderer draws with: the context to ask for and the line its shaders begin with.
// Desktop OpenGL 3.3 core and GLSL 3.30; in a browser WebGL2, which is OpenGL ES 3.0 with GLSL ES 3.00 and
// its precision qualifiers. The shaders themselves are written once in the common part of the two languages.
// Depends on nothing.
#pragma once

#include <string>

namespace engine::platform {

struct GlContextRequest {
    bool es = false;  // an OpenGL ES context rather than a core-profile one
    int major = 3;
    int minor = 3;
};

GlContextRequest GlContext();

// The version line and whatever must follow it before anything else in a shader (precision qualifiers).
const char* ShaderHeader();

// What draws, for telling a software rasteriser from a graphics card: the context's own renderer name
// (`reported`), or, in a browser, whose WebGL names itself only "WebKit WebGL", the name of the graphics the
// browser draws with when it tells (empty when it does not).
std::string GlRendererName(const char* reported);

}  // namespace engine::platform

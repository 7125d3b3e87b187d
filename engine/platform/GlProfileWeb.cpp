#include <emscripten.h>

#include "engine/platform/GlProfile.h"

// The browser's own graphics, which WebGL tells through an extension where the browser allows it.
EM_JS(int, jobrunner_unmasked_renderer, (char* out, int size), {
    var gl = typeof GLctx !== "undefined" ? GLctx : null;
    var ext = gl && gl.getExtension("WEBGL_debug_renderer_info");
    var name = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL) || "") : "";
    stringToUTF8(name, out, size);
    return name.length;
});

namespace engine::platform {

GlContextRequest GlContext() { return {true, 3, 0}; }

// GLSL ES has no default precision for floats in fragment shaders nor for shadow samplers anywhere; high
// precision keeps the shadow and fog arithmetic the desktop's.
const char* ShaderHeader() {
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
}

std::string GlRendererName(const char*) {
    char name[256] = {};
    jobrunner_unmasked_renderer(name, sizeof name);
    return name;
}

}  // namespace engine::platform

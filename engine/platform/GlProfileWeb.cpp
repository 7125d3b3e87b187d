#include "engine/platform/GlProfile.h"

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

}  // namespace engine::platform

/*
 * Asks for version 3.3 and heads shaders with the matching GLSL 330 core; a null renderer name
 * becomes an empty string.
 */
#include "engine/platform/GlProfile.h"

namespace engine::platform {

GlContextRequest GlContext() { return {false, 3, 3}; }

const char* ShaderHeader() { return "#version 330 core\n"; }

std::string GlRendererName(const char* reported) { return reported ? reported : ""; }

}  // namespace engine::platform

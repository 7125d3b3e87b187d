// Shader sources of the OpenGL renderer, in the common part of GLSL 3.30 and GLSL ES 3.00: each is compiled
// after the platform's header (engine/platform/GlProfile.h), which gives the version line. Internal to
// engine/render.
#pragma once

namespace engine::gl {

// Meshes: a base colour, a hemisphere of ambient light, one directional light whose direct part the shadow
// map can block, and fog towards the background at the far end of the camera's range.
inline constexpr const char* LitVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vNormal = n;
    vWorld = world.xyz;
    vShadow = uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* LitFs = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
float Shadowed() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 0.0;
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
    // Fade out towards the edge of the shadowed area instead of stopping at a line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return (1.0 - lit / 9.0) * fade;
}
void main() {
    vec3 n = normalize(vNormal);
    float direct = max(dot(n, uToLight), 0.0);
    float shadow = uShadowOn == 1 ? Shadowed() * uShadowStrength : 0.0;
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y) * (1.0 - 0.25 * shadow);
    vec3 c = uColor.rgb * (ambient + uLightColor * direct * (1.0 - shadow));
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, fog * fog), uColor.a);
}
)";

inline constexpr const char* DepthVs = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMvp;
void main() { gl_Position = uLightMvp * vec4(aPosition, 1.0); }
)";

inline constexpr const char* DepthFs = R"(
void main() {}
)";

// Texts, filled rectangles and sprites: a corner is its anchor moved along the camera's right and up by its
// offset (interface corners have no offset); coverage comes from the atlas's distance field, with an optional
// outline around the glyph, or, for a sprite, its texels are tinted by the vertex colour.
inline constexpr const char* GlyphVs = R"(
layout(location = 0) in vec3 aAnchor;
layout(location = 1) in vec2 aOffset;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutlineColor;
layout(location = 5) in float aOutline;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutlineColor;
out float vOutline;
void main() {
    vec3 p = aAnchor + uRight * aOffset.x + uUp * aOffset.y;
    gl_Position = uViewProj * vec4(p, 1.0);
    vUv = aUv;
    vColor = aColor;
    vOutlineColor = aOutlineColor;
    vOutline = aOutline;
}
)";

inline constexpr const char* GlyphFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutlineColor;
in float vOutline;
uniform sampler2D uAtlas;
uniform int uSprite;
out vec4 fragColor;
void main() {
    if (uSprite == 1) {
        fragColor = vColor * texture(uAtlas, vUv);
        if (fragColor.a <= 0.002) discard;
        return;
    }
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    vec4 c = vColor;
    float coverage = fill;
    if (vOutline > 0.0) {
        float edge = 0.5 - vOutline;
        coverage = smoothstep(edge - w, edge + w, d);
        c = mix(vOutlineColor, vColor, fill);
    }
    fragColor = vec4(c.rgb, c.a * coverage);
    if (fragColor.a <= 0.002) discard;
}
)";

}  // namespace engine::gl

// Shader sources of the OpenGL renderer, in the common part of GLSL 3.30 and GLSL ES 3.00: each is compiled
// after the platform's header (engine/platform/GlProfile.h), which gives the version line. Internal to
// engine/render.
#pragma once

namespace engine::gl {

// Meshes, drawn instanced: a base colour, a hemisphere of ambient light, one directional light whose direct
// part the shadow map can block, and fog towards the background at the far end of the camera's range. Each
// instance brings its placement and its colour. Compiled once per feature set:
// SHADOWS samples the shadow map (with SHADOW_TENT four times, for softer edges), FOG fades towards the fog
// colour, STRETCHED turns the normals of a placement that scales unevenly or shears; without them the shaders
// do not pay for them. With nothing in shadow and nothing in the
// fog, every variant draws the same pixels.
inline constexpr const char* LitVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
flat out vec4 vColor;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
out vec3 vShadow;
#endif
#ifdef FOG
out vec3 vWorld;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
#ifdef STRETCHED
    // Normals go by the inverse transpose of the placement's linear part, which is its matrix of cofactors
    // (whose columns are cross products of its own) over its determinant; only the determinant's sign
    // matters once the normal is normalised. Made here rather than read per instance: fetching an attribute
    // costs a software rasteriser more than the arithmetic.
    vec3 c0 = aModel[0].xyz, c1 = aModel[1].xyz, c2 = aModel[2].xyz;
    mat3 cofactors = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    vec3 n = normalize(cofactors * aNormal) * (dot(c0, cofactors[0]) < 0.0 ? -1.0 : 1.0);
#else
    // A rotation times one scale, mirrored or not, is its own inverse transpose but for a positive factor.
    vec3 n = normalize(mat3(aModel) * aNormal);
#endif
    vNormal = n;
    vColor = aColor;
#ifdef SHADOWS
    // The light's projection is orthographic: w stays 1, and a coordinate fewer is carried per fragment.
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz;
#endif
#ifdef FOG
    vWorld = world.xyz;
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* LitFs = R"(
in vec3 vNormal;
flat in vec4 vColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
#ifdef SHADOWS
in vec3 vShadow;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
float Shadowed() {
    vec3 p = vShadow;
#ifdef SHADOW_TENT
    // Nine filtered lookups a texel apart weigh the 4 x 4 texels around the point by (1 - f, 1, 1, f) along
    // each axis, f being the point's place between texel centres; two filtered lookups per axis, each between
    // a pair of those texels and weighted by its pair's sum, give the same weights: four lookups, not nine.
    vec2 t = p.xy / uShadowTexel - 0.5;
    vec2 i = floor(t);
    vec2 f = t - i;
    vec2 wa = 2.0 - f, wb = 1.0 + f;
    vec2 a = (i - 0.5 + 1.0 / wa) * uShadowTexel;
    vec2 b = (i + 1.5 + f / wb) * uShadowTexel;
    float lit = (wa.x * wa.y * texture(uShadowMap, vec3(a.x, a.y, p.z)) +
                 wb.x * wa.y * texture(uShadowMap, vec3(b.x, a.y, p.z)) +
                 wa.x * wb.y * texture(uShadowMap, vec3(a.x, b.y, p.z)) +
                 wb.x * wb.y * texture(uShadowMap, vec3(b.x, b.y, p.z))) / 9.0;
#else
    // One filtered lookup: the 2 x 2 texels around the point, weighed by its place between them.
    float lit = texture(uShadowMap, p);
#endif
    // Fade out towards the edge of the shadowed area instead of stopping at a line; the fade is 0 outside
    // the map, and so is what lies beyond its far end. Chosen, not branched: a software rasteriser runs both
    // sides of a branch anyway, and the lookup outside the map is clamped to its edge.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return p.z < 1.0 ? (1.0 - lit) * fade : 0.0;
}
#endif
#ifdef FOG
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#endif
void main() {
    vec3 n = normalize(vNormal);
    float direct = max(dot(n, uToLight), 0.0);
#ifdef SHADOWS
    float shadow = Shadowed() * uShadowStrength;
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y) * (1.0 - 0.25 * shadow);
    vec3 c = vColor.rgb * (ambient + uLightColor * direct * (1.0 - shadow));
#else
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    vec3 c = vColor.rgb * (ambient + uLightColor * direct);
#endif
#ifdef FOG
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    c = mix(c, uFogColor, fog * fog);
#endif
    fragColor = vec4(c, vColor.a);
}
)";

// The shadow map's depth, instanced: each instance brings its whole transform into the light's clip space.
inline constexpr const char* DepthVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aLightMvp;
void main() { gl_Position = aLightMvp * vec4(aPosition, 1.0); }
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

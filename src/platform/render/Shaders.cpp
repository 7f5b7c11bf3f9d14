/*
 * Builds the GLSL text of a lit, an unlit and a depth-only vertex and fragment pair from shared
 * macros and raw strings, joined by the compiler's literal concatenation. The pattern chunk gives
 * a surface its base colour and the fog chunk is the last step on its rgb, in the lit and the
 * unlit fragment stage alike. The pattern chunk calls fwidth, so it can only go into fragment
 * stages. Uniform names, attribute locations and the out/in names within a pair are contracts: a
 * change on one side needs the same change on the other.
 */
#include "platform/render/Shaders.h"

namespace platform::shaders {

// GLSL wants the version directive ahead of everything but comments and white space, so each
// source begins with this macro. It ends in a line break because a directive takes up its whole
// line.
#define ORBIT_GLSL_HEADER "#version 330 core\nprecision highp float;\n"

// The procedural patterns of Material, shared by lit and unlit surfaces. Pattern numbers follow
// TexturePattern. Edges are box-filtered over the pixel's footprint, so stripes far away turn grey
// instead of shimmering.
#define ORBIT_GLSL_PATTERNS                                                 \
    "uniform vec4 uColor;\n"                                                \
    "uniform vec4 uPatternColor;\n"                                         \
    "uniform int uPattern;\n"                                               \
    "float squareWave(float x) {\n"                                         \
    "    float w = max(fwidth(x), 1e-4);\n"                                 \
    "    float a = x - 0.5 * w;\n"                                          \
    "    float b = x + 0.5 * w;\n"                                          \
    "    float ia = floor(a) * 0.5 + max(fract(a) - 0.5, 0.0);\n"           \
    "    float ib = floor(b) * 0.5 + max(fract(b) - 0.5, 0.0);\n"           \
    "    return clamp((ib - ia) / w, 0.0, 1.0);\n"                          \
    "}\n"                                                                   \
    "vec4 surfaceColor(vec2 uv) {\n"                                        \
    "    if (uPattern == 0) return uColor;\n"                               \
    "    if (uPattern == 5) {\n"                                            \
    "        float spot = clamp(1.0 - length(uv - 0.5) * 2.0, 0.0, 1.0);\n" \
    "        return vec4(uColor.rgb, uColor.a * spot * spot);\n"            \
    "    }\n"                                                               \
    "    float m = 0.0;\n"                                                  \
    "    if (uPattern == 1) {\n"                                            \
    "        m = squareWave(uv.x);\n"                                       \
    "    } else if (uPattern == 2) {\n"                                     \
    "        float a = squareWave(uv.x);\n"                                 \
    "        float b = squareWave(uv.y);\n"                                 \
    "        m = a + b - 2.0 * a * b;\n"                                    \
    "    } else if (uPattern == 3) {\n"                                     \
    "        float d = length(fract(uv) - 0.5);\n"                          \
    "        float w = max(fwidth(d), 1e-4);\n"                             \
    "        m = 1.0 - smoothstep(0.3 - w, 0.3 + w, d);\n"                  \
    "    } else {\n"                                                        \
    "        m = squareWave(uv.x + abs(fract(uv.y) - 0.5));\n"              \
    "    }\n"                                                               \
    "    return mix(uColor, uPatternColor, m);\n"                           \
    "}\n"

// Keeps the full colour up to uFogRange.x and reaches pure fog at uFogRange.y. With a range of 10
// to 50, a point 20 away gets f = (50 - 20) / 40 = 0.75, so three quarters of its own colour stay.
// The distance is radial, so turning the camera on the spot does not change the fog. The lower
// bound of 1e-3 avoids a division by zero when both ends are equal. uCameraPos is declared here
// and also read by the shadow fade, so this chunk must stand before the lit code.
#define ORBIT_GLSL_FOG                                                                           \
    "uniform vec3 uCameraPos;\n"                                                                 \
    "uniform int uFog;\n"                                                                        \
    "uniform vec3 uFogColor;\n"                                                                  \
    "uniform vec2 uFogRange;\n"                                                                  \
    "vec3 applyFog(vec3 rgb, vec3 worldPos) {\n"                                                 \
    "    if (uFog == 0) return rgb;\n"                                                           \
    "    float d = distance(worldPos, uCameraPos);\n"                                            \
    "    float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);\n" \
    "    return mix(uFogColor, rgb, f);\n"                                                       \
    "}\n"

// A matrix attribute takes one location per column: aModel fills 4 to 7 and aNormalMatrix 8 to 10,
// so nothing else may be bound there. The normal leaves unnormalised, since interpolation would
// change its length anyway and the fragment stage normalises it. uUvTransform scales by xy, then
// shifts by zw: uv (0.5, 0.5) with (4, 2, 1, 0) becomes (3, 1).
const char* const kLitVertex = ORBIT_GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance: every copy of a mesh part with one material goes in one draw.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Wrapped diffuse gives 1 for a surface facing the light, 1/3 at a right angle and 0 from ndl =
// -0.5 down. The shadow lookup moves off the surface by one uNormalBias when facing the light and
// by two when edge-on, where self-shadowing is worst. Points outside the map, or past the fade
// distance, mix back to fully lit. The shoulder leaves values up to 0.8 alone and keeps brighter
// ones below 1: 1.2 becomes 0.8 + 0.2 * (1 - exp(-2)), about 0.97. Unlit surfaces skip all of this
// but still get fog.
const char* const kLitFragment =
    ORBIT_GLSL_HEADER "precision highp sampler2DShadow;\n" ORBIT_GLSL_PATTERNS ORBIT_GLSL_FOG R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform int uUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;    // one shadow-map texel in texture space
uniform float uNormalBias;     // world units to push the lookup off the surface
uniform float uShadowStrength;
uniform vec2 uShadowFade;      // distance from the camera where shadows start and finish fading out
layout(location = 0) out vec4 fragColor;

float shadowLight(vec3 n, float ndl) {
    vec3 p = vWorldPos + n * uNormalBias * (2.0 - ndl);
    vec4 s = uShadowMatrix * vec4(p, 1.0);
    vec3 c = s.xyz / s.w * 0.5 + 0.5;
    // No early return: the lookups stay in uniform control flow.
    float inside = step(0.0, c.x) * step(c.x, 1.0) * step(0.0, c.y) * step(c.y, 1.0) * step(c.z, 1.0);
    // 3x3 hardware-filtered taps: soft, wide edges.
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            sum += texture(uShadowMap, vec3(c.xy + vec2(float(x), float(y)) * uShadowTexel * 1.5, c.z - 0.0005));
        }
    }
    float fade = smoothstep(uShadowFade.x, uShadowFade.y, distance(vWorldPos, uCameraPos));
    return mix(1.0, sum / 9.0, inside * (1.0 - fade));
}

void main() {
    vec4 base = surfaceColor(vUv) * vColor;
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        float ndl = dot(n, uToLight);
        // Wrapped diffuse: light reaches a little past the terminator, so shapes stay soft.
        float wrap = clamp((ndl + 0.5) / 1.5, 0.0, 1.0);
        float visible = 1.0;
        if (uShadows != 0) {
            // Surfaces turned from the light count as shadowed; blending into that near the
            // terminator hides the map's self-shadowing there.
            float mapped = shadowLight(n, ndl);
            visible = mix(mapped, 0.0, smoothstep(0.15, -0.1, ndl));
            visible = mix(1.0, visible, uShadowStrength);
        }
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        rgb *= ambient + uLightColor * wrap * visible;
        // A soft shoulder instead of clipping: light surfaces in full sun keep their shading
        // (a white table top stays brighter than its sides) while darker colours are untouched.
        vec3 over = max(rgb - 0.8, 0.0);
        rgb = min(rgb, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    }
    fragColor = vec4(applyFog(rgb, vWorldPos), base.a);
}
)";

// Positions arrive in world space, so there is no model matrix. The locations differ from the lit
// layout (uv at 1, colour at 2), so a vertex array set up for one does not fit the other. The uv
// goes out twice: raw for the texture and transformed for the pattern, so tiling a pattern does
// not move the texture.
const char* const kUnlitVertex = ORBIT_GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec3 vWorldPos;
out vec2 vUv;
out vec2 vPatternUv;
out vec4 vColor;
void main() {
    vWorldPos = aPosition;
    vUv = aUv;
    vPatternUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Pattern, vertex colour and the optional texture multiply, so white in one of them leaves the
// others unchanged. Fog comes last and covers the texture too, while alpha passes through
// unfogged.
const char* const kUnlitFragment = ORBIT_GLSL_HEADER ORBIT_GLSL_PATTERNS ORBIT_GLSL_FOG R"(
in vec3 vWorldPos;
in vec2 vUv;
in vec2 vPatternUv;
in vec4 vColor;
uniform int uTextured;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = surfaceColor(vPatternUv) * vColor;
    if (uTextured != 0) c *= texture(uTexture, vUv);
    fragColor = vec4(applyFog(c.rgb, vWorldPos), c.a);
}
)";

// Position and model matrix keep the locations they have in kLitVertex, so the same mesh and
// instance buffers can feed both programs; move them together.
const char* const kDepthVertex = ORBIT_GLSL_HEADER R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0));
}
)";

// Writes no colour on purpose: depth comes from the rasterised position without any shader output.
// The empty stage is still needed where GLSL ES demands a fragment shader in each program.
const char* const kDepthFragment = ORBIT_GLSL_HEADER R"(
void main() {
}
)";

}  // namespace platform::shaders

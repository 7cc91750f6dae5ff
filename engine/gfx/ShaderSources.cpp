/*
 * Holds the GLSL of the lit, shadow depth, sky and rain passes as pieces and joins them into whole
 * stages. The accessors put shared pieces (uniform blocks, colour and fog functions) ahead of a
 * stage's own text, because GLSL needs declarations before use. Joined text is built on the first
 * call and kept in function statics, and the returned ShaderSource only views it. No piece has a
 * version line; WithHeader adds that for the dialect. MAX_LIGHTS in the GLSL is a separate literal
 * from kMaxLights in C++, so the two must change together.
 */
#include "gfx/ShaderSources.h"

#include <initializer_list>

namespace busline {
namespace {
// Colour: surfaces, lights and sky are authored in display (sRGB-like)
// values; lighting adds them up in linear light, and one tone curve brings
// the sum back: identity below a knee, a soft shoulder instead of clipping.
constexpr std::string_view kColorLib = R"(
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) {
    const float knee = 0.72;
    vec3 over = max(c - knee, vec3(0.0));
    vec3 shoulder = knee + (1.0 - knee) * (vec3(1.0) - exp(-over / (1.0 - knee)));
    vec3 mapped = mix(c, shoulder, step(vec3(knee), c));
    return pow(clamp(mapped, 0.0, 1.0), vec3(1.0 / 2.2));
}
)";

// Fog of one mode (0 none, 1 linear, 2 exp, 3 exp2) with its density, start
// and end: how much of a surface survives at distance d (1 all, 0 none).
constexpr std::string_view kFogLib = R"(
float FogFactor(int mode, vec3 params, float d) {
    if (mode == 1) return clamp((params.z - d) / max(params.z - params.y, 1e-4), 0.0, 1.0);
    if (mode == 2) return exp(-params.x * d);
    if (mode == 3) { float k = params.x * d; return exp(-k * k); }
    return 1.0;
}
)";

// Fog as plain uniforms, for a program without the Frame block. That block already declares
// uFogParams and uFogColor, so joining both pieces into one stage would not compile. FogFactor
// takes its mode and parameters as arguments and so works with either.
constexpr std::string_view kFogUniforms = R"(
uniform int uFogMode;      // 0 none, 1 linear, 2 exp, 3 exp2
uniform vec3 uFogParams;   // density, start, end
uniform vec3 uFogColor;    // linear
)";

// What every mesh of a frame shares, uploaded once a frame (std140, the
// layout of FrameBlock). Colours are linear.
constexpr std::string_view kFrameBlock = R"(
#define MAX_LIGHTS 8
layout(std140) uniform Frame {
    mat4 uViewProj;
    mat4 uShadowViewProj;
    vec4 uAmbientSky;      // rgb: for faces looking up; a: exposure
    vec4 uAmbientGround;   // rgb: and down; a: wetness, 0 dry .. 1 soaked
    vec4 uTowardSun;
    vec4 uSunColor;
    vec4 uTowardMoon;
    vec4 uMoonColor;
    vec4 uCameraPos;
    vec4 uShadowParams;    // texel (map units), normal offset (m), fade start, fade end (m from the camera)
    vec4 uFogColor;
    vec4 uFogParams;       // density, start, end
    ivec4 uModes;          // fog mode (0 none, 1 linear, 2 exp, 3 exp2), shadow mode (0 none, 1 one sample, 2 filtered), light count
    vec4 uLightPosRange[MAX_LIGHTS];
    vec4 uLightColor[MAX_LIGHTS];
    // xyz: the spot's direction, w: cosine of its half angle (-2 for point lights).
    vec4 uLightSpot[MAX_LIGHTS];
};
)";

// One draw's meshes, indexed by gl_InstanceID (std140, InstanceRecord).
constexpr std::string_view kInstanceBlock = R"(
#define MAX_INSTANCES 112
struct Instance {
    mat4 model;
    mat3 normal;
    vec4 color;
    vec4 emission;  // rgb linear; a: flags, 1 unlit + 2 receives shadows
};
layout(std140) uniform Instances {
    Instance uInstances[MAX_INSTANCES];
};
)";

// Reads the draw's record by gl_InstanceID and hands the fragment stage what it needs, so that
// stage does without the instance block. Colour, emission and flags are flat because they are the
// same across a mesh, and GLSL demands it for integers. The flags travel as a float, and adding
// 0.5 before truncation rounds them: 2.999 still becomes 3. The normal is left unnormalised, as
// interpolation would shorten it anyway.
constexpr std::string_view kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aTint;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vTint;
flat out vec4 vColor;
flat out vec3 vEmission;
flat out int vFlags;
void main() {
    vec4 world = uInstances[gl_InstanceID].model * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uInstances[gl_InstanceID].normal * aNormal;
    vTint = aTint;
    vColor = uInstances[gl_InstanceID].color;
    vec4 emission = uInstances[gl_InstanceID].emission;
    vEmission = emission.rgb;
    vFlags = int(emission.a + 0.5);
    gl_Position = uViewProj * world;
}
)";

constexpr std::string_view kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTint;
flat in vec4 vColor;
flat in vec3 vEmission;
flat in int vFlags;
layout(location = 0) out vec4 oColor;
uniform highp sampler2DShadow uShadowMap;

// 1 where the sun reaches the point, 0 in shadow.
float SunVisibility(vec3 n, float ndl, float dist) {
    int mode = uModes.y;
    if (mode == 0 || (vFlags & 2) == 0 || dist >= uShadowParams.w) return 1.0;
    // Pushed off the surface along its normal, more under grazing light: no acne.
    vec3 p = vWorldPos + n * uShadowParams.y * (1.5 - ndl);
    vec3 s = (uShadowViewProj * vec4(p, 1.0)).xyz * 0.5 + 0.5;
    if (s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    s.z -= 0.0004;
    float lit;
    if (mode == 1) {
        lit = texture(uShadowMap, s);
    } else {
        // Four bilinear comparisons: a soft edge about two texels wide.
        float t = uShadowParams.x;
        lit = 0.25 * (texture(uShadowMap, s + vec3(-t, -t, 0.0)) + texture(uShadowMap, s + vec3(t, -t, 0.0)) +
                      texture(uShadowMap, s + vec3(-t, t, 0.0)) + texture(uShadowMap, s + vec3(t, t, 0.0)));
    }
    return mix(lit, 1.0, smoothstep(uShadowParams.z, uShadowParams.w, dist));
}

float Specular(vec3 n, vec3 l, vec3 v, float shininess) {
    vec3 h = normalize(l + v);
    return pow(max(dot(n, h), 0.0), shininess);
}

void main() {
    vec3 albedo = ToLinear(vColor.rgb * vTint);
    vec3 toEye = uCameraPos.xyz - vWorldPos;
    float dist = length(toEye);
    vec3 color = albedo;
    if ((vFlags & 1) == 0) {
        vec3 n = normalize(vNormal);
        vec3 v = toEye / max(dist, 1e-4);
        vec3 towardSun = uTowardSun.xyz;
        // Rain pools on what faces the sky: darker and glossier there.
        float wet = uAmbientGround.a * smoothstep(0.4, 0.9, n.y);
        albedo *= 1.0 - 0.4 * wet;
        float shininess = mix(24.0, 110.0, wet);
        float specStrength = mix(0.1, 0.9, wet);
        vec3 light = mix(uAmbientGround.rgb, uAmbientSky.rgb, n.y * 0.5 + 0.5) + uMoonColor.rgb * max(dot(n, uTowardMoon.xyz), 0.0);
        vec3 spec = vec3(0.0);
        float ndl = dot(n, towardSun);
        if (ndl > 0.0) {
            vec3 sun = uSunColor.rgb * SunVisibility(n, ndl, dist);
            light += sun * ndl;
            spec += sun * Specular(n, towardSun, v, shininess) * ndl;
        }
        int lightCount = uModes.z;
        for (int i = 0; i < MAX_LIGHTS; ++i) {
            if (i >= lightCount) break;
            vec3 toLight = uLightPosRange[i].xyz - vWorldPos;
            float d = length(toLight);
            vec3 l = toLight / max(d, 1e-4);
            float fall = clamp(1.0 - d / uLightPosRange[i].w, 0.0, 1.0);
            float cone = 1.0;
            if (uLightSpot[i].w > -1.5) {
                float c = dot(-l, uLightSpot[i].xyz);
                // A wide soft rim, so pools of light blend into each other.
                cone = smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.45), c);
            }
            float nl = max(dot(n, l), 0.0);
            vec3 c = uLightColor[i].rgb * fall * fall * cone;
            light += c * nl;
            spec += c * Specular(n, l, v, shininess) * nl;
        }
        color = albedo * light + spec * specStrength;
    }
    float f = FogFactor(uModes.x, uFogParams.xyz, dist);
    // Lamps shine through fog further than lit surfaces do.
    color = mix(uFogColor.rgb, color * uAmbientSky.a, f) + vEmission * sqrt(f);
    oColor = vec4(ToDisplay(color), vColor.a);
}
)";

// Places meshes with the same instance records as the lit pass, so a shadow lines up with its
// caster, but projects them with the sun's matrix. Only the position is read, at the location the
// lit shader uses.
constexpr std::string_view kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = uShadowViewProj * (uInstances[gl_InstanceID].model * vec4(aPosition, 1.0)); }
)";

// Empty because depth is written without it; it exists since GLSL ES programs need a fragment
// stage to link.
constexpr std::string_view kShadowFragment = R"(
void main() {}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), which
// enclose the whole screen. Depth comes out as exactly 1, so against a buffer cleared to 1 the
// depth test must accept equal values, or no sky would appear.
constexpr std::string_view kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle covering the screen, at the far plane: drawn after the
    // opaque meshes, it shades only what they left uncovered.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Finds each pixel's view direction by unprojecting a far-plane point, then layers gradient,
// clouds, stars, sun, moon and lightning before exposure and fog. The rotation turns only clouds
// and stars; sun and moon use the unturned direction, so they stay in line with the scene's light.
// Cloud cover lowers the noise threshold: at 1 it starts from 0, while at 0 it starts from 0.9,
// close to the noise's ceiling of 0.9375, leaving almost nothing. The fog path is 140 m straight
// up and 1400 m at a height of 0.1; at or below the horizon only fog colour remains.
constexpr std::string_view kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 oColor;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTopColor;       // linear
uniform vec3 uHorizonColor;   // linear
uniform vec3 uTowardSun;
uniform vec3 uSunColor;       // linear, zero with the sun down
uniform float uRotation;      // radians about the vertical
uniform float uCloudCover;    // 0 clear .. 1 overcast
uniform float uOvercast;      // how grey the weather is
uniform vec3 uFlash;          // lightning, linear
uniform float uExposure;

// Fog thickens the sky as if the view passed through a layer this deep.
const float FOG_LAYER = 140.0;

float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

float Hash3(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.x + p.y) * p.z);
}

float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

float Clouds(vec2 p) {
    float v = 0.5 * Noise(p) + 0.25 * Noise(p * 2.03 + 7.1) + 0.125 * Noise(p * 4.01 + 3.7) + 0.0625 * Noise(p * 8.05 + 1.3);
    float edge = 1.0 - uCloudCover;
    return smoothstep(edge * 0.9, edge * 0.9 + 0.28, v);
}

// Small points on a grid over the sphere, fixed to the turning sky.
float Stars(vec3 dir) {
    vec3 p = dir * 150.0;
    vec3 cell = floor(p);
    float h = Hash3(cell);
    if (h < 0.992) return 0.0;
    vec3 centre = cell + 0.5 + (vec3(Hash3(cell + 1.7), Hash3(cell + 4.3), Hash3(cell + 9.1)) - 0.5) * 0.6;
    float d = length(p - centre);
    return smoothstep(0.32, 0.0, d) * (h - 0.992) * 125.0;
}

void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float c = cos(uRotation), s = sin(uRotation);
    vec3 turned = vec3(c * dir.x - s * dir.z, dir.y, s * dir.x + c * dir.z);

    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uHorizonColor, uTopColor, sqrt(up));
    if (dir.y < 0.0) sky = uHorizonColor * mix(1.0, 0.6, clamp(-dir.y * 3.0, 0.0, 1.0));

    float sunDot = dot(dir, uTowardSun);
    float night = 1.0 - smoothstep(-0.18, 0.02, uTowardSun.y);
    float above = smoothstep(0.0, 0.06, dir.y);
    float cloud = 0.0;
    if (dir.y > 0.0) {
        // Clouds on a flat layer overhead, smaller toward the horizon.
        vec2 uv = turned.xz / (turned.y + 0.12) * 1.6;
        cloud = Clouds(uv) * above;
        vec3 lit = uHorizonColor * 0.55 + uTopColor * 0.25 + uSunColor * 0.55;
        vec3 grey = vec3(dot(lit, vec3(0.3, 0.5, 0.2)));
        vec3 cloudColor = mix(lit, grey * 0.85, uOvercast) * mix(1.0, 0.7, cloud * uCloudCover);
        cloudColor += uSunColor * 0.35 * pow(max(sunDot, 0.0), 12.0);
        sky = mix(sky, cloudColor, cloud * 0.9);
        sky += vec3(0.55, 0.6, 0.75) * Stars(turned) * night * (1.0 - cloud) * (1.0 - uOvercast) * above;
    }
    float clear = 1.0 - cloud * 0.85;
    sky += uSunColor * (smoothstep(0.9990, 0.9996, sunDot) * 4.0 + 0.18 * pow(max(sunDot, 0.0), 48.0)) * clear;
    // The moon stands opposite the sun.
    float moon = smoothstep(0.99955, 0.99975, dot(dir, -uTowardSun));
    sky += vec3(0.9, 0.9, 0.82) * (moon + 0.04 * pow(max(dot(dir, -uTowardSun), 0.0), 24.0)) * night * clear;
    sky += uFlash * (0.35 + 0.9 * cloud);

    // Exposed as lit surfaces are, before the fog that they share.
    sky *= uExposure;
    if (uFogMode != 0) sky = mix(uFogColor, sky, dir.y > 0.0 ? FogFactor(uFogMode, uFogParams, FOG_LAYER / max(dir.y, 1e-3)) : 0.0);
    oColor = vec4(ToDisplay(sky), 1.0);
}
)";

// Wraps each drop into a box around the camera without moving it in the world. With a 20 m box, a
// drop at 5 and the camera at 100, the origin is 90 and the head lands at 105; with the camera at
// 101 it is still 105. For the same reason uTravel can wrap at whole multiples of the box without
// a jump. A streak with either end too near or behind the camera is sent outside the clip volume,
// since dividing by its w would distort it. Multiplying the side offset by w cancels the
// perspective divide, keeping the width in pixels. Drops fade out before the box's sides, which
// hides the wrap.
constexpr std::string_view kRainVertex = R"(
layout(location = 0) in vec3 aSeed;    // 0..1: where the drop sits in its box
layout(location = 1) in vec2 aCorner;  // x: side -1 / +1, y: 0 head, 1 tail
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uBox;          // size of the box of drops: 2 radius, height, 2 radius
uniform vec3 uTravel;       // metres fallen and blown since the start, wrapped
uniform vec3 uDirection;    // unit, the way drops move
uniform float uStreak;      // metres
uniform vec2 uViewport;     // pixels
uniform float uWidth;       // pixels
out float vAlpha;
void main() {
    // The drops keep their places in the world; the box wraps round the camera.
    vec3 origin = uCameraPos - uBox * vec3(0.5, 0.4, 0.5);
    vec3 head = origin + mod(aSeed * uBox + uTravel - origin, uBox);
    float len = uStreak * (0.6 + 0.8 * fract(aSeed.x * 97.0 + aSeed.z * 13.0));
    vec3 tail = head - uDirection * len;
    vec4 c0 = uViewProj * vec4(head, 1.0);
    vec4 c1 = uViewProj * vec4(tail, 1.0);
    if (c0.w < 0.3 || c1.w < 0.3) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        vAlpha = 0.0;
        return;
    }
    vec2 along = (c1.xy / c1.w - c0.xy / c0.w) * uViewport;
    along = dot(along, along) > 1e-6 ? normalize(along) : vec2(0.0, 1.0);
    vec2 side = vec2(-along.y, along.x) * uWidth / uViewport;
    vec4 c = mix(c0, c1, aCorner.y);
    c.xy += side * aCorner.x * c.w;
    gl_Position = c;
    vec2 across = head.xz - uCameraPos.xz;
    float reach = uBox.x * 0.5;
    float fade = smoothstep(0.8, 3.0, length(head - uCameraPos)) * (1.0 - smoothstep(reach * 0.55, reach, length(across)));
    vAlpha = fade * mix(1.0, 0.15, aCorner.y);
}
)";

// Opacity goes out in alpha, so the streaks need blending to look thin. The colour arrives already
// lit and only passes through the tone curve.
constexpr std::string_view kRainFragment = R"(
in float vAlpha;
layout(location = 0) out vec4 oColor;
uniform vec4 uColor;   // rgb linear and lit, a opacity
void main() {
    if (vAlpha <= 0.0) discard;
    oColor = vec4(ToDisplay(uColor.rgb), uColor.a * vAlpha);
}
)";

// Shared GLSL put in front of a shader's own text.
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    // No separator is needed: each piece begins and ends with a newline.
    for (std::string_view p : parts) out += p;
    return out;
}
}  // namespace

std::string ShaderSources::WithHeader(GlslDialect dialect, std::string_view body) {
    // The version must be the first line in GLSL ES, so nothing may go ahead of this header. ES
    // fragment shaders have no default float precision, hence the precision lines.
    const std::string_view header = dialect == GlslDialect::Core330 ? "#version 330 core\n"
                                                                   : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return std::string(header) + std::string(body);
}

const ShaderSource& ShaderSources::Lit() {
    // An instance takes 144 bytes in std140 (64 + 48 + 16 + 16), so 112 of them fill 16128, within
    // the 16384 bytes GL 3.3 and ES 3.0 guarantee for a uniform block.
    static const std::string vertex = Joined({kFrameBlock, kInstanceBlock, kLitVertex});
    static const std::string fragment = Joined({kFrameBlock, kColorLib, kFogLib, kLitFragment});
    // The source holds views, so the strings must be static too and be built before it; locals
    // would leave it dangling.
    static const ShaderSource source{"lit", vertex, fragment};
    return source;
}

const ShaderSource& ShaderSources::ShadowDepth() {
    static const std::string vertex = Joined({kFrameBlock, kInstanceBlock, kShadowVertex});
    static const ShaderSource source{"shadow depth", vertex, kShadowFragment};
    return source;
}

const ShaderSource& ShaderSources::Sky() {
    // kFogUniforms stands in for the Frame block here, and SetFogUniforms fills it.
    static const std::string fragment = Joined({kColorLib, kFogUniforms, kFogLib, kSkyFragment});
    static const ShaderSource source{"sky", kSkyVertex, fragment};
    return source;
}

const ShaderSource& ShaderSources::Rain() {
    static const std::string fragment = Joined({kColorLib, kRainFragment});
    static const ShaderSource source{"rain", kRainVertex, fragment};
    return source;
}

}  // namespace busline

#include "gfx/ShaderSources.h"

namespace busline {
namespace {
constexpr std::string_view kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aTint;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vTint;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vTint = aTint;
    gl_Position = uViewProj * world;
}
)";

constexpr std::string_view kLitFragment = R"(
#define MAX_LIGHTS 8
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vTint;
layout(location = 0) out vec4 oColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPosRange[MAX_LIGHTS];
uniform vec4 uLightColor[MAX_LIGHTS];
// xyz: the spot's direction, w: cosine of its half angle (-2 for point lights).
uniform vec4 uLightSpot[MAX_LIGHTS];
uniform vec3 uCameraPos;
uniform int uFogMode;      // 0 none, 1 linear, 2 exp, 3 exp2
uniform vec3 uFogParams;   // density, start, end
uniform vec3 uFogColor;

float FogFactor(float d) {
    if (uFogMode == 1) return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    if (uFogMode == 2) return exp(-uFogParams.x * d);
    if (uFogMode == 3) { float k = uFogParams.x * d; return exp(-k * k); }
    return 1.0;
}

void main() {
    vec3 albedo = uColor.rgb * vTint;
    vec3 lit = albedo;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient + uSunColor * max(dot(n, uTowardSun), 0.0);
        for (int i = 0; i < MAX_LIGHTS; ++i) {
            if (i >= uLightCount) break;
            vec3 toLight = uLightPosRange[i].xyz - vWorldPos;
            float d = length(toLight);
            vec3 l = toLight / max(d, 1e-4);
            float fall = clamp(1.0 - d / uLightPosRange[i].w, 0.0, 1.0);
            float cone = 1.0;
            if (uLightSpot[i].w > -1.5) {
                float c = dot(-l, uLightSpot[i].xyz);
                cone = smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.2), c);
            }
            light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fall * fall * cone;
        }
        lit = albedo * light;
    }
    lit += uEmission;
    float f = FogFactor(length(vWorldPos - uCameraPos));
    oColor = vec4(mix(uFogColor, lit, f), uColor.a);
}
)";

constexpr std::string_view kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr std::string_view kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 oColor;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uHorizonColor, uTopColor, sqrt(up));
    if (dir.y < 0.0) sky = uHorizonColor * mix(1.0, 0.6, clamp(-dir.y * 3.0, 0.0, 1.0));
    float sun = smoothstep(0.9990, 0.9996, dot(dir, uTowardSun));
    oColor = vec4(sky + uSunColor * sun, 1.0);
}
)";

constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;      // x, y, width, height in pixels from the bottom-left
uniform vec4 uUvRect;    // u, v, du, dv
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
void main() {
    vec2 p = uRect.xy + aCorner * uRect.zw;
    vLocal = aCorner;
    vUv = uUvRect.xy + aCorner * uUvRect.zw;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kUiFragment = R"(
in vec2 vLocal;
in vec2 vUv;
layout(location = 0) out vec4 oColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uFillMethod;   // -1 none, 0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360
uniform float uFillAmount;
uniform int uClockwise;
const float PI = 3.14159265;

// How far round the fill a point is, 0..1.
float FillPosition(vec2 p) {
    if (uFillMethod == 0) return p.x;
    if (uFillMethod == 1) return p.y;
    if (uFillMethod == 2) return (uClockwise == 1 ? atan(p.x, p.y) : atan(p.y, p.x)) / (0.5 * PI);
    if (uFillMethod == 3) {
        vec2 q = p - vec2(0.5, 0.0);
        return (uClockwise == 1 ? atan(q.y, -q.x) : atan(q.y, q.x)) / PI;
    }
    vec2 q = p - vec2(0.5);
    float a = uClockwise == 1 ? atan(q.x, q.y) : atan(-q.x, q.y);
    if (a < 0.0) a += 2.0 * PI;
    return a / (2.0 * PI);
}

void main() {
    if (uFillMethod >= 0 && (uFillAmount <= 0.0 || FillPosition(vLocal) > uFillAmount)) discard;
    vec4 c = texture(uTexture, vUv) * uColor;
    if (c.a <= 0.0) discard;
    oColor = c;
}
)";
}  // namespace

std::string ShaderSources::WithHeader(GlslDialect dialect, std::string_view body) {
    const std::string_view header = dialect == GlslDialect::Core330 ? "#version 330 core\n"
                                                                   : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return std::string(header) + std::string(body);
}

const ShaderSource& ShaderSources::Lit() {
    static constexpr ShaderSource source{"lit", kLitVertex, kLitFragment};
    return source;
}

const ShaderSource& ShaderSources::Sky() {
    static constexpr ShaderSource source{"sky", kSkyVertex, kSkyFragment};
    return source;
}

const ShaderSource& ShaderSources::Ui() {
    static constexpr ShaderSource source{"ui", kUiVertex, kUiFragment};
    return source;
}

}  // namespace busline

#include "gfx/UiShader.h"

#include <string_view>

namespace busline {
namespace {
constexpr std::string_view kVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels from the bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;     // 0..1 across the image, for fills
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kFragment = R"(
in vec2 vUv;
in vec2 vLocal;
layout(location = 0) out vec4 oColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uFillMethod;   // -1 none, 0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360
uniform float uFillAmount;
uniform int uClockwise;
uniform vec4 uMask;        // centre x, y and half size in pixels; no mask when the half width is 0
uniform float uMaskCorner; // corner radius in pixels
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

// 1 inside the mask, 0 outside, one pixel of edge.
float MaskCoverage() {
    if (uMask.z <= 0.0) return 1.0;
    vec2 q = abs(gl_FragCoord.xy - uMask.xy) - (uMask.zw - vec2(uMaskCorner));
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - uMaskCorner;
    return clamp(0.5 - d, 0.0, 1.0);
}

void main() {
    if (uFillMethod >= 0 && (uFillAmount <= 0.0 || FillPosition(vLocal) > uFillAmount)) discard;
    vec4 c = texture(uTexture, vUv) * uColor;
    c.a *= MaskCoverage();
    if (c.a <= 0.0) discard;
    oColor = c;
}
)";
}  // namespace

const ShaderSource& UiShader::Source() {
    static constexpr ShaderSource source{"ui", kVertex, kFragment};
    return source;
}

}  // namespace busline

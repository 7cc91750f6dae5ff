/*
 * Holds the GLSL for the UI's triangles and hands it out as one static ShaderSource. The vertex
 * stage turns pixel positions into clip space and passes colour, fill and mask on; the fragment
 * stage discards what the fill leaves out, tints the texture and scales alpha by the mask's
 * coverage. Fill and mask travel as vertex attributes, not uniforms, so quads with different ones
 * can share a draw.
 */
#include "gfx/UiShader.h"

#include <string_view>

namespace busline {
namespace {
// The flat outputs come from a single vertex of each triangle, so its three vertices should carry
// the same colour, fill and mask.
constexpr std::string_view kVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels from the bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;     // 0..1 across the image, for fills
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aFill;      // method, amount, clockwise, the mask's corner radius
layout(location = 5) in vec4 aMask;      // the mask's centre and half size in pixels
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
flat out vec4 vColor;
flat out vec4 vFill;
flat out vec4 vMask;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vFill = aFill;
    vMask = aMask;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Radial 360 starts at the top: clockwise, the right edge's middle (1, 0.5) gives atan(0.5, 0) =
// PI/2, so position 0.25. An amount of 0 needs its own test, since a point at position 0 would
// pass the comparison.
constexpr std::string_view kFragment = R"(
in vec2 vUv;
in vec2 vLocal;
flat in vec4 vColor;
flat in vec4 vFill;  // method (-1 none, 0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360), amount, clockwise, mask corner
flat in vec4 vMask;  // centre x, y and half size in pixels; no mask when the half width is 0
layout(location = 0) out vec4 oColor;
uniform sampler2D uTexture;
const float PI = 3.14159265;

// How far round the fill a point is, 0..1.
float FillPosition(vec2 p, int method, bool clockwise) {
    if (method == 0) return p.x;
    if (method == 1) return p.y;
    if (method == 2) return (clockwise ? atan(p.x, p.y) : atan(p.y, p.x)) / (0.5 * PI);
    if (method == 3) {
        vec2 q = p - vec2(0.5, 0.0);
        return (clockwise ? atan(q.y, -q.x) : atan(q.y, q.x)) / PI;
    }
    vec2 q = p - vec2(0.5);
    float a = clockwise ? atan(q.x, q.y) : atan(-q.x, q.y);
    if (a < 0.0) a += 2.0 * PI;
    return a / (2.0 * PI);
}

// 1 inside the mask, 0 outside, one pixel of edge.
float MaskCoverage() {
    if (vMask.z <= 0.0) return 1.0;
    float corner = vFill.w;
    vec2 q = abs(gl_FragCoord.xy - vMask.xy) - (vMask.zw - vec2(corner));
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - corner;
    return clamp(0.5 - d, 0.0, 1.0);
}

void main() {
    int method = int(vFill.x);
    if (method >= 0 && (vFill.y <= 0.0 || FillPosition(vLocal, method, vFill.z > 0.5) > vFill.y)) discard;
    vec4 c = texture(uTexture, vUv) * vColor;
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

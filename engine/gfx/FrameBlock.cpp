/*
 * Packs a gathered scene into the uniform block's layout, tucking scalars into the spare fourth
 * components of its vectors. Light entries past the count, and the shadow fields when shadows are
 * off, keep their defaults.
 */
#include "gfx/FrameBlock.h"

#include <algorithm>

#include "gfx/FrameScene.h"
#include "gfx/SceneUniforms.h"

namespace busline {

FrameBlock FrameBlock::Of(const FrameScene& s) {
    FrameBlock b;
    b.viewProj = s.projection * s.view;
    b.ambientSky = Vec4(s.ambientSky, kExposure);
    b.ambientGround = Vec4(s.ambientGround, s.wetness);
    b.towardSun = Vec4(s.towardSun, 0.0f);
    b.sunColor = Vec4(s.sunColor, 0.0f);
    b.towardMoon = Vec4(s.towardMoon, 0.0f);
    b.moonColor = Vec4(s.moonColor, 0.0f);
    b.cameraPos = Vec4(s.cameraPosition, 1.0f);
    b.fogColor = Vec4(s.fogColor, 0.0f);
    b.fogParams = Vec4(s.fogParams, 0.0f);
    const SunShadow& shadow = s.shadow;
    if (shadow.enabled) {
        b.shadowViewProj = shadow.viewProjection;
        const float texel = 1.0f / float(std::max(shadow.resolution, 1));
        // A distance of 50 gives 40 and 50 as the last two values.
        b.shadowParams = {texel, shadow.texelSize * 1.5f, shadow.distance * 0.8f, shadow.distance};
    }
    // The arrays have a fixed size, so lights beyond kMaxLights are dropped; the list comes most
    // useful first.
    const std::size_t count = std::min<std::size_t>(s.lights.size(), ShaderSources::kMaxLights);
    for (std::size_t i = 0; i < count; ++i) {
        const SceneLight& l = s.lights[i];
        b.lightPosRange[i] = Vec4(l.position, l.range);
        b.lightColor[i] = Vec4(l.color, 1.0f);
        b.lightSpot[i] = Vec4(l.direction, l.cosHalfAngle);
    }
    // Shadow mode is 0 for off, 1 for hard, 2 for soft.
    b.modes = {s.fogMode, shadow.enabled ? (shadow.soft ? 2 : 1) : 0, static_cast<int>(count), 0};
    return b;
}

}  // namespace busline

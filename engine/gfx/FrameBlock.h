#pragma once
#include "core/Math.h"
#include "gfx/ShaderSources.h"

namespace busline {

struct FrameScene;

// The lit and shadow shaders' Frame uniform block, std140: every member a
// vec4 or a matrix, in the shaders' order.
struct FrameBlock {
    Mat4 viewProj{1.0f};
    Mat4 shadowViewProj{1.0f};
    Vec4 ambientSky{0.0f};     // a: exposure
    Vec4 ambientGround{0.0f};  // a: wetness
    Vec4 towardSun{0.0f};
    Vec4 sunColor{0.0f};
    Vec4 towardMoon{0.0f};
    Vec4 moonColor{0.0f};
    Vec4 cameraPos{0.0f};
    Vec4 shadowParams{0.0f};
    Vec4 fogColor{0.0f};
    Vec4 fogParams{0.0f};
    glm::ivec4 modes{0};  // fog mode, shadow mode, light count
    Vec4 lightPosRange[ShaderSources::kMaxLights]{};
    Vec4 lightColor[ShaderSources::kMaxLights]{};
    Vec4 lightSpot[ShaderSources::kMaxLights]{};

    static FrameBlock Of(const FrameScene& scene);
};
static_assert(sizeof(FrameBlock) == 2 * 64 + 11 * 16 + 3 * ShaderSources::kMaxLights * 16, "must match the shaders' Frame block");

}  // namespace busline

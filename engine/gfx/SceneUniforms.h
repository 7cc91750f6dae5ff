#pragma once
// Small helpers the world's shader passes share.
#include "core/Math.h"

namespace busline {

class ShaderProgram;
struct FrameScene;

// Scales the linear light before the tone curve: 1 keeps authored colours
// under sunlight close to what they were picked as.
inline constexpr float kExposure = 1.15f;

// An authored (display) colour in linear light, as the shaders add light up.
Vec3 LinearColor(const Vec3& display);
// uFogMode, uFogParams and uFogColor of a program using the fog library.
void SetFogUniforms(const ShaderProgram& program, const FrameScene& scene);

}  // namespace busline

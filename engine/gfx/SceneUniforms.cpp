/*
 * Converts display colours to linear light and uploads a frame's fog; glUniform writes to the
 * program in use, so Use must come first.
 */
#include "gfx/SceneUniforms.h"

#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "gfx/FrameScene.h"
#include "gfx/ShaderProgram.h"

namespace busline {

// Clamped first, since pow of a negative base gives NaN; 0.5 becomes about 0.218.
Vec3 LinearColor(const Vec3& display) { return glm::pow(glm::max(display, Vec3(0.0f)), Vec3(2.2f)); }

void SetFogUniforms(const ShaderProgram& program, const FrameScene& scene) {
    glUniform1i(program.Uniform("uFogMode"), scene.fogMode);
    glUniform3fv(program.Uniform("uFogParams"), 1, glm::value_ptr(scene.fogParams));
    glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(scene.fogColor));
}

}  // namespace busline

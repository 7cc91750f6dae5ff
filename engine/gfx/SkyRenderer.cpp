/*
 * Paints the sky by handing one frame's camera, colours and weather to a shader, over a triangle
 * that has no vertex buffer. Create builds the program before the object, so no instance exists
 * without one.
 */
#include "gfx/SkyRenderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "gfx/FrameScene.h"
#include "gfx/SceneUniforms.h"

namespace busline {

std::unique_ptr<SkyRenderer> SkyRenderer::Create(GlslDialect dialect, std::string& error) {
    auto program = ShaderProgram::Build(ShaderSources::Sky(), dialect, error);
    if (!program) return nullptr;
    return std::unique_ptr<SkyRenderer>(new SkyRenderer(std::move(*program)));
}

SkyRenderer::SkyRenderer(ShaderProgram program) : program_(std::move(program)) { glGenVertexArrays(1, &emptyVao_); }

SkyRenderer::~SkyRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void SkyRenderer::Draw(const FrameScene& s) const {
    glEnable(GL_DEPTH_TEST);
    // A triangle at the far plane has depth 1, equal to a buffer cleared to 1, so GL_LESS would
    // drop it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    program_.Use();
    // Undoes view and projection together, taking clip-space points back to world space.
    const Mat4 inverse = glm::inverse(s.projection * s.view);
    auto vec3 = [&](const char* name, const Vec3& v) { glUniform3fv(program_.Uniform(name), 1, glm::value_ptr(v)); };
    glUniformMatrix4fv(program_.Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    vec3("uCameraPos", s.cameraPosition);
    vec3("uTopColor", s.skyTop);
    vec3("uHorizonColor", s.skyHorizon);
    vec3("uTowardSun", s.towardSun);
    vec3("uSunColor", s.sunColor);
    vec3("uFlash", s.flash);
    glUniform1f(program_.Uniform("uRotation"), glm::radians(s.skyRotation));
    glUniform1f(program_.Uniform("uCloudCover"), s.cloudCover);
    glUniform1f(program_.Uniform("uOvercast"), s.overcast);
    glUniform1f(program_.Uniform("uExposure"), kExposure);
    SetFogUniforms(program_, s);
    // A core profile refuses to draw without a bound vertex array, even when no attribute is read.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // With the mask left off, a later depth clear would do nothing. The LEQUAL test and disabled
    // culling stay set for whatever draws next.
    glDepthMask(GL_TRUE);
}

}  // namespace busline

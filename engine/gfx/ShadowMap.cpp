/*
 * Owns a depth texture and the framebuffer that draws into it. Resize sets the size, Begin or
 * BeginFrom redirects drawing to the map, End restores the earlier framebuffer, and Bind offers
 * the result to a sampler. Begin and End share one saved binding, so passes on the same map must
 * not nest.
 */
#include "gfx/ShadowMap.h"

#include <epoxy/gl.h>

namespace busline {

ShadowMap::ShadowMap() {
    glGenTextures(1, &texture_);
    glGenFramebuffers(1, &framebuffer_);
    // One texel is enough for the texture to be complete and samplable before the first Resize.
    Allocate(1);
}

ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

void ShadowMap::Allocate(int resolution) {
    resolution_ = resolution;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // 24-bit depth: a depth format both GL 3.3 and ES 3.0 render to and compare.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLint previous = 0;
    // Put back at the end, so a resize in the middle of a frame does not redirect the caller's
    // drawing.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, colour drawing and reading are switched off; desktop GL 3.3 would
    // otherwise call the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

bool ShadowMap::Resize(int resolution) {
    if (resolution < 1) resolution = 1;
    if (resolution != resolution_) Allocate(resolution);
    // When the size is unchanged this repeats the result of the last allocation.
    return complete_;
}

void ShadowMap::Begin() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, resolution_, resolution_);
    // glClear obeys the depth mask, so with writes off the old depth would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BeginFrom(const ShadowMap& base) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, base.framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // Depth can only be blitted with GL_NEAREST, and ES also wants equal formats, which Allocate
    // gives every map.
    glBlitFramebuffer(0, 0, base.resolution_, base.resolution_, 0, 0, resolution_, resolution_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, resolution_, resolution_);
    glDepthMask(GL_TRUE);
}

// Only the framebuffer comes back; the viewport stays at the map's size until the caller sets it.
void ShadowMap::End() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_)); }

void ShadowMap::Bind(int unit, bool soft) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
    // With comparison on, linear filtering blends the results of the depth tests, not the depths,
    // which gives the soft edge.
    const GLint filter = soft ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace busline

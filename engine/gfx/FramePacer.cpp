#include "gfx/FramePacer.h"

#include <epoxy/gl.h>

namespace busline {
namespace {
// A frame that takes longer than this is let through rather than hanging the game.
constexpr GLuint64 kMostWaitNs = 1'000'000'000;
}  // namespace

FramePacer::~FramePacer() {
    if (fence_) glDeleteSync(static_cast<GLsync>(fence_));
}

void FramePacer::WaitForPreviousFrame() {
    if (!fence_) return;
    auto fence = static_cast<GLsync>(fence_);
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kMostWaitNs);
    glDeleteSync(fence);
    fence_ = nullptr;
}

void FramePacer::EndFrame() {
    if (fence_) glDeleteSync(static_cast<GLsync>(fence_));
    fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace busline

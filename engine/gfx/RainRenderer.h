#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "core/Math.h"
#include "gfx/ShaderProgram.h"

namespace busline {

struct FrameScene;

// Rain as one draw call: a fixed buffer of drops, each a thin quad whose
// place the vertex shader works out from how far the rain has travelled.
// Needs a current GL context for its whole life.
class RainRenderer {
public:
    // Nullptr with `error` naming the shader that failed.
    static std::unique_ptr<RainRenderer> Create(GlslDialect dialect, std::string& error);
    ~RainRenderer();
    RainRenderer(const RainRenderer&) = delete;
    RainRenderer& operator=(const RainRenderer&) = delete;

    // Blended over what is drawn, behind nearer meshes; the triangles drawn
    // (none when the scene has no rain).
    std::size_t Draw(const FrameScene& scene, Vec2 viewportSize) const;

private:
    explicit RainRenderer(ShaderProgram program);
    void UploadDrops();

    ShaderProgram program_;
    unsigned int vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace busline

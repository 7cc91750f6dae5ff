#pragma once
#include <memory>
#include <optional>
#include <string>

#include "gfx/ShaderProgram.h"

namespace busline {

struct FrameScene;

// The sky backdrop: one full-screen triangle at the far plane, drawn after
// the opaque meshes so it shades only the pixels they left. Needs a current
// GL context for its whole life.
class SkyRenderer {
public:
    // Nullptr with `error` naming the shader that failed.
    static std::unique_ptr<SkyRenderer> Create(GlslDialect dialect, std::string& error);
    ~SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;

    void Draw(const FrameScene& scene) const;

private:
    explicit SkyRenderer(ShaderProgram program);

    ShaderProgram program_;
    unsigned int emptyVao_ = 0;
};

}  // namespace busline

#pragma once
#include <memory>
#include <string>

#include "core/Math.h"
#include "gfx/FrameScene.h"
#include "gfx/ShaderSources.h"

namespace busline {

class Engine;

struct FrameStats {
    int drawCalls = 0;  // scene and sky
    std::size_t triangles = 0;
    int uiDrawCalls = 0;
};

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Draws the world's current state into the bound framebuffer: the sky
// backdrop, every visible MeshRenderer lit by the sun and the nearest point
// and spot lights with fog, then the UI. Needs a current GL context for its
// whole life. Shadows are not drawn yet at any quality level.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False with `error` naming the shader or font that failed.
    bool Init(GlslDialect dialect, const std::string& fontPath, std::string& error);
    FrameStats Draw(Engine& engine, Vec2 viewportSize);
    // The part of Draw that reads the world, without GL (for measuring it).
    const FrameScene& Gather(Engine& engine, Vec2 viewportSize);

    static GlslDialect DialectOfCurrentContext();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace busline

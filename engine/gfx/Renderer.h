#pragma once
#include <memory>
#include <string>

#include "core/Math.h"
#include "gfx/FrameScene.h"
#include "gfx/ShaderSources.h"

namespace busline {

class Engine;

struct FrameStats {
    int drawCalls = 0;  // scene: meshes, sky and rain
    std::size_t triangles = 0;
    int meshesDrawn = 0;       // mesh renderers the scene's draw calls stood for
    int instancedBatches = 0;  // scene draw calls drawing more than one of them
    int shadowDrawCalls = 0;  // the sun's shadow pass, apart
    std::size_t shadowTriangles = 0;
    bool shadowKept = false;  // the still casters' depth came from an earlier frame
    int uiDrawCalls = 0;
};

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Draws the world's current state into the bound framebuffer: the sun's
// shadow map (as the quality level says), every visible MeshRenderer lit by
// the sun, the ambient and the most useful point and spot lights with fog,
// the sky backdrop behind them, transparent meshes, rain, then the UI. The
// quality level and the weather are read every frame, so changes show on the
// next one. Needs a current GL context for its whole life.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False with `error` naming the shader or font that failed.
    bool Init(GlslDialect dialect, const std::string& fontPath, std::string& error);
    // Gather, then Submit.
    FrameStats Draw(Engine& engine, Vec2 viewportSize);
    // The part of Draw that reads the world, without GL (for measuring it).
    const FrameScene& Gather(Engine& engine, Vec2 viewportSize);
    // The part of Draw that issues the GL commands for the last Gather.
    FrameStats Submit(Engine& engine, Vec2 viewportSize);

    static GlslDialect DialectOfCurrentContext();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace busline

#include "gfx/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <optional>

#include "core/Engine.h"
#include "gfx/DrawBatcher.h"
#include "gfx/FrameBlock.h"
#include "gfx/MeshCache.h"
#include "gfx/RainRenderer.h"
#include "gfx/SceneGatherer.h"
#include "gfx/ShaderProgram.h"
#include "gfx/ShadowMap.h"
#include "gfx/SkyRenderer.h"
#include "gfx/UiRenderer.h"

namespace busline {
namespace {
constexpr int kShadowUnit = 1;
constexpr GLuint kFrameBinding = 0, kInstanceBinding = 1;
constexpr GLsizeiptr kInstanceBlockBytes = GLsizeiptr{DrawBatcher::kMaxInstances} * GLsizeiptr{sizeof(InstanceRecord)};

bool BindBlocks(const ShaderProgram& program, std::string& error) {
    const GLuint frame = glGetUniformBlockIndex(program.id(), "Frame");
    const GLuint instances = glGetUniformBlockIndex(program.id(), "Instances");
    if (frame == GL_INVALID_INDEX || instances == GL_INVALID_INDEX) {
        error = "Renderer: a world shader lacks its Frame or Instances block";
        return false;
    }
    glUniformBlockBinding(program.id(), frame, kFrameBinding);
    glUniformBlockBinding(program.id(), instances, kInstanceBinding);
    return true;
}

// Records a batch may start at: a multiple of this keeps its byte offset on
// the uniform buffer offset alignment.
std::size_t RecordAlignment() {
    GLint align = 16;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
    const std::size_t bytes = static_cast<std::size_t>(std::max(align, 1));
    std::size_t records = 1;
    while ((records * sizeof(InstanceRecord)) % bytes != 0) ++records;
    return records;
}

// A GL buffer name, deleted with its owner.
struct GlBuffer {
    GLuint id = 0;
    GLsizeiptr capacity = 0;
    GlBuffer() { glGenBuffers(1, &id); }
    ~GlBuffer() { glDeleteBuffers(1, &id); }
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;
};
}  // namespace

struct Renderer::Impl {
    std::optional<ShaderProgram> lit;
    std::optional<ShaderProgram> depth;
    std::unique_ptr<SkyRenderer> sky;
    std::unique_ptr<RainRenderer> rain;
    std::unique_ptr<ShadowMap> shadowMap;      // what the lit shader samples when something moved
    std::unique_ptr<ShadowMap> settledShadow;  // the settled casters alone, kept between frames
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<GlBuffer> frameBuffer;
    std::unique_ptr<GlBuffer> instanceBuffer;
    MeshCache meshes;
    FrameScene scene;
    DrawBatcher batcher;
    // Batches of the frame by pass: [settled casters, moving casters, opaque, transparent, end).
    std::size_t passStart[5] = {};
    // What the settled shadow map holds; redrawn when any of it changes.
    struct SettledShadow {
        std::uint64_t key = 0;
        Mat4 viewProjection{0.0f};
        int resolution = 0;
        bool operator==(const SettledShadow&) const = default;
    };
    std::optional<SettledShadow> settled;
    bool settledFresh = false;  // this frame reuses it
    const ShadowMap* sampled = nullptr;

    bool Build(GlslDialect dialect, std::string& error);
    void Upload(const FrameScene& s);
    void DrawShadows(Engine& engine, const FrameScene& s, FrameStats& stats);
    void BindShadowMap(const FrameScene& s);
    // The batches [first, last) of this frame, counted into calls and triangles
    // (and the scene's instance figures when `stats` is given).
    void DrawBatches(Engine& engine, std::size_t first, std::size_t last, int& calls, std::size_t& triangles, FrameStats* stats);
    void DrawWorld(Engine& engine, const FrameScene& s, Vec2 viewportSize, FrameStats& stats);
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

GlslDialect Renderer::DialectOfCurrentContext() { return epoxy_is_desktop_gl() ? GlslDialect::Core330 : GlslDialect::Es300; }

bool Renderer::Impl::Build(GlslDialect dialect, std::string& error) {
    lit = ShaderProgram::Build(ShaderSources::Lit(), dialect, error);
    if (!lit) return false;
    depth = ShaderProgram::Build(ShaderSources::ShadowDepth(), dialect, error);
    if (!depth) return false;
    sky = SkyRenderer::Create(dialect, error);
    if (!sky) return false;
    rain = RainRenderer::Create(dialect, error);
    if (!rain) return false;
    if (!BindBlocks(*lit, error) || !BindBlocks(*depth, error)) return false;
    frameBuffer = std::make_unique<GlBuffer>();
    instanceBuffer = std::make_unique<GlBuffer>();
    batcher = DrawBatcher(RecordAlignment());
    shadowMap = std::make_unique<ShadowMap>();
    settledShadow = std::make_unique<ShadowMap>();
    sampled = shadowMap.get();
    lit->Use();
    glUniform1i(lit->Uniform("uShadowMap"), kShadowUnit);
    glUseProgram(0);
    return true;
}

bool Renderer::Init(GlslDialect dialect, const std::string& fontPath, std::string& error) {
    if (!impl_->Build(dialect, error)) {
        impl_->lit.reset();
        return false;
    }
    impl_->ui = UiRenderer::Create(dialect, fontPath, error);
    if (!impl_->ui) return false;
    if (!impl_->ui->fontError().empty()) {
        error = impl_->ui->fontError();
        return false;
    }
    return true;
}

const FrameScene& Renderer::Gather(Engine& engine, Vec2 viewportSize) {
    SceneGatherer::Gather(engine, viewportSize, impl_->scene);
    return impl_->scene;
}

FrameStats Renderer::Draw(Engine& engine, Vec2 viewportSize) {
    if (!impl_->lit) return {};
    Gather(engine, viewportSize);
    return Submit(engine, viewportSize);
}

FrameStats Renderer::Submit(Engine& engine, Vec2 viewportSize) {
    FrameStats stats;
    if (!impl_->lit) return stats;
    const FrameScene& s = impl_->scene;
    impl_->Upload(s);
    // Shrinks back to a texel when the quality level drops shadows.
    impl_->shadowMap->Resize(s.shadow.resolution);
    impl_->settledShadow->Resize(s.shadow.resolution);
    if (s.shadow.enabled) {
        impl_->DrawShadows(engine, s, stats);
    } else {
        impl_->settled.reset();
        impl_->sampled = impl_->shadowMap.get();
    }
    glViewport(0, 0, static_cast<GLsizei>(viewportSize.x), static_cast<GLsizei>(viewportSize.y));
    glDepthMask(GL_TRUE);
    glClearColor(s.clearColor.r, s.clearColor.g, s.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (s.hasCamera) impl_->DrawWorld(engine, s, viewportSize, stats);
    stats.uiDrawCalls = impl_->ui->Draw(engine, viewportSize);
    return stats;
}

void Renderer::Impl::DrawWorld(Engine& engine, const FrameScene& s, Vec2 viewportSize, FrameStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The camera's view flips Z (the world's +Z is forward), which turns
    // outward-facing triangles clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    lit->Use();
    BindShadowMap(s);
    DrawBatches(engine, passStart[2], passStart[3], stats.drawCalls, stats.triangles, &stats);
    if (s.drawSky) {
        sky->Draw(s);
        ++stats.drawCalls;
        ++stats.triangles;
    }
    if (!s.transparent.empty()) {
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        lit->Use();
        DrawBatches(engine, passStart[3], passStart[4], stats.drawCalls, stats.triangles, &stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (const std::size_t drops = rain->Draw(s, viewportSize); drops > 0) {
        ++stats.drawCalls;
        stats.triangles += drops;
    }
    glBindVertexArray(0);
}

// Every record of the frame in one upload, and the frame's shared uniforms.
void Renderer::Impl::Upload(const FrameScene& s) {
    const SettledShadow wanted{s.shadow.settledKey, s.shadow.viewProjection, s.shadow.resolution};
    settledFresh = s.shadow.enabled && settled == wanted;
    batcher.Clear();
    passStart[0] = batcher.batchCount();
    if (s.shadow.enabled && !settledFresh) batcher.AddCasters(s.settledCasters);
    passStart[1] = batcher.batchCount();
    if (s.shadow.enabled) batcher.AddCasters(s.casters);
    passStart[2] = batcher.batchCount();
    batcher.AddOpaque(s.opaque);
    passStart[3] = batcher.batchCount();
    batcher.AddTransparent(s.transparent);
    passStart[4] = batcher.batchCount();
    if (s.shadow.enabled) settled = wanted;

    const FrameBlock block = FrameBlock::Of(s);
    glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer->id);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), &block, GL_STREAM_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBinding, frameBuffer->id);

    // Room for a whole block after the last batch's start, since every draw
    // binds a full block's range.
    const auto& records = batcher.records();
    const auto bytes = static_cast<GLsizeiptr>(records.size() * sizeof(InstanceRecord));
    const GLsizeiptr needed = bytes + kInstanceBlockBytes;
    glBindBuffer(GL_UNIFORM_BUFFER, instanceBuffer->id);
    if (needed > instanceBuffer->capacity) instanceBuffer->capacity = needed + needed / 2;
    // A fresh store each frame: the driver need not wait on last frame's draws.
    glBufferData(GL_UNIFORM_BUFFER, instanceBuffer->capacity, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_UNIFORM_BUFFER, 0, bytes, records.data());
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

void Renderer::Impl::DrawBatches(Engine& engine, std::size_t first, std::size_t last, int& calls, std::size_t& triangles, FrameStats* stats) {
    const auto& batches = batcher.batches();
    for (std::size_t i = first; i < last; ++i) {
        const DrawBatch& batch = batches[i];
        const GpuMesh& mesh = meshes.Get(engine, batch.mesh, *batch.meshName);
        glBindBufferRange(GL_UNIFORM_BUFFER, kInstanceBinding, instanceBuffer->id,
                          static_cast<GLintptr>(batch.first * sizeof(InstanceRecord)), kInstanceBlockBytes);
        mesh.DrawInstanced(batch.count);
        ++calls;
        triangles += mesh.triangleCount() * static_cast<std::size_t>(batch.count);
        if (stats) {
            stats->meshesDrawn += batch.count;
            if (batch.count > 1) ++stats->instancedBatches;
        }
    }
}

// The settled casters' depth is kept while they, the sun's matrix and the
// map's size hold; only what moved is drawn over a copy of it each frame.
void Renderer::Impl::DrawShadows(Engine& engine, const FrameScene& s, FrameStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces: thin and open meshes (signs, roofs) cast too. The offset
    // keeps lit faces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth->Use();
    stats.shadowKept = settledFresh;
    if (!settledFresh) {
        settledShadow->Begin();
        DrawBatches(engine, passStart[0], passStart[1], stats.shadowDrawCalls, stats.shadowTriangles, nullptr);
        settledShadow->End();
    }
    if (s.casters.empty()) {
        sampled = settledShadow.get();
    } else {
        shadowMap->BeginFrom(*settledShadow);
        DrawBatches(engine, passStart[1], passStart[2], stats.shadowDrawCalls, stats.shadowTriangles, nullptr);
        shadowMap->End();
        sampled = shadowMap.get();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Impl::BindShadowMap(const FrameScene& s) {
    sampled->Bind(kShadowUnit, s.shadow.soft);
}

}  // namespace busline

#include "gfx/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <glm/gtc/type_ptr.hpp>
#include <optional>

#include "core/Engine.h"
#include "gfx/MeshCache.h"
#include "gfx/RainRenderer.h"
#include "gfx/SceneGatherer.h"
#include "gfx/SceneUniforms.h"
#include "gfx/ShaderProgram.h"
#include "gfx/ShadowMap.h"
#include "gfx/SkyRenderer.h"
#include "gfx/UiRenderer.h"

namespace busline {
namespace {
constexpr int kShadowUnit = 1;
}  // namespace

struct Renderer::Impl {
    std::optional<ShaderProgram> lit;
    std::optional<ShaderProgram> depth;
    std::unique_ptr<SkyRenderer> sky;
    std::unique_ptr<RainRenderer> rain;
    std::unique_ptr<ShadowMap> shadowMap;
    std::unique_ptr<UiRenderer> ui;
    MeshCache meshes;
    FrameScene scene;

    bool Build(GlslDialect dialect, std::string& error);
    void DrawShadows(Engine& engine, const FrameScene& s, FrameStats& stats);
    void SetFrameUniforms(const FrameScene& s);
    void DrawItems(Engine& engine, const std::vector<DrawItem>& items, FrameStats& stats);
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
    shadowMap = std::make_unique<ShadowMap>();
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
    // Shrinks back to a texel when the quality level drops shadows.
    impl_->shadowMap->Resize(s.shadow.resolution);
    if (s.shadow.enabled) impl_->DrawShadows(engine, s, stats);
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
    SetFrameUniforms(s);
    DrawItems(engine, s.opaque, stats);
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
        DrawItems(engine, s.transparent, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (const std::size_t drops = rain->Draw(s, viewportSize); drops > 0) {
        ++stats.drawCalls;
        stats.triangles += drops;
    }
    glBindVertexArray(0);
}

void Renderer::Impl::DrawShadows(Engine& engine, const FrameScene& s, FrameStats& stats) {
    shadowMap->Begin();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces: thin and open meshes (signs, roofs) cast too. The offset
    // keeps lit faces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth->Use();
    glUniformMatrix4fv(depth->Uniform("uShadowViewProj"), 1, GL_FALSE, glm::value_ptr(s.shadow.viewProjection));
    const int model = depth->Uniform("uModel");
    for (const ShadowCaster& caster : s.casters) {
        const GpuMesh& mesh = meshes.Get(engine, *caster.mesh);
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(caster.model));
        mesh.Draw();
        ++stats.shadowDrawCalls;
        stats.shadowTriangles += mesh.triangleCount();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowMap->End();
}

void Renderer::Impl::SetFrameUniforms(const FrameScene& s) {
    auto vec3 = [&](const char* name, const Vec3& v) { glUniform3fv(lit->Uniform(name), 1, glm::value_ptr(v)); };
    const Mat4 viewProj = s.projection * s.view;
    glUniformMatrix4fv(lit->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    vec3("uAmbientSky", s.ambientSky);
    vec3("uAmbientGround", s.ambientGround);
    vec3("uTowardSun", s.towardSun);
    vec3("uSunColor", s.sunColor);
    vec3("uTowardMoon", s.towardMoon);
    vec3("uMoonColor", s.moonColor);
    vec3("uCameraPos", s.cameraPosition);
    glUniform1f(lit->Uniform("uExposure"), kExposure);
    glUniform1f(lit->Uniform("uWetness"), s.wetness);
    SetFogUniforms(*lit, s);

    const SunShadow& shadow = s.shadow;
    glUniform1i(lit->Uniform("uShadowMode"), shadow.enabled ? (shadow.soft ? 2 : 1) : 0);
    shadowMap->Bind(kShadowUnit, shadow.soft);
    if (shadow.enabled) {
        glUniformMatrix4fv(lit->Uniform("uShadowViewProj"), 1, GL_FALSE, glm::value_ptr(shadow.viewProjection));
        const float texel = 1.0f / float(std::max(shadow.resolution, 1));
        glUniform4f(lit->Uniform("uShadowParams"), texel, shadow.texelSize * 1.5f, shadow.distance * 0.8f, shadow.distance);
    }

    std::array<Vec4, SceneGatherer::kMaxLights> posRange{}, color{}, spot{};
    const std::size_t count = std::min(s.lights.size(), SceneGatherer::kMaxLights);
    for (std::size_t i = 0; i < count; ++i) {
        const SceneLight& l = s.lights[i];
        posRange[i] = Vec4(l.position, l.range);
        color[i] = Vec4(l.color, 1.0f);
        spot[i] = Vec4(l.direction, l.cosHalfAngle);
    }
    glUniform1i(lit->Uniform("uLightCount"), static_cast<GLint>(count));
    if (count > 0) {
        const auto n = static_cast<GLsizei>(count);
        glUniform4fv(lit->Uniform("uLightPosRange"), n, glm::value_ptr(posRange[0]));
        glUniform4fv(lit->Uniform("uLightColor"), n, glm::value_ptr(color[0]));
        glUniform4fv(lit->Uniform("uLightSpot"), n, glm::value_ptr(spot[0]));
    }
}

void Renderer::Impl::DrawItems(Engine& engine, const std::vector<DrawItem>& items, FrameStats& stats) {
    const int model = lit->Uniform("uModel"), normal = lit->Uniform("uNormalMatrix"), color = lit->Uniform("uColor"),
              emission = lit->Uniform("uEmission"), unlit = lit->Uniform("uUnlit"), receive = lit->Uniform("uReceiveShadows");
    for (const DrawItem& item : items) {
        const GpuMesh& mesh = meshes.Get(engine, *item.mesh);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform3fv(emission, 1, glm::value_ptr(item.emission));
        glUniform1i(unlit, item.unlit ? 1 : 0);
        glUniform1i(receive, item.receiveShadows ? 1 : 0);
        mesh.Draw();
        ++stats.drawCalls;
        ++stats.meshesDrawn;
        stats.triangles += mesh.triangleCount();
    }
}

}  // namespace busline

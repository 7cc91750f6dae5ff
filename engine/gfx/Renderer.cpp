#include "gfx/Renderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <unordered_map>

#include "core/Engine.h"
#include "gfx/GpuMesh.h"
#include "gfx/MeshLibrary.h"
#include "gfx/SceneGatherer.h"
#include "gfx/ShaderProgram.h"
#include "gfx/UiRenderer.h"
#include "render/MeshStore.h"

namespace busline {

struct Renderer::Impl {
    std::optional<ShaderProgram> lit;
    std::optional<ShaderProgram> sky;
    std::unique_ptr<UiRenderer> ui;
    unsigned int emptyVao = 0;
    std::unordered_map<std::string, GpuMesh> meshes;
    // Run-time meshes, re-uploaded when the store replaces them.
    std::unordered_map<std::string, std::pair<unsigned, GpuMesh>> madeMeshes;
    FrameScene scene;

    ~Impl() {
        meshes.clear();
        madeMeshes.clear();
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    }

    const GpuMesh& Mesh(Engine& engine, const std::string& name);
    void DrawSky(const FrameScene& s, FrameStats& stats);
    void SetFrameUniforms(const FrameScene& s);
    void DrawItems(Engine& engine, const std::vector<DrawItem>& items, FrameStats& stats);
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

GlslDialect Renderer::DialectOfCurrentContext() { return epoxy_is_desktop_gl() ? GlslDialect::Core330 : GlslDialect::Es300; }

bool Renderer::Init(GlslDialect dialect, const std::string& fontPath, std::string& error) {
    impl_->lit = ShaderProgram::Build(ShaderSources::Lit(), dialect, error);
    if (!impl_->lit) return false;
    impl_->sky = ShaderProgram::Build(ShaderSources::Sky(), dialect, error);
    if (!impl_->sky) return false;
    impl_->ui = UiRenderer::Create(dialect, fontPath, error);
    if (!impl_->ui) return false;
    if (!impl_->ui->fontError().empty()) {
        error = impl_->ui->fontError();
        return false;
    }
    glGenVertexArrays(1, &impl_->emptyVao);
    return true;
}

const FrameScene& Renderer::Gather(Engine& engine, Vec2 viewportSize) {
    SceneGatherer::Gather(engine, viewportSize, impl_->scene);
    return impl_->scene;
}

FrameStats Renderer::Draw(Engine& engine, Vec2 viewportSize) {
    FrameStats stats;
    if (!impl_->lit) return stats;
    const FrameScene& s = Gather(engine, viewportSize);
    glViewport(0, 0, static_cast<GLsizei>(viewportSize.x), static_cast<GLsizei>(viewportSize.y));
    glDepthMask(GL_TRUE);
    glClearColor(s.clearColor.r, s.clearColor.g, s.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (s.hasCamera) {
        if (s.drawSky) impl_->DrawSky(s, stats);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The camera's view flips Z (the world's +Z is forward), which turns
        // outward-facing triangles clockwise on screen.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        impl_->lit->Use();
        impl_->SetFrameUniforms(s);
        impl_->DrawItems(engine, s.opaque, stats);
        if (!s.transparent.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            impl_->DrawItems(engine, s.transparent, stats);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glBindVertexArray(0);
    }
    stats.uiDrawCalls = impl_->ui->Draw(engine, viewportSize);
    return stats;
}

const GpuMesh& Renderer::Impl::Mesh(Engine& engine, const std::string& name) {
    if (const MeshStore* store = engine.system<MeshStore>()) {
        if (const MeshStore::Entry* made = store->Find(name)) {
            auto it = madeMeshes.find(name);
            if (it != madeMeshes.end() && it->second.first == made->version) return it->second.second;
            if (it != madeMeshes.end()) madeMeshes.erase(it);
            return madeMeshes.emplace(name, std::make_pair(made->version, GpuMesh(made->mesh))).first->second.second;
        }
    }
    if (auto it = meshes.find(name); it != meshes.end()) return it->second;
    auto data = MeshLibrary::Build(name);
    if (!data) {
        // Logged once: the stand-in is cached under the unknown name.
        engine.log().Error("Renderer: no mesh \"" + name + "\"; drawing a box");
        data = MeshLibrary::Build("box");
    }
    return meshes.emplace(name, GpuMesh(*data)).first->second;
}

void Renderer::Impl::DrawSky(const FrameScene& s, FrameStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky->Use();
    const Mat4 inverse = glm::inverse(s.projection * s.view);
    glUniformMatrix4fv(sky->Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky->Uniform("uCameraPos"), 1, glm::value_ptr(s.cameraPosition));
    glUniform3fv(sky->Uniform("uTopColor"), 1, glm::value_ptr(s.skyTop));
    glUniform3fv(sky->Uniform("uHorizonColor"), 1, glm::value_ptr(s.skyHorizon));
    glUniform3fv(sky->Uniform("uTowardSun"), 1, glm::value_ptr(s.towardSun));
    glUniform3fv(sky->Uniform("uSunColor"), 1, glm::value_ptr(s.sunColor));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    ++stats.triangles;
}

void Renderer::Impl::SetFrameUniforms(const FrameScene& s) {
    const Mat4 viewProj = s.projection * s.view;
    glUniformMatrix4fv(lit->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(lit->Uniform("uAmbient"), 1, glm::value_ptr(s.ambient));
    glUniform3fv(lit->Uniform("uTowardSun"), 1, glm::value_ptr(s.towardSun));
    glUniform3fv(lit->Uniform("uSunColor"), 1, glm::value_ptr(s.sunColor));
    glUniform3fv(lit->Uniform("uCameraPos"), 1, glm::value_ptr(s.cameraPosition));
    glUniform1i(lit->Uniform("uFogMode"), s.fogMode);
    glUniform3fv(lit->Uniform("uFogParams"), 1, glm::value_ptr(s.fogParams));
    glUniform3fv(lit->Uniform("uFogColor"), 1, glm::value_ptr(s.fogColor));
    std::vector<Vec4> posRange, color, spot;
    for (const SceneLight& l : s.lights) {
        posRange.emplace_back(l.position, l.range);
        color.emplace_back(l.color, 1.0f);
        spot.emplace_back(l.direction, l.cosHalfAngle);
    }
    const auto count = static_cast<GLsizei>(s.lights.size());
    glUniform1i(lit->Uniform("uLightCount"), count);
    if (count > 0) {
        glUniform4fv(lit->Uniform("uLightPosRange"), count, glm::value_ptr(posRange[0]));
        glUniform4fv(lit->Uniform("uLightColor"), count, glm::value_ptr(color[0]));
        glUniform4fv(lit->Uniform("uLightSpot"), count, glm::value_ptr(spot[0]));
    }
}

void Renderer::Impl::DrawItems(Engine& engine, const std::vector<DrawItem>& items, FrameStats& stats) {
    const int model = lit->Uniform("uModel"), normal = lit->Uniform("uNormalMatrix"), color = lit->Uniform("uColor"),
              emission = lit->Uniform("uEmission"), unlit = lit->Uniform("uUnlit");
    for (const DrawItem& item : items) {
        const GpuMesh& mesh = Mesh(engine, *item.mesh);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform3fv(emission, 1, glm::value_ptr(item.emission));
        glUniform1i(unlit, item.unlit ? 1 : 0);
        mesh.Draw();
        ++stats.drawCalls;
        stats.triangles += mesh.triangleCount();
    }
}

}  // namespace busline

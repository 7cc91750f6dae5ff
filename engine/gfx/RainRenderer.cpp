/*
 * Draws rain from a buffer filled once with randomly scattered quads, leaving all motion to
 * uniforms. Create builds the shader and fills the buffer, and hands out a renderer only when the
 * shader has built. Each Draw passes the scene's camera, light and rain state and draws as many
 * quads from the front of the buffer as the rain asks for. More or less rain therefore needs no
 * new upload.
 */
#include "gfx/RainRenderer.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "gfx/FrameScene.h"
#include "gfx/SceneUniforms.h"

namespace busline {
namespace {
// The four corners of a drop carry the same seed and differ only in corner, whose x picks the side
// and y the end of the streak.
struct DropVertex {
    Vec3 seed;
    Vec2 corner;
};

// A fixed scatter: the same drops every run, with no random generator involved.
float Scatter(std::uint32_t n) {
    // The shifts and multiplications mix the bits so that neighbouring numbers give unrelated
    // results. The low 24 bits divided by 2^24 fit a float exactly, so the result is at least 0
    // and always below 1.
    n ^= n >> 16;
    n *= 0x7feb352du;
    n ^= n >> 15;
    n *= 0x846ca68bu;
    n ^= n >> 16;
    return float(n & 0xffffffu) / float(0x1000000);
}
}  // namespace

std::unique_ptr<RainRenderer> RainRenderer::Create(GlslDialect dialect, std::string& error) {
    auto program = ShaderProgram::Build(ShaderSources::Rain(), dialect, error);
    if (!program) return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    auto rain = std::unique_ptr<RainRenderer>(new RainRenderer(std::move(*program)));
    rain->UploadDrops();
    return rain;
}

RainRenderer::RainRenderer(ShaderProgram program) : program_(std::move(program)) {}

RainRenderer::~RainRenderer() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void RainRenderer::UploadDrops() {
    constexpr auto kDrops = static_cast<std::uint32_t>(RainView::kMaxDrops);
    std::vector<DropVertex> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(kDrops * 4);
    indices.reserve(kDrops * 6);
    for (std::uint32_t i = 0; i < kDrops; ++i) {
        // Three consecutive numbers per drop, so no two drops or axes share an input.
        const Vec3 seed{Scatter(i * 3u), Scatter(i * 3u + 1u), Scatter(i * 3u + 2u)};
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (Vec2 corner : {Vec2(-1, 0), Vec2(1, 0), Vec2(1, 1), Vec2(-1, 1)}) vertices.push_back({seed, corner});
        // Two triangles share the quad's diagonal. Drop 2 starts at vertex 8 and gets the indices
        // 8, 9, 10, 8, 10, 11.
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DropVertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(DropVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DropVertex, seed)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DropVertex, corner)));
    // Unbinding keeps later index buffer bindings from being recorded in this vertex array.
    glBindVertexArray(0);
}

std::size_t RainRenderer::Draw(const FrameScene& s, Vec2 viewportSize) const {
    const RainView& rain = s.rain;
    if (!rain.active || rain.drops <= 0) return 0;
    program_.Use();
    const Mat4 viewProj = s.projection * s.view;
    // The box spans the radius to both sides horizontally, so a radius of 20 gives 40 across.
    const Vec3 box{2.0f * rain.radius, rain.height, 2.0f * rain.radius};
    const float speed = glm::length(rain.velocity);
    // Rain that hardly moves has no usable direction, so its streaks point straight down instead
    // of dividing by almost zero.
    const Vec3 direction = speed > 1e-4f ? rain.velocity / speed : Vec3(0, -1, 0);
    // Streaks catch the sky's light and a share of the sun's, and the lightning.
    const Vec3 light = (s.ambientSky + s.sunColor * 0.35f + s.flash) * LinearColor({rain.color.r, rain.color.g, rain.color.b}) * kExposure;
    glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(program_.Uniform("uCameraPos"), 1, glm::value_ptr(s.cameraPosition));
    glUniform3fv(program_.Uniform("uBox"), 1, glm::value_ptr(box));
    glUniform3fv(program_.Uniform("uTravel"), 1, glm::value_ptr(rain.travel));
    glUniform3fv(program_.Uniform("uDirection"), 1, glm::value_ptr(direction));
    glUniform1f(program_.Uniform("uStreak"), rain.streakLength);
    glUniform2f(program_.Uniform("uViewport"), viewportSize.x, viewportSize.y);
    // About a pixel and a half wide at 720 lines, as wide to the eye at other sizes.
    glUniform1f(program_.Uniform("uWidth"), std::max(1.0f, 1.4f * viewportSize.y / 720.0f));
    glUniform4f(program_.Uniform("uColor"), light.r, light.g, light.b, rain.color.a);

    glEnable(GL_DEPTH_TEST);
    // Drops are still tested against the depth of the scene but write none, so they do not hide
    // one another or whatever is blended later.
    glDepthMask(GL_FALSE);
    // A streak's quad may face either way on screen, so neither side may be dropped.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    // The count must stay within RainView::kMaxDrops, as the index buffer holds no more. 500 drops
    // take 3000 indices and count as 1000 triangles.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(rain.drops * 6), GL_UNSIGNED_INT, nullptr);
    // Blending and depth writes are put back for the next pass. Culling stays off and depth
    // testing on.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return static_cast<std::size_t>(rain.drops) * 2;
}

}  // namespace busline

/*
 * Builds shader sources in both GLSL dialects on a hidden window's context and checks the header
 * and error text that go with them. Apart from the header test, the cases open a window first,
 * because compiling needs a current GL context. The build loop is shared, and each case chooses
 * the context and dialect.
 */
#include <gtest/gtest.h>
#include "GlRequired.h"

#include <epoxy/gl.h>

#include "GfxFixture.h"
#include "gfx/ShaderProgram.h"
#include "gfx/UiShader.h"
#include "platform/Window.h"

namespace busline::test {
namespace {

// Only sources listed here get built by the tests. The addresses are kept for the whole run, so
// the accessors must return references to lasting objects.
const ShaderSource* const kAllShaders[] = {&ShaderSources::Lit(), &ShaderSources::ShadowDepth(), &ShaderSources::Sky(), &ShaderSources::Rain(),
                                           &UiShader::Source()};

// Needs a current context. EXPECT rather than ASSERT lets the loop go on, so one run reports each
// broken shader.
void ExpectAllBuild(GlslDialect dialect) {
    for (const ShaderSource* source : kAllShaders) {
        std::string error;
        EXPECT_TRUE(ShaderProgram::Build(*source, dialect, error).has_value()) << error;
    }
}

TEST(Shaders, VersionHeaderIsTheOnlyDifference) {
    const std::string core = ShaderSources::WithHeader(GlslDialect::Core330, "void main() {}\n");
    const std::string es = ShaderSources::WithHeader(GlslDialect::Es300, "void main() {}\n");
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(core.rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
    EXPECT_NE(es.find("precision highp float;"), std::string::npos);
}

TEST(Shaders, CompileAsGlsl330Core) {
    auto window = OpenHiddenWindow(GlApi::Core33);
    if (!window) BUSLINE_NO_GL("GL 3.3 core");
    EXPECT_FALSE(window->isEs());
    ExpectAllBuild(GlslDialect::Core330);
}

// On a real ES 3.0 context when SDL gives one; otherwise the core context
// compiles the ES dialect (Mesa accepts "#version 300 es" there).
TEST(Shaders, CompileAsGlslEs300) {
    auto window = OpenHiddenWindow(GlApi::Es30);
    if (window && window->isEs()) {
        RecordProperty("context", window->glDescription());
        ExpectAllBuild(GlslDialect::Es300);
        return;
    }
    window = OpenHiddenWindow(GlApi::Core33);
    if (!window) BUSLINE_NO_GL("GL 3.3 core");
    RecordProperty("context", "core fallback: " + window->glDescription());
    ExpectAllBuild(GlslDialect::Es300);
}

TEST(Shaders, CompileErrorNamesTheShaderAndDialect) {
    auto window = OpenHiddenWindow(GlApi::Core33);
    if (!window) BUSLINE_NO_GL("GL 3.3 core");
    // The vertex stage is valid, so the failure has to come from the fragment stage.
    const ShaderSource broken{"broken", "void main() { gl_Position = vec4(0.0); }", "void main() { undefined_call(); }"};
    std::string error;
    EXPECT_FALSE(ShaderProgram::Build(broken, GlslDialect::Core330, error).has_value());
    EXPECT_NE(error.find("broken shader (GLSL 3.30) fragment"), std::string::npos) << error;
}

}  // namespace
}  // namespace busline::test

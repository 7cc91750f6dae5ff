#pragma once
#include <string>
#include <string_view>

namespace busline {

// Shaders are written once in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; only the version header differs.
enum class GlslDialect { Core330, Es300 };

struct ShaderSource {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

class ShaderSources {
public:
    static constexpr int kMaxLights = 8;

    static std::string WithHeader(GlslDialect dialect, std::string_view body);
    // Lambert sun + point/spot lights + ambient + fog, tinted by vertex colour.
    static const ShaderSource& Lit();
    // A full-screen gradient from horizon to zenith with a sun disc.
    static const ShaderSource& Sky();
    // Screen-space quads: sprites, glyphs and fills.
    static const ShaderSource& Ui();
};

}  // namespace busline

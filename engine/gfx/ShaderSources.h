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

// The world's shaders light in linear colour and end with the same tone
// curve (ToDisplay), so meshes, fog, sky and rain meet without seams.
class ShaderSources {
public:
    static constexpr int kMaxLights = 8;

    static std::string WithHeader(GlslDialect dialect, std::string_view body);
    // Hemispheric ambient, the sun with its shadow map, point/spot lights,
    // a little specular (more on wet ground), emission and fog, tinted by vertex colour.
    static const ShaderSource& Lit();
    // Depth only, from the sun, for the shadow map.
    static const ShaderSource& ShadowDepth();
    // A full-screen gradient from horizon to zenith with a sun disc, clouds
    // turned by the backdrop's rotation, moon and stars at night, and fog.
    static const ShaderSource& Sky();
    // Rain streaks: thin camera-facing quads moved by time in the vertex shader.
    static const ShaderSource& Rain();
};

}  // namespace busline

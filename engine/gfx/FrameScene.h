#pragma once
#include <string>
#include <vector>

#include "core/Math.h"
#include "render/MeshIds.h"

namespace busline {

class MeshRenderer;

struct SceneLight {
    Vec3 position{0.0f};
    Vec3 color{1.0f};  // colour times intensity
    float range = 10.0f;
    Vec3 direction{0.0f, 0.0f, 1.0f};
    float cosHalfAngle = -2.0f;  // -2: a point light
};

struct DrawItem {
    const std::string* mesh = nullptr;
    MeshId meshId = 0;
    Mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    Color color;
    Vec3 emission{0.0f};  // linear
    bool unlit = false;
    bool transparent = false;
    bool receiveShadows = true;
    float distance = 0.0f;  // from the camera, for ordering
};

// A mesh drawn into the sun's shadow map.
struct ShadowCaster {
    const std::string* mesh = nullptr;
    MeshId meshId = 0;
    Mat4 model{1.0f};
};

struct SunShadow {
    bool enabled = false;
    bool soft = false;      // filtered edges (PCF); else one sample
    int resolution = 0;     // texels per side
    float distance = 0.0f;  // shadows fade out toward this distance from the camera
    float texelSize = 0.0f; // metres
    Mat4 viewProjection{1.0f};
    Vec3 center{0.0f};      // of the sphere of view it covers
    float radius = 0.0f;
    // Stands for the settled casters, their poses and meshes: while it and the
    // matrix hold, their depth drawn last time can be kept.
    std::uint64_t settledKey = 0;
};

struct RainView {
    static constexpr int kMaxDrops = 7000;

    bool active = false;
    int drops = 0;  // streaks to draw, at most kMaxDrops
    float radius = 20.0f;
    float height = 16.0f;
    float streakLength = 0.5f;
    Vec3 velocity{0.0f, -10.0f, 0.0f};
    Color color;
    // How far the drops have travelled, metres, wrapped per axis to the size of
    // the box so single precision holds up in long sessions.
    Vec3 travel{0.0f};
};

// Everything one frame draws, gathered from the world without touching GL.
// Light, sky and fog colours are in linear light (authored colours turned
// linear, times intensity); a DrawItem's colour stays as authored because
// the shader multiplies it by the vertex tint first.
struct FrameScene {
    bool hasCamera = false;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    bool drawSky = true;
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    Vec3 skyTop{0.3f, 0.5f, 0.8f};
    Vec3 skyHorizon{0.7f, 0.8f, 0.9f};
    float skyRotation = 0.0f;  // degrees, turns clouds and stars
    float cloudCover = 0.35f;  // 0 clear .. 1 overcast
    float overcast = 0.0f;     // how grey the weather makes the sky
    Vec3 flash{0.0f};          // lightning light added to sky and ambient now
    Vec3 towardSun{0.0f, 1.0f, 0.0f};
    Vec3 sunColor{0.0f};  // colour times intensity; zero with no sun
    Vec3 towardMoon{0.0f, 1.0f, 0.0f};
    Vec3 moonColor{0.0f};  // faint and unshadowed; only while the Sky's sun is down
    Vec3 ambient{0.2f};   // the authored ambient, the average of the two below
    Vec3 ambientSky{0.2f};     // lighting faces that look up
    Vec3 ambientGround{0.2f};  // and faces that look down (light bounced off the ground)
    float wetness = 0.0f;      // 0..1: rain darkens and glosses surfaces
    int fogMode = 0;  // 0 none, 1 linear, 2 exp, 3 exp2
    Vec3 fogParams{0.0f};
    Vec3 fogColor{0.5f};
    std::vector<SceneLight> lights;  // most useful first, at most the quality's pixel lights
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;  // farthest first
    SunShadow shadow;
    std::vector<ShadowCaster> casters;         // that moved lately
    std::vector<ShadowCaster> settledCasters;  // that have stood still a while
    RainView rain;
};

}  // namespace busline

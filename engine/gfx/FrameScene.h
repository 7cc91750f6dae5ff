#pragma once
#include <string>
#include <vector>

#include "core/Math.h"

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
    Mat4 model{1.0f};
    Color color;
    Vec3 emission{0.0f};
    bool unlit = false;
    bool transparent = false;
    float distance = 0.0f;  // from the camera, for ordering
};

// Everything one frame draws, gathered from the world without touching GL.
struct FrameScene {
    bool hasCamera = false;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    bool drawSky = true;
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    Vec3 skyTop{0.3f, 0.5f, 0.8f};
    Vec3 skyHorizon{0.7f, 0.8f, 0.9f};
    Vec3 towardSun{0.0f, 1.0f, 0.0f};
    Vec3 sunColor{0.0f};  // colour times intensity; zero with no sun
    Vec3 ambient{0.2f};
    int fogMode = 0;  // 0 none, 1 linear, 2 exp, 3 exp2
    Vec3 fogParams{0.0f};
    Vec3 fogColor{0.5f};
    std::vector<SceneLight> lights;  // nearest to the camera first
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;  // farthest first
};

}  // namespace busline

#pragma once
#include "core/Math.h"
#include "gfx/FrameScene.h"

namespace busline {

class Camera;
class Engine;
class World;

// Reads the world into a FrameScene: the camera (the first enabled "MainCamera",
// else the first enabled camera), the sun (from the Sky when there is one,
// else the first enabled directional Light), the nearest enabled point and
// spot lights, fog and ambient from RenderSettings (the Sky's ambient and fog
// colour win when present) and every enabled MeshRenderer.
class SceneGatherer {
public:
    static constexpr std::size_t kMaxLights = 8;

    static Camera* ChooseCamera(const World& world);
    // Reuses `out`'s storage, so a steady scene allocates nothing.
    static void Gather(Engine& engine, Vec2 viewportSize, FrameScene& out);

private:
    static void GatherLighting(Engine& engine, FrameScene& out);
    static void GatherLights(const World& world, FrameScene& out);
    static void GatherRenderers(Engine& engine, FrameScene& out);
};

}  // namespace busline

#pragma once
#include <array>
#include <cstdint>

#include "core/Math.h"
#include "gfx/FrameScene.h"
#include "render/RenderWorld.h"

namespace busline {

class Camera;
class Engine;
class World;

// Reads the world into a FrameScene: the camera (the first enabled "MainCamera",
// else the first enabled camera), the sun (from the Sky when there is one,
// else the first enabled directional Light), the point and spot lights that
// reach the view (as many as the quality level allows, the ones reaching
// furthest toward the camera first), fog and ambient from RenderSettings (the
// Sky's ambient and fog colour win when present), the weather (RainEffect,
// LightningEffect, an overcast sky when the Sky's sun is dimmed), every
// enabled MeshRenderer in view and, when the quality level has shadows and
// the sun is up, the sun's shadow frustum and the casters inside it.
class SceneGatherer {
public:
    static constexpr std::size_t kMaxLights = 8;

    static Camera* ChooseCamera(Engine& engine);
    // Reuses `out`'s storage, so a steady scene allocates nothing.
    static void Gather(Engine& engine, Vec2 viewportSize, FrameScene& out);

private:
    // True when the sun is allowed to cast shadows.
    static bool GatherLighting(Engine& engine, FrameScene& out);
    static void GatherWeather(Engine& engine, FrameScene& out);
    static void GatherLights(Engine& engine, FrameScene& out);
    static void FitShadow(Engine& engine, const Camera& camera, float aspect, FrameScene& out);
    // The planes renderers are tested against, and the settled casters' key as it adds up.
    struct RendererCull {
        std::array<Vec4, 6> view;
        std::array<Vec4, 6> shadow;
        std::uint64_t settledKey = 0;
    };
    // Moving renderers one by one; settled ones by their cell first.
    static void GatherRenderers(Engine& engine, FrameScene& out);
    static void AddRenderer(const RenderWorld& renderWorld, const RenderWorld::Drawable& d, RendererCull& cull, FrameScene& out);
};

}  // namespace busline

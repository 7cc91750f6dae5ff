#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/EngineSystem.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "render/MeshIds.h"

namespace busline {

class Camera;
class Engine;
class Light;
class LightningEffect;
class MeshRenderer;
class RainEffect;

// The mesh renderers, lights, cameras and weather effects that are on, kept
// as they enable and disable, so a frame reads them without searching the world. Each renderer keeps its
// world matrix and bounds, worked out again only when its transform's
// hierarchy version moves (the way the physics system mirrors bodies).
class RenderWorld : public EngineSystem {
public:
    struct Drawable {
        Ref<MeshRenderer> renderer;
        Mat4 model{1.0f};
        glm::mat3 normalMatrix{1.0f};  // the model's inverse transpose, for normals
        Vec3 center{0.0f};
        float radius = 0.0f;
        std::uint64_t version = ~std::uint64_t{0};
        std::string mesh;                 // the name the bounds were worked out for
        MeshId meshId = 0;                // of that name
        std::uint64_t meshGeneration = 0;  // of the mesh store then
        std::uint64_t movedAt = 0;         // the frame its pose or mesh last changed
    };

    // A renderer that has kept its pose and mesh this many frames counts as
    // settled: the city, parked things. What moves again is unsettled at once.
    static constexpr std::uint64_t kSettleFrames = 30;

    static RenderWorld& Of(Engine& engine);
    explicit RenderWorld(Engine& engine) : engine_(engine) {}

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(Light& light);
    void Remove(Light& light);
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(RainEffect& rain);
    void Remove(RainEffect& rain);
    void Add(LightningEffect& bolt);
    void Remove(LightningEffect& bolt);

    // Every renderer that is on, with its pose brought up to date; each call
    // is a frame.
    const std::vector<Drawable>& Drawables();
    bool Settled(const Drawable& d) const { return frame_ - d.movedAt >= kSettleFrames; }
    // Every light that is on, in the order they came on.
    const std::vector<Ref<Light>>& Lights();
    // The same for cameras and weather, in the order they came on.
    const std::vector<Ref<Camera>>& Cameras();
    const std::vector<Ref<RainEffect>>& Rains();
    const std::vector<Ref<LightningEffect>>& Bolts();
    std::size_t drawableCount() const { return drawables_.size(); }
    const MeshIds& meshIds() const { return meshIds_; }

private:
    void Refresh(Drawable& d);


    Engine& engine_;
    std::vector<Drawable> drawables_;
    std::uint64_t frame_ = 0;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<RainEffect>> rains_;
    std::vector<Ref<LightningEffect>> bolts_;
    MeshIds meshIds_;
};

}  // namespace busline

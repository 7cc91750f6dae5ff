#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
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
// as they enable and disable, so a frame reads them without searching the
// world. A renderer keeps its world matrix and bounds, worked out again only
// when its transform's hierarchy version moves (the way the physics system
// mirrors bodies). Renderers that stand still (the city, parked things) are
// filed once into a grid of ground cells, so a frame tests a cell against the
// view before its renderers and never looks at the ones far away; the first
// move takes one out of its cell again.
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

    // The settled renderers whose centres fall in one square of the ground,
    // and a box round all their bounds.
    struct Cell {
        Vec3 min{0.0f}, max{0.0f};
        std::vector<Drawable> drawables;
    };

    // A renderer that has kept its pose and mesh this many frames counts as
    // settled: the city, parked things. What moves again is unsettled at once.
    static constexpr std::uint64_t kSettleFrames = 30;
    // The side of a grid cell on the ground, in metres.
    static constexpr float kCellSize = 40.0f;

    static RenderWorld& Of(Engine& engine);
    explicit RenderWorld(Engine& engine) : engine_(engine) {}
    ~RenderWorld() override;
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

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

    // Starts a frame: the renderers that moved since the last are taken out
    // of their cells, the moving ones' poses brought up to date, and the ones
    // that have now settled filed into the grid.
    void BeginFrame();
    // The renderers that are on and not in the grid, posed for this frame.
    std::vector<Drawable>& Moving() { return moving_; }
    // The grid; a cell's renderers have not moved since they were filed.
    std::vector<Cell>& Cells() { return cells_; }
    // For a filed renderer whose mesh changed: its bounds and mesh worked
    // out again now, and out of the grid at the next frame.
    void Restate(Cell& cell, Drawable& d);
    bool Settled(const Drawable& d) const { return frame_ - d.movedAt >= kSettleFrames; }
    // Told by a filed renderer that its transform moved.
    void Wake(MeshRenderer& renderer);
    // Every light that is on, in the order they came on.
    const std::vector<Ref<Light>>& Lights();
    // The same for cameras and weather, in the order they came on.
    const std::vector<Ref<Camera>>& Cameras();
    const std::vector<Ref<RainEffect>>& Rains();
    const std::vector<Ref<LightningEffect>>& Bolts();
    std::size_t drawableCount() const { return moving_.size() + filed_; }
    std::size_t filedCount() const { return filed_; }
    const MeshIds& meshIds() const { return meshIds_; }

private:
    void Refresh(Drawable& d);
    std::vector<Drawable>& ListOf(const MeshRenderer& renderer);
    // Takes a renderer's drawable out of the list it is in.
    Drawable Take(MeshRenderer& renderer);
    void File(Drawable d);
    void Unfile(MeshRenderer& renderer);
    // Every filed renderer back to the moving list (the meshes were rebuilt).
    void UnfileAll();

    Engine& engine_;
    std::vector<Drawable> moving_;
    std::vector<Cell> cells_;
    std::unordered_map<std::uint64_t, int> cellAt_;  // by the cell's ground coordinates
    std::size_t filed_ = 0;
    std::vector<Ref<MeshRenderer>> woken_;
    std::uint64_t filedMeshes_ = 0;  // the mesh store's generation the filed bounds were worked out for
    std::uint64_t frame_ = 0;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<RainEffect>> rains_;
    std::vector<Ref<LightningEffect>> bolts_;
    MeshIds meshIds_;
};

}  // namespace busline

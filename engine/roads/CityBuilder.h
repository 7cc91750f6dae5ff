#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Math.h"
#include "roads/RoadLayout.h"

namespace busline {

// Turns a road layout into scene objects: road tiles, junction squares,
// "OnRoad" triggers, kerbs, pavements, buildings, the "GroundCollider"
// ground and the checkpoints. The objects come out parents first, ready for
// World::Adopt, all under `root`.
class CityBuilder {
public:
    static constexpr float kTileSize = 100.0f;
    static constexpr float kGroundCell = 8.0f;
    static constexpr float kKerbThickness = 0.3f;
    static constexpr float kKerbHeight = 0.25f;
    static constexpr float kPavementHeight = 0.15f;

    CityBuilder(const RoadLayout& layout, Transform& root) : layout_(layout), root_(root) {}

    std::vector<std::unique_ptr<GameObject>> Build();
    int checkpointCount() const { return checkpoints_; }

private:
    GameObject& Make(std::string name, Transform* parent, const std::string& tag = "Untagged");
    GameObject& Group(const std::string& name) { return Make(name, &root_); }
    // Boxes along a polyline: straight runs of at most maxLength metres.
    template <class F>
    void AlongPolyline(const std::vector<Vec3>& line, float maxLength, F&& makeBox);

    void BuildRoadSurface(Transform& group);
    void BuildTriggers(Transform& group);
    void BuildKerbsAndPavements(Transform& kerbs, Transform& pavements);
    void BuildBuildings(Transform& group);
    bool Overlaps(const Vec3& centre, const Vec3& tangent, const MapPlot& plot, float pavement) const;
    void BuildGround(Transform& group);
    void BuildCheckpoints(Transform& group);
    void AddTiles(const class TileMeshes& meshes, Transform& group, const std::string& prefix, const std::string& tag,
                  const std::string& mesh, const Color& color);

    const RoadLayout& layout_;
    Transform& root_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    int checkpoints_ = 0;
};

}  // namespace busline

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Math.h"
#include "roads/RoadLayout.h"

namespace busline {

class CityScenery;
class MeshStore;
class TileMeshes;
class TiledMesh;

// Turns a road layout into scene objects: road tiles, junction squares,
// "OnRoad" triggers, kerbs, pavements, buildings, the ground, the
// "GroundCol" volumes well off the streets and the checkpoints. The objects come out parents first, ready for
// World::Adopt, all under `root`.
//
// What they look like is batched per 100 m tile into meshes registered in
// `meshes` under `meshPrefix`: each road tile draws its asphalt, markings,
// kerbs and pavements ("Street i,k" objects where a tile has walk but no
// asphalt); "Block i,k" objects draw the buildings; "Props i,k" under the
// "City Props" group (a DetailDistance component) the trees and street
// furniture near the camera; "Windows i,k" and "Light Pool i,k" under the
// "Night Lights" group (a NightLights component) glow after dusk. Collision
// shapes are built apart from these and do not depend on them.
class CityBuilder {
public:
    static constexpr float kTileSize = 100.0f;
    // The physics layer of everything built here: what drives the lanes on
    // rails (the traffic) can be kept from touching it.
    static constexpr int kCityLayer = 9;
    static constexpr float kGroundCell = 8.0f;
    static constexpr float kKerbThickness = 0.3f;
    static constexpr float kKerbHeight = 0.25f;
    static constexpr float kPavementHeight = 0.15f;
    static constexpr float kGroundDepth = 0.08f;  // the drawn grass, under the road level

    CityBuilder(const RoadLayout& layout, Transform& root, MeshStore& meshes, std::string meshPrefix);
    ~CityBuilder();

    std::vector<std::unique_ptr<GameObject>> Build();
    int checkpointCount() const { return checkpoints_; }
    int offStreetVolumeCount() const { return offStreetVolumes_; }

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
    void BuildOffStreetGround(Transform& group);
    void BuildCheckpoints(Transform& group);
    void BuildDrawnTiles(Transform& streets, Transform& blocks, Transform& props, Transform& night);

    // Collider tiles, each drawing the registered mesh `mesh i,k`.
    void AddTiles(const TileMeshes& meshes, Transform& group, const std::string& prefix, const std::string& tag,
                  const std::string& mesh);
    // Renderer-only objects for the tiles of `tiles` not in `skip`.
    void AddDrawn(TiledMesh& tiles, Transform& group, const std::string& prefix, const std::string& mesh, bool shadows,
                  const TileMeshes* skip);
    std::string MeshName(const std::string& kind, int i, int k) const;

    const RoadLayout& layout_;
    Transform& root_;
    MeshStore& meshes_;
    std::string meshPrefix_;
    std::unique_ptr<CityScenery> scenery_;
    std::unique_ptr<TileMeshes> roadTiles_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    int checkpoints_ = 0;
    int offStreetVolumes_ = 0;
};

}  // namespace busline

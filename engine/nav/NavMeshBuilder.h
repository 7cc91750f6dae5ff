#pragma once
// Turns walkable geometry into a tiled navmesh. Tiles keep the build of a whole
// city bounded in memory and let a later rebuild touch only the tiles that changed.
#include <cstdint>

#include "nav/NavMesh.h"
#include "nav/NavMeshInput.h"

namespace busline {

struct NavMeshSettings {
    float cellSize = 0.25f;   // metres, horizontal voxel size
    float cellHeight = 0.1f;  // metres; also the worst error of the surface height
    float agentRadius = 0.35f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    // Recast also rejects slopes rising more than agentMaxClimb over two cells,
    // about 39 degrees with these defaults.
    float agentMaxSlopeDegrees = 45.0f;
    float tileSize = 48.0f;               // metres
    float maxEdgeLength = 12.0f;          // metres
    float maxSimplificationError = 1.3f;  // cells
    float minRegionSize = 8.0f;           // cells across; smaller islands are dropped
    float mergeRegionSize = 20.0f;        // cells across
    float detailSampleDistance = 6.0f;    // cells
    float detailSampleMaxError = 1.0f;    // cells of height

    uint64_t Hash() const;
};

class NavMeshBuilder {
public:
    // Throws std::invalid_argument for settings that cannot build anything.
    explicit NavMeshBuilder(const NavMeshSettings& settings = {});

    // Throws std::invalid_argument for empty input and NavMeshError when the map
    // does not fit the tile grid or Recast fails on a tile (the message names it).
    NavMesh Build(const NavMeshInput& input) const;

    // Key for caching a bake: changes with the geometry and with every setting.
    uint64_t CacheKey(const NavMeshInput& input) const;

    const NavMeshSettings& Settings() const { return settings_; }

private:
    NavMeshSettings settings_;
};

}  // namespace busline

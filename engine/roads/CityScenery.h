#pragma once
#include <vector>

#include "core/Math.h"
#include "roads/RoadLayout.h"
#include "roads/StreetFurniture.h"
#include "roads/TiledMesh.h"

namespace busline {

class TileMeshes;

// What the city looks like, gathered into tiles while its colliders are
// built: the asphalt with its markings, kerbs and pavements; buildings;
// trees and street furniture; lit windows and lamp lenses; light pools under
// the lamps. Only drawn: nothing here collides.
class CityScenery {
public:
    struct Sizes {
        float kerbThickness;
        float kerbHeight;
        float pavementHeight;
        float groundDepth;  // the drawn ground, under the road level
    };

    CityScenery(const RoadLayout& layout, float tileSize, Sizes sizes);

    // The road colliders' own quads, each in its collider's tile, joined into
    // long runs where they carry straight on.
    void AddAsphalt(const TileMeshes& roads);
    // A plot's buildings around `centre`, their fronts facing the road on the plot's side.
    void AddBuilding(const MapPlot& plot, int plotIndex, const Vec3& centre, const Vec3& tangent, float side);
    // Markings, kerbs, pavements, then the furniture kept clear of the buildings added so far.
    void AddStreets();

    TiledMesh& street() { return street_; }
    TiledMesh& blocks() { return blocks_; }
    TiledMesh& props() { return props_; }
    TiledMesh& night() { return night_; }
    TiledMesh& pools() { return pools_; }

private:
    void AddFurniture();

    const RoadLayout& layout_;
    Sizes sizes_;
    std::vector<Footprint> footprints_;
    TiledMesh street_;
    TiledMesh blocks_;
    TiledMesh props_;
    TiledMesh night_;
    TiledMesh pools_;
};

}  // namespace busline

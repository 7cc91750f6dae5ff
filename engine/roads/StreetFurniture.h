#pragma once
#include <string>
#include <vector>

#include "core/Math.h"
#include "roads/RoadLayout.h"
#include "roads/RoadProximity.h"

namespace busline {

// One piece of street furniture or a tree: a CityMeshes unit mesh, where it
// stands, its heading (its +Z turned to this yaw, radians) and its size in
// metres over the unit mesh.
struct PropPlacement {
    std::string mesh;
    Vec3 position{0.0f};
    float yaw = 0.0f;
    float scale = 1.0f;
    Vec3 tint{1.0f};
};

// A building's ground plan, to keep trees and benches off it.
struct Footprint {
    Vec3 centre{0.0f};
    Vec3 along{kForward};  // unit, horizontal
    Vec2 half{1.0f};       // half extents along and across

    // Metres from the plan's edge (negative inside).
    float Distance(const Vec3& point) const;
};

// Where the city's trees, lamps, benches, bins and traffic lights stand:
// lamps behind each pavement with their heads over the kerb, street trees
// in the gaps between buildings, park trees where the ground opens out,
// signals where the layout says a junction is signalled and a planted roundabout island. Chosen
// from the map alone (StableNoise), never on a road, a building or one of
// the map's clearings.
class StreetFurniture {
public:
    StreetFurniture(const RoadLayout& layout, std::vector<Footprint> buildings, float kerbThickness);

    std::vector<PropPlacement> Plan() const;

private:
    void Lamps(std::vector<PropPlacement>& out) const;
    void StreetTrees(std::vector<PropPlacement>& out) const;
    void ParkTrees(std::vector<PropPlacement>& out) const;
    void Signals(std::vector<PropPlacement>& out) const;
    void Islands(std::vector<PropPlacement>& out) const;

    bool NearBuilding(const Vec3& point, float within) const;
    // Far enough from every road, building and prop already placed.
    bool Free(const Vec3& point, float fromRoad, float fromBuilding, float fromProps,
              const std::vector<PropPlacement>& placed) const;
    static PropPlacement Tree(const Vec3& at, int a, int b);

    const RoadLayout& layout_;
    std::vector<Footprint> buildings_;
    RoadProximity roads_;
    float kerb_;
};

}  // namespace busline

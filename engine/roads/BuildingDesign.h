#pragma once
#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "roads/RoadMap.h"

namespace busline {

enum class BuildingKind { Apartment, Office, Shop, House };

// How one building on a plot looks, picked from the plot's index and size
// alone, so the same map always builds the same street. In the plot's own
// frame: x along the frontage (the plot runs from -width/2 to width/2), y up,
// z out of the front facade towards the road (the facade at z = 0, the back
// at z = -depth).
struct BuildingDesign {
    BuildingKind kind = BuildingKind::Apartment;
    float x0 = 0.0f, x1 = 0.0f;  // frontage
    float depth = 10.0f;
    float setback = 2.0f;  // open ground between the facade and the pavement
    int floors = 1;
    float floorHeight = 3.0f;
    float groundFloor = 3.0f;  // shops have a taller one
    Vec3 wall{0.8f};
    Vec3 trim{0.9f};
    Vec3 roof{0.4f};
    Vec3 accent{0.7f, 0.2f, 0.2f};  // awning and sign
    std::uint32_t seed = 0;         // per-window choices

    float width() const { return x1 - x0; }
    float wallHeight() const { return groundFloor + static_cast<float>(floors - 1) * floorHeight; }

    // One building per plot, or two narrower ones side by side on wide plots
    // of shops and houses. Heights follow the plot's within a floor or so.
    static std::vector<BuildingDesign> ForPlot(const MapPlot& plot, int plotIndex);
};

}  // namespace busline

#pragma once
#include <cstdint>
#include <vector>

#include "core/EngineSystem.h"
#include "core/Math.h"

namespace busline {

class Engine;

// One road as minimaps draw it: its centreline on the ground (x, z in
// metres) and its full width.
struct MinimapRoad {
    std::vector<Vec2> points;
    float width = 0.0f;
};

// The ground shapes every minimap draws. Whoever builds the roads fills it
// at load, clearing it first; the HUD only reads it, so it needs nothing of
// the roads themselves. Drawings rebuild when revision() changes.
class MinimapGeometry : public EngineSystem {
public:
    // The engine's geometry, added (empty) on first use.
    static MinimapGeometry& Of(Engine& engine);

    void Clear();
    // Heights are ignored. A line of fewer than two points or a width that
    // is not positive adds nothing.
    void AddRoad(const std::vector<Vec3>& centreline, float width);

    const std::vector<MinimapRoad>& roads() const { return roads_; }
    bool empty() const { return roads_.empty(); }
    std::uint64_t revision() const { return revision_; }

private:
    std::vector<MinimapRoad> roads_;
    std::uint64_t revision_ = 0;
};

}  // namespace busline

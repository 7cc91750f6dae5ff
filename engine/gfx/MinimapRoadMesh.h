#pragma once
#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "hud/Minimap.h"

namespace busline {

class MinimapGeometry;

// The minimap's roads as ribbons on the ground, built once from the
// geometry and cut each frame to what is near the map's centre.
class MinimapRoadMesh {
public:
    static constexpr int kCapSegments = 12;

    // Rebuilds when the geometry changed since the last call.
    void Sync(const MinimapGeometry& geometry);
    // Appends, in map space, triangles (three corners each) of the roads
    // that come within `reachMetres` of the centre, each side widened by
    // `extraMetres` (for the outline drawn under the road), with round ends.
    void Emit(const MinimapFrame& frame, float reachMetres, float extraMetres, std::vector<Vec2>& out) const;
    std::size_t roadCount() const { return ribbons_.size(); }

private:
    struct Ribbon {
        std::vector<Vec2> points;
        std::vector<Vec2> sides;  // per point: the offset to the left edge for a half width of 1
        float halfWidth = 0.0f;
        Vec2 low{0.0f}, high{0.0f};
    };
    static Ribbon Build(const std::vector<Vec2>& points, float width);
    static void Cap(const MinimapFrame& frame, Vec2 at, float radius, std::vector<Vec2>& out);

    std::vector<Ribbon> ribbons_;
    std::uint64_t revision_ = 0;
    bool built_ = false;
};

}  // namespace busline

/*
 * Stores road centrelines flattened to the ground and counts each real change in revision_. Input
 * that adds or removes nothing leaves the count alone, so drawings are not rebuilt for it.
 */
#include "hud/MinimapGeometry.h"

#include <cmath>
#include <memory>

#include "core/Engine.h"

namespace busline {

MinimapGeometry& MinimapGeometry::Of(Engine& engine) {
    if (auto* existing = engine.system<MinimapGeometry>()) return *existing;
    return engine.AddSystem(std::make_unique<MinimapGeometry>());
}

void MinimapGeometry::Clear() {
    if (roads_.empty()) return;
    roads_.clear();
    ++revision_;
}

void MinimapGeometry::AddRoad(const std::vector<Vec3>& centreline, float width) {
    if (centreline.size() < 2 || !(width > 0.0f) || !std::isfinite(width)) return;
    MinimapRoad road;
    road.width = width;
    road.points.reserve(centreline.size());
    for (const Vec3& p : centreline) {
        const Vec2 ground{p.x, p.z};
        // Repeated points give a segment no direction.
        if (road.points.empty() || glm::distance(road.points.back(), ground) > 1e-3f) road.points.push_back(ground);
    }
    // A line that only climbs collapses to one ground point and is dropped here.
    if (road.points.size() < 2) return;
    roads_.push_back(std::move(road));
    ++revision_;
}

}  // namespace busline

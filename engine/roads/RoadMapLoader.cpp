#include "roads/RoadMapLoader.h"

#include <set>

#include "core/AssetDatabase.h"
#include "core/LoadContext.h"
#include "roads/RoadLayout.h"

namespace busline {
namespace {


// Fails at /<list>/<index>/<field>.
[[noreturn]] void FailAt(LoadContext& ctx, const char* list, std::size_t index, const char* field, const std::string& message) {
    PathScope a(ctx, list);
    PathScope b(ctx, std::to_string(index));
    PathScope c(ctx, field);
    ctx.Fail(message);
}

constexpr float kMinLaneWidth = 2.5f;
constexpr float kMaxLaneWidth = 8.0f;
constexpr int kMaxLanes = 8;

}  // namespace

RoadMap RoadMapLoader::Load(AssetDatabase& assets, const std::string& name) {
    const std::string relative = PathOf(name);
    if (!assets.Exists(relative)) throw LoadError(assets.Resolve(relative).string() + ": no such road description");
    return Parse(assets.Document(relative), assets.Resolve(relative).string());
}

RoadMap RoadMapLoader::Parse(const Json& document, const std::string& file) {
    DataFileContext ctx(file, nullptr);
    RoadMap map;
    RecordType<RoadMap>::Get().Load(map, document, ctx);
    Check(map, file);
    return map;
}

void RoadMapLoader::Check(const RoadMap& map, const std::string& file) {
    DataFileContext ctx(file, nullptr);
    if (map.nodes.empty()) {
        PathScope p(ctx, "nodes");
        ctx.Fail("a map needs at least one node");
    }
    if (map.pavementWidth < 0.0f) {
        PathScope p(ctx, "pavementWidth");
        ctx.Fail("must not be negative");
    }
    if (map.checkpointSpacing <= 0.0f) {
        PathScope p(ctx, "checkpointSpacing");
        ctx.Fail("must be positive");
    }
    std::set<std::string> nodeIds, roadIds;
    for (std::size_t i = 0; i < map.nodes.size(); ++i) {
        if (map.nodes[i].id.empty()) FailAt(ctx, "nodes", i, "id", "a node needs an id");
        if (!nodeIds.insert(map.nodes[i].id).second) FailAt(ctx, "nodes", i, "id", "duplicate node id \"" + map.nodes[i].id + "\"");
    }
    for (std::size_t i = 0; i < map.roads.size(); ++i) {
        const MapRoad& r = map.roads[i];
        if (r.id.empty()) FailAt(ctx, "roads", i, "id", "a road needs an id");
        if (!roadIds.insert(r.id).second) FailAt(ctx, "roads", i, "id", "duplicate road id \"" + r.id + "\"");
        if (!nodeIds.count(r.from)) FailAt(ctx, "roads", i, "from", "unknown node \"" + r.from + "\"");
        if (!nodeIds.count(r.to)) FailAt(ctx, "roads", i, "to", "unknown node \"" + r.to + "\"");
        if (r.from == r.to) FailAt(ctx, "roads", i, "to", "a road cannot end where it starts");
        if (r.lanes < 1 || r.lanes > kMaxLanes) FailAt(ctx, "roads", i, "lanes", "lanes must be 1 to " + std::to_string(kMaxLanes));
        if (r.lanes == 1 && !r.oneWay) FailAt(ctx, "roads", i, "lanes", "a two-way road needs at least 2 lanes");
        if (r.laneWidth < kMinLaneWidth || r.laneWidth > kMaxLaneWidth)
            FailAt(ctx, "roads", i, "laneWidth", "lane width must be 2.5 to 8 m");
        if (!r.control.empty() && r.arcRadius != 0.0f) FailAt(ctx, "roads", i, "arcRadius", "a road is either a Bezier or an arc, not both");
    }
    const RoadLayout layout(map);
    for (std::size_t i = 0; i < map.roads.size(); ++i) {
        const MapRoad& r = map.roads[i];
        if (r.arcRadius == 0.0f) continue;
        const Vec3 a = map.nodes[static_cast<std::size_t>(layout.NodeIndex(r.from))].position;
        const Vec3 b = map.nodes[static_cast<std::size_t>(layout.NodeIndex(r.to))].position;
        if (2.0f * std::abs(r.arcRadius) < glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)) - 0.01f)
            FailAt(ctx, "roads", i, "arcRadius", "radius too small to join its nodes");
    }
    for (std::size_t i = 0; i < map.plots.size(); ++i) {
        const MapPlot& p = map.plots[i];
        const int road = layout.RoadIndex(p.road);
        if (road < 0) FailAt(ctx, "plots", i, "road", "unknown road \"" + p.road + "\"");
        if (p.side != "left" && p.side != "right") FailAt(ctx, "plots", i, "side", "side is \"left\" or \"right\"");
        if (p.at < 0.0f || p.at > layout.roads()[static_cast<std::size_t>(road)].line.length())
            FailAt(ctx, "plots", i, "at", "beyond the end of road \"" + p.road + "\"");
        if (p.width <= 0.0f) FailAt(ctx, "plots", i, "width", "must be positive");
        if (p.depth <= 0.0f) FailAt(ctx, "plots", i, "depth", "must be positive");
        if (p.height <= 0.0f) FailAt(ctx, "plots", i, "height", "must be positive");
    }
    for (std::size_t i = 0; i < map.clearings.size(); ++i)
        if (map.clearings[i].radius <= 0.0f) FailAt(ctx, "clearings", i, "radius", "must be positive");
}

}  // namespace busline

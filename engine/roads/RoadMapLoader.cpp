/*
 * Turns a JSON road description into a RoadMap and refuses it at the first fault found. Load finds
 * the document and hands it to Parse, which fills the record through its type description and runs
 * Check before returning it. Check goes from cheap tests to costly ones: list sizes and plain
 * ranges first, then ids and the references between records, and last the tests that need real
 * road lengths, for which it builds a RoadLayout of its own. The small helpers before it differ
 * mainly in how much of the JSON path they add to the shared LoadContext.
 */
#include "roads/RoadMapLoader.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <set>

#include "core/AssetDatabase.h"
#include "core/LoadContext.h"
#include "roads/RoadLayout.h"

namespace busline {
namespace {


// Fails at /<list>/<index>/<field>.
[[noreturn]] void FailAt(LoadContext& ctx, const char* list, std::size_t index, const char* field, const std::string& message) {
    // The scopes nest in the order they are declared, which gives a path such as /roads/3/to. They
    // have to be named locals, still alive when Fail is called, or their step would be gone from
    // the message.
    PathScope a(ctx, list);
    PathScope b(ctx, std::to_string(index));
    PathScope c(ctx, field);
    ctx.Fail(message);
}

// The lane width message in Check spells these two limits out as 2.5 and 8, so it has to change
// along with them.
constexpr float kMinLaneWidth = 2.5f;
constexpr float kMaxLaneWidth = 8.0f;
constexpr int kMaxLanes = 8;

// Bounds a real city meets with room to spare; together they keep the
// loader's time and memory bounded whatever a file says (assets/maps/README.md).
constexpr float kMaxHorizontal = 2500.0f;  // |x| and |z| of every point, metres
constexpr float kMaxVertical = 500.0f;     // |y|
constexpr std::size_t kMaxNodes = 4000;
constexpr std::size_t kMaxRoads = 4000;
constexpr std::size_t kMaxPlots = 10000;
constexpr std::size_t kMaxClearings = 500;
constexpr std::size_t kMaxDriveways = 500;
constexpr std::size_t kMaxControlPoints = 16;
constexpr float kMaxTotalRoadLength = 100000.0f;  // metres of centreline, all roads
// Building walls cost memory by their area: the sum over plots of perimeter times height.
constexpr float kMaxTotalFacade = 1.5e7f;  // square metres
constexpr float kMaxArcRadius = 20000.0f;

struct Bound {
    const char* field;
    float value, lo, hi;
};

// Both ends of the range are allowed. The test asks whether the value is inside, not whether it is
// outside, so a NaN, which compares false with everything, is refused as well. Only the field name
// is added to the path here: a direct call gives /groundDrop, a call through CheckBounds gives
// /plots/4/width.
void CheckBound(LoadContext& ctx, const Bound& b) {
    if (b.value >= b.lo && b.value <= b.hi) return;
    PathScope p(ctx, b.field);
    char text[160];
    std::snprintf(text, sizeof text, "%g is outside %g to %g", static_cast<double>(b.value), static_cast<double>(b.lo),
                  static_cast<double>(b.hi));
    ctx.Fail(text);
}

void CheckBounds(LoadContext& ctx, const char* list, std::size_t index, std::initializer_list<Bound> bounds) {
    PathScope a(ctx, list);
    PathScope b(ctx, std::to_string(index));
    for (const Bound& bound : bounds) CheckBound(ctx, bound);
}

// Adds nothing to the path, so the caller must open it first; node positions and control points
// sit at different depths. As in CheckBound, a NaN coordinate counts as outside.
void CheckPoint(LoadContext& ctx, const Vec3& p) {
    const bool inside = std::abs(p.x) <= kMaxHorizontal && std::abs(p.z) <= kMaxHorizontal && std::abs(p.y) <= kMaxVertical;
    if (inside) return;
    char text[200];
    std::snprintf(text, sizeof text, "(%g, %g, %g) is outside the map's bounds (|x|, |z| up to %g m, |y| up to %g m)",
                  static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                  static_cast<double>(kMaxHorizontal), static_cast<double>(kMaxVertical));
    ctx.Fail(text);
}

void CheckPointAt(LoadContext& ctx, const char* list, std::size_t index, const char* field, const Vec3& p) {
    PathScope a(ctx, list);
    PathScope b(ctx, std::to_string(index));
    PathScope c(ctx, field);
    CheckPoint(ctx, p);
}

void CheckCount(LoadContext& ctx, const char* list, std::size_t count, std::size_t most) {
    if (count <= most) return;
    PathScope p(ctx, list);
    ctx.Fail(std::to_string(count) + " entries; a map may have " + std::to_string(most));
}

}  // namespace

// Existence is tested before the document is read, so a mistyped map name gives a message with the
// full path that was tried.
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

// The order matters. The list sizes come first and so limit the work of every loop below, and the
// later blocks index vectors with lookups that the earlier ones have shown to be valid.
void RoadMapLoader::Check(const RoadMap& map, const std::string& file) {
    DataFileContext ctx(file, nullptr);
    if (map.nodes.empty()) {
        PathScope p(ctx, "nodes");
        ctx.Fail("a map needs at least one node");
    }
    CheckCount(ctx, "nodes", map.nodes.size(), kMaxNodes);
    CheckCount(ctx, "roads", map.roads.size(), kMaxRoads);
    CheckCount(ctx, "plots", map.plots.size(), kMaxPlots);
    CheckCount(ctx, "clearings", map.clearings.size(), kMaxClearings);
    CheckCount(ctx, "driveways", map.driveways.size(), kMaxDriveways);
    CheckBound(ctx, {"pavementWidth", map.pavementWidth, 0.0f, 10.0f});
    CheckBound(ctx, {"checkpointSpacing", map.checkpointSpacing, 10.0f, 5000.0f});
    CheckBound(ctx, {"groundDrop", map.groundDrop, 0.0f, 100.0f});
    CheckBound(ctx, {"groundMargin", map.groundMargin, 0.0f, 500.0f});
    for (std::size_t i = 0; i < map.nodes.size(); ++i) CheckPointAt(ctx, "nodes", i, "position", map.nodes[i].position);
    for (std::size_t i = 0; i < map.clearings.size(); ++i) {
        CheckPointAt(ctx, "clearings", i, "position", map.clearings[i].position);
        CheckBounds(ctx, "clearings", i, {{"radius", map.clearings[i].radius, 0.01f, 1000.0f}});
    }
    std::set<std::string> nodeIds, roadIds;
    for (std::size_t i = 0; i < map.nodes.size(); ++i) {
        if (map.nodes[i].id.empty()) FailAt(ctx, "nodes", i, "id", "a node needs an id");
        // insert returns false in `second` when the id is already in the set, so one call both
        // records the id and finds a duplicate. The set is complete before the roads are checked,
        // so a road may name any node whatever the order in the file.
        if (!nodeIds.insert(map.nodes[i].id).second) FailAt(ctx, "nodes", i, "id", "duplicate node id \"" + map.nodes[i].id + "\"");
    }
    for (std::size_t i = 0; i < map.roads.size(); ++i) {
        const MapRoad& r = map.roads[i];
        if (r.id.empty()) FailAt(ctx, "roads", i, "id", "a road needs an id");
        if (!roadIds.insert(r.id).second) FailAt(ctx, "roads", i, "id", "duplicate road id \"" + r.id + "\"");
        // Both ends must be known nodes by the time this loop is done: the arc check further down
        // uses the results of NodeIndex as vector indices without testing them.
        if (!nodeIds.count(r.from)) FailAt(ctx, "roads", i, "from", "unknown node \"" + r.from + "\"");
        if (!nodeIds.count(r.to)) FailAt(ctx, "roads", i, "to", "unknown node \"" + r.to + "\"");
        if (r.from == r.to) FailAt(ctx, "roads", i, "to", "a road cannot end where it starts");
        if (r.lanes < 1 || r.lanes > kMaxLanes) FailAt(ctx, "roads", i, "lanes", "lanes must be 1 to " + std::to_string(kMaxLanes));
        if (r.lanes == 1 && !r.oneWay) FailAt(ctx, "roads", i, "lanes", "a two-way road needs at least 2 lanes");
        if (r.laneWidth < kMinLaneWidth || r.laneWidth > kMaxLaneWidth)
            FailAt(ctx, "roads", i, "laneWidth", "lane width must be 2.5 to 8 m");
        // Zero stands for "no arc", so the comparison is exact, as it is in the arc check below.
        if (!r.control.empty() && r.arcRadius != 0.0f) FailAt(ctx, "roads", i, "arcRadius", "a road is either a Bezier or an arc, not both");
        if (r.control.size() > kMaxControlPoints)
            FailAt(ctx, "roads", i, "control", "at most " + std::to_string(kMaxControlPoints) + " control points");
        // A control point's path, such as /roads/3/control/1, has one step more than CheckPointAt
        // can build, so the scopes are opened by hand.
        for (std::size_t k = 0; k < r.control.size(); ++k) {
            PathScope a(ctx, "roads");
            PathScope b(ctx, std::to_string(i));
            PathScope c(ctx, "control");
            PathScope d(ctx, std::to_string(k));
            CheckPoint(ctx, r.control[k]);
        }
        CheckBounds(ctx, "roads", i, {{"arcRadius", r.arcRadius, -kMaxArcRadius, kMaxArcRadius}});
    }
    // Built only now, when ids are unique, end nodes exist and counts and coordinates are within
    // limits. It supplies the centreline lengths, which for a curved road can't be had from its
    // nodes alone.
    const RoadLayout layout(map);
    float totalLength = 0.0f;
    for (const LaidRoad& road : layout.roads()) totalLength += road.line.length();
    if (totalLength > kMaxTotalRoadLength) {
        PathScope p(ctx, "roads");
        ctx.Fail("the roads are " + std::to_string(static_cast<long long>(totalLength / 1000.0f)) +
                 " km long together; a map may have " + std::to_string(static_cast<long long>(kMaxTotalRoadLength / 1000.0f)) +
                 " km");
    }
    // No circle can join two points further apart than its diameter. Nodes 100 m apart need a
    // radius of about 50: with 49, 98 is less than 99.99 and the road is refused. Heights are left
    // out because the distance is measured on the ground plane, the sign of the radius only gives
    // the side, and the centimetre of slack lets an exact half circle survive rounding.
    for (std::size_t i = 0; i < map.roads.size(); ++i) {
        const MapRoad& r = map.roads[i];
        if (r.arcRadius == 0.0f) continue;
        const Vec3 a = map.nodes[static_cast<std::size_t>(layout.NodeIndex(r.from))].position;
        const Vec3 b = map.nodes[static_cast<std::size_t>(layout.NodeIndex(r.to))].position;
        if (2.0f * std::abs(r.arcRadius) < glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)) - 0.01f)
            FailAt(ctx, "roads", i, "arcRadius", "radius too small to join its nodes");
    }
    // Each plot adds its perimeter times its height, so one of 20 by 15 by 10 m adds 700 square
    // metres. The largest plot the bounds allow adds 800,000, so the nineteenth of that size
    // breaks the limit long before the plot count does.
    double facade = 0.0;
    for (std::size_t i = 0; i < map.plots.size(); ++i) {
        const MapPlot& p = map.plots[i];
        // RoadIndex gives a negative number for an unknown road, which must be caught before it is
        // cast to an index for the length test.
        const int road = layout.RoadIndex(p.road);
        if (road < 0) FailAt(ctx, "plots", i, "road", "unknown road \"" + p.road + "\"");
        if (p.side != "left" && p.side != "right") FailAt(ctx, "plots", i, "side", "side is \"left\" or \"right\"");
        if (p.at < 0.0f || p.at > layout.roads()[static_cast<std::size_t>(road)].line.length())
            FailAt(ctx, "plots", i, "at", "beyond the end of road \"" + p.road + "\"");
        CheckBounds(ctx, "plots", i,
                    {{"width", p.width, 1.0f, 200.0f},
                     {"depth", p.depth, 1.0f, 200.0f},
                     {"height", p.height, 1.0f, 1000.0f},
                     {"setback", p.setback, 0.0f, 100.0f}});
        facade += 2.0 * (static_cast<double>(p.width) + p.depth) * p.height;
    }
    if (facade > kMaxTotalFacade) {
        PathScope p(ctx, "plots");
        ctx.Fail("the buildings have " + std::to_string(static_cast<long long>(facade / 1e6)) +
                 " km2 of walls together; a map may have " + std::to_string(static_cast<long long>(kMaxTotalFacade / 1e6)) + " km2");
    }
    // Together these tests leave 0 <= from < to <= length. That is why `from` has no upper test of
    // its own and `to` no lower one.
    for (std::size_t i = 0; i < map.driveways.size(); ++i) {
        const MapDriveway& d = map.driveways[i];
        const int road = layout.RoadIndex(d.road);
        if (road < 0) FailAt(ctx, "driveways", i, "road", "unknown road \"" + d.road + "\"");
        if (d.side != "left" && d.side != "right") FailAt(ctx, "driveways", i, "side", "side is \"left\" or \"right\"");
        if (d.from < 0.0f) FailAt(ctx, "driveways", i, "from", "before the start of road \"" + d.road + "\"");
        if (d.to <= d.from) FailAt(ctx, "driveways", i, "to", "a driveway ends after it starts");
        if (d.to > layout.roads()[static_cast<std::size_t>(road)].line.length())
            FailAt(ctx, "driveways", i, "to", "beyond the end of road \"" + d.road + "\"");
    }
}

}  // namespace busline

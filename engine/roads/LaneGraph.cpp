/*
 * Turns the road layout into a directed graph of lanes and answers queries on it. Road lanes come
 * first, each with its own start and end vertex; connectors then curve across the junctions
 * between those vertices, and overlapping connectors are noted as conflicts. A segment grid over
 * the finished lanes speeds up the nearest-point searches, with a full scan for positions it does
 * not cover. Route snaps both ends to lanes, finds the vertices' shortest path and stitches the
 * lane slices into one polyline with its length and curvature.
 */
#include "roads/LaneGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "roads/RoadLayout.h"

namespace busline {
namespace {

constexpr float kJoinTolerance = 0.05f;
constexpr float kConnectorStep = 3.0f;
constexpr float kHandleShare = 0.4f;  // Bezier handle length over the gap

Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

// Horizontal unit vector; points that coincide on the ground plan give kForward instead of a
// division by zero.
Vec3 Direction(const Vec3& from, const Vec3& to) {
    const Vec3 d = Flat(to - from);
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : kForward;
}

// Closest point on segment ab to p, as a fraction of ab.
float ProjectOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);

float Cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }

// Ground-plane distance between segments ab and cd.
float SegmentDistance(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const Vec3 ab = Flat(b - a), cd = Flat(d - c), ac = Flat(c - a);
    const float denom = Cross2(ab, cd);
    if (std::abs(denom) > 1e-9f) {
        // Where the two lines cross, as fractions of ab and cd; the segments themselves cross only
        // if both lie in 0..1.
        const float t = Cross2(ac, cd) / denom, u = Cross2(ac, ab) / denom;
        if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f) return 0.0f;
    }
    auto pointToSegment = [](const Vec3& p, const Vec3& s0, const Vec3& s1) {
        const Vec3 q = glm::mix(s0, s1, ProjectOnSegment(p, s0, s1));
        return glm::length(Flat(p - q));
    };
    // Segments that do not cross are nearest at an end of one of them, so four point tests are
    // enough.
    return std::min({pointToSegment(a, c, d), pointToSegment(b, c, d), pointToSegment(c, a, b), pointToSegment(d, a, b)});
}

// Infinity if either line has fewer than two points.
float PolylineDistance(const std::vector<Vec3>& p, const std::vector<Vec3>& q) {
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        for (std::size_t j = 0; j + 1 < q.size(); ++j) best = std::min(best, SegmentDistance(p[i], p[i + 1], q[j], q[j + 1]));
    return best;
}

// The clamp keeps the foot on the segment, and a segment of no length answers 0.
float ProjectOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    return len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
}

// Cubic Bezier that leaves p0 along t0 and reaches p1 along t1, so traffic crosses without a kink
// at either lane. A 10 m gap gets 4 m handles and 4 steps, hence 5 points. Even a zero gap yields
// two points, which the segment lookups need.
std::vector<Vec3> Connector(const Vec3& p0, const Vec3& t0, const Vec3& p1, const Vec3& t1) {
    const float gap = glm::distance(p0, p1);
    const Vec3 c0 = p0 + t0 * (gap * kHandleShare);
    const Vec3 c1 = p1 - t1 * (gap * kHandleShare);
    const int steps = std::max(1, static_cast<int>(std::ceil(gap / kConnectorStep)));
    std::vector<Vec3> out;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float u = 1.0f - t;
        out.push_back(u * u * u * p0 + 3.0f * u * u * t * c0 + 3.0f * u * t * t * c1 + t * t * t * p1);
    }
    return out;
}

// Slices that follow each other share their seam point; dropping near repeats keeps tiny segments,
// whose direction means little, out of the route.
void AppendPoint(std::vector<Vec3>& out, const Vec3& p) {
    if (out.empty() || glm::distance(out.back(), p) > kJoinTolerance) out.push_back(p);
}

// Signed turn per metre at each inner point, positive to the right: the heading change over the
// mean length of the two segments beside it. A 90 degree bend between two 10 m segments gives
// 1.571 / 10, about 0.157. The two end points, and points beside a near-zero segment, stay at 0.
std::vector<float> Curvatures(const std::vector<Vec3>& points) {
    std::vector<float> k(points.size(), 0.0f);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const Vec3 a = Flat(points[i] - points[i - 1]);
        const Vec3 b = Flat(points[i + 1] - points[i]);
        const float la = glm::length(a), lb = glm::length(b);
        if (la < 1e-4f || lb < 1e-4f) continue;
        const Vec3 along = a / la;
        const Vec3 right = glm::cross(kUp, along);
        const float angle = std::atan2(glm::dot(b, right), glm::dot(b, along));
        k[i] = angle / (0.5f * (la + lb));
    }
    return k;
}

}  // namespace

// The order matters. The per-node lists must be sized before lanes register in them, connectors
// need every road's arrivals and departures, and conflicts and grid need the complete lane list.
LaneGraph::LaneGraph(const RoadLayout& layout) {
    arrivals_.resize(layout.map().nodes.size());
    departures_.resize(layout.map().nodes.size());
    connectorsAt_.resize(layout.map().nodes.size());
    for (std::size_t r = 0; r < layout.roads().size(); ++r) AddRoadLanes(layout, static_cast<int>(r));
    AddConnectors(layout);
    FindConflicts();
    std::vector<const std::vector<Vec3>*> lines;
    // Every lane goes in, in index order, because the searches use the grid's line number as the
    // lane index. The pointers hold only while lanes_ does not grow.
    for (const Lane& lane : lanes_) lines.push_back(&lane.points);
    grid_ = SegmentGrid(lines);
}

// Positions and both adjacency lists grow together, so one index serves all three.
int LaneGraph::AddVertex(const Vec3& position) {
    vertexPositions_.push_back(position);
    outgoing_.emplace_back();
    incoming_.emplace_back();
    return static_cast<int>(vertexPositions_.size() - 1);
}

// A negative vertex asks for a new one at that end of the line; connectors pass existing vertices,
// which is what links the graph. The ends and distances are read before `points` is moved away.
// `distances` holds the running length at each point, starting from 0.
int LaneGraph::AddLane(std::vector<Vec3> points, int road, int startVertex, int endVertex) {
    Lane lane;
    lane.road = road;
    lane.startVertex = startVertex >= 0 ? startVertex : AddVertex(points.front());
    lane.endVertex = endVertex >= 0 ? endVertex : AddVertex(points.back());
    lane.distances.push_back(0.0f);
    for (std::size_t i = 1; i < points.size(); ++i) lane.distances.push_back(lane.distances.back() + glm::distance(points[i - 1], points[i]));
    lane.points = std::move(points);
    const int index = static_cast<int>(lanes_.size());
    outgoing_[static_cast<std::size_t>(lane.startVertex)].push_back(index);
    incoming_[static_cast<std::size_t>(lane.endVertex)].push_back(index);
    lanes_.push_back(std::move(lane));
    return index;
}

void LaneGraph::AddRoadLanes(const RoadLayout& layout, int road) {
    const LaidRoad& laid = layout.roads()[static_cast<std::size_t>(road)];
    const MapRoad& authored = layout.map().roads[static_cast<std::size_t>(road)];
    // An odd lane goes to the forward side: 3 lanes make 1 back and 2 forward. With 4 lanes of 3.5
    // m and a half width of 7 m the offsets are -5.25, -1.75, 1.75 and 5.25, the first two running
    // backward.
    const int backward = authored.oneWay ? 0 : authored.lanes / 2;
    for (int j = 0; j < authored.lanes; ++j) {
        // Lanes counted from the left edge; right-hand traffic keeps the
        // from -> to lanes on the right.
        const float offset = -laid.halfWidth + (static_cast<float>(j) + 0.5f) * authored.laneWidth;
        std::vector<Vec3> points = laid.line.Offset(laid.trimStart, laid.line.length() - laid.trimEnd, offset);
        const bool forward = j >= backward;
        // Points always run the way the traffic drives, so the last one is at the node the lane
        // arrives at.
        if (!forward) std::reverse(points.begin(), points.end());
        const int lane = AddLane(std::move(points), road);
        lanes_[static_cast<std::size_t>(lane)].node = forward ? laid.to : laid.from;
        arrivals_[static_cast<std::size_t>(forward ? laid.to : laid.from)].push_back(lane);
        departures_[static_cast<std::size_t>(forward ? laid.from : laid.to)].push_back(lane);
    }
}

// Joins every arriving lane to every departing one at the same node, apart from U-turns. Without
// these no road lane would lead anywhere, as road lanes share no vertices.
void LaneGraph::AddConnectors(const RoadLayout& layout) {
    for (std::size_t node = 0; node < arrivals_.size(); ++node) {
        const bool deadEnd = layout.Degree(static_cast<int>(node)) == 1;
        for (int in : arrivals_[node]) {
            for (int out : departures_[node]) {
                const Lane& a = lanes_[static_cast<std::size_t>(in)];
                const Lane& b = lanes_[static_cast<std::size_t>(out)];
                if (a.road == b.road && !deadEnd) continue;  // no U-turns but at dead ends
                const std::size_t n = a.points.size();
                const Vec3 t0 = Direction(a.points[n - 2], a.points[n - 1]);
                const Vec3 t1 = Direction(b.points[0], b.points[1]);
                // AddLane grows lanes_, which can move its contents, so `a` and `b` must not be
                // read after this call.
                const int c = AddLane(Connector(a.points.back(), t0, b.points.front(), t1), -1, a.endVertex, b.startVertex);
                lanes_[static_cast<std::size_t>(c)].node = static_cast<int>(node);
                connectorsAt_[node].push_back(c);
            }
        }
    }
}

// The best point so far and the segment it is on: of equally near points the
// one on the lowest lane and segment wins, whatever order they come in.
struct LaneGraph::Candidate {
    LanePoint point;
    std::size_t segment = 0;

    // An infinite distance lets the first point within reach win.
    Candidate() { point.distance = std::numeric_limits<float>::infinity(); }

    static bool Before(std::size_t lane, std::size_t segment, std::size_t l, std::size_t i) { return lane < l || (lane == l && segment < i); }

    // Looks at segment i of lane l; `accept` sees the lane point before it counts.
    template <class Accept>
    void Consider(const LaneGraph& graph, const Vec3& position, float reach, std::size_t l, std::size_t i, Accept& accept) {
        const Lane& lane = graph.lanes_[l];
        const float t = ProjectOnSegment(position, lane.points[i], lane.points[i + 1]);
        const Vec3 p = glm::mix(lane.points[i], lane.points[i + 1], t);
        const float d = glm::distance(p, position);
        // The cheap distance tests come before `accept`. A refused point leaves the best
        // untouched, so it cannot hide a farther one that would be accepted.
        if (d > reach || d > point.distance) return;
        // On a tie the earlier lane and segment stays: with lane 3, segment 5 held, an equal point
        // on segment 2 replaces it, one on segment 7 does not.
        if (d == point.distance && (point.lane < 0 || Before(static_cast<std::size_t>(point.lane), segment, l, i))) return;
        const LanePoint found{p, Direction(lane.points[i], lane.points[i + 1]), static_cast<int>(l), glm::mix(lane.distances[i], lane.distances[i + 1], t), d};
        if (!accept(found)) return;
        point = found;
        segment = i;
    }
};

template <class Accept>
LanePoint LaneGraph::NearestByScan(const Vec3& position, float reach, Accept&& accept) const {
    Candidate best;
    for (std::size_t l = 0; l < lanes_.size(); ++l)
        for (std::size_t i = 0; i + 1 < lanes_[l].points.size(); ++i) best.Consider(*this, position, reach, l, i, accept);
    return best.point;
}

template <class Accept>
LanePoint LaneGraph::Nearest(const Vec3& position, float reach, Accept&& accept) const {
    // Positions the grid does not cover are answered by the full scan, with the same tie rule.
    if (!grid_.Covers(position)) return NearestByScan(position, reach, accept);
    Candidate best;
    grid_.Search(position, [&](std::span<const SegmentGrid::Item> items) {
        for (const auto& item : items) best.Consider(*this, position, reach, item.line, item.segment, accept);
        // Tells the grid how far away a better point could still be; it shrinks as nearer points
        // turn up.
        return std::min(best.point.distance, reach);
    });
    return best.point;
}

namespace {
bool AnyLane(const LanePoint&) { return true; }

// Lanes running within 90 degrees of a heading.
struct Agrees {
    Vec3 heading;
    // Strictly positive, so a lane at right angles is refused and a zero heading agrees with none.
    bool operator()(const LanePoint& p) const { return glm::dot(p.direction, heading) > 0.0f; }
};
}  // namespace

LanePoint LaneGraph::NearestLanePoint(const Vec3& position) const { return Nearest(position, std::numeric_limits<float>::infinity(), AnyLane); }

LanePoint LaneGraph::NearestLanePointByScan(const Vec3& position) const { return NearestByScan(position, std::numeric_limits<float>::infinity(), AnyLane); }


template <class Visit>
std::vector<LanePoint> LaneGraph::CollectNear(const Vec3& position, const Vec3& heading, float reach, Visit&& visitSegments) const {
    // One candidate per lane, so each lane appears at most once in the result, at its nearest
    // agreeing point, whatever order the segments are visited in.
    std::vector<Candidate> best(lanes_.size());  // each lane's nearest point so far
    const Agrees agrees{Flat(heading)};
    visitSegments([&](std::size_t l, std::size_t i) { best[l].Consider(*this, position, reach, l, i, agrees); });
    std::vector<LanePoint> near;
    for (const Candidate& c : best)
        if (c.point.lane >= 0) near.push_back(c.point);
    // Stable, so lanes at equal distance stay in index order.
    std::stable_sort(near.begin(), near.end(), [](const LanePoint& a, const LanePoint& b) { return a.distance < b.distance; });
    return near;
}

std::vector<LanePoint> LaneGraph::LanePointsNear(const Vec3& position, const Vec3& heading, float reach) const {
    if (!grid_.Covers(position)) return LanePointsNearByScan(position, heading, reach);
    return CollectNear(position, heading, reach, [&](auto&& consider) {
        // The radius stays at `reach` instead of shrinking as in Nearest, because every lane
        // within it is wanted, not just the closest.
        grid_.Search(position, [&](std::span<const SegmentGrid::Item> items) {
            for (const auto& item : items) consider(item.line, item.segment);
            return reach;
        });
    });
}

std::vector<LanePoint> LaneGraph::LanePointsNearByScan(const Vec3& position, const Vec3& heading, float reach) const {
    return CollectNear(position, heading, reach, [&](auto&& consider) {
        for (std::size_t l = 0; l < lanes_.size(); ++l)
            for (std::size_t i = 0; i + 1 < lanes_[l].points.size(); ++i) consider(l, i);
    });
}

// A* over the vertices, returning the lanes in driving order. The same vertex at both ends gives
// an empty path, an unreachable one nullopt.
std::optional<std::vector<int>> LaneGraph::ShortestPath(int fromVertex, int toVertex) const {
    const std::size_t n = vertexPositions_.size();
    const Vec3 goal = vertexPositions_[static_cast<std::size_t>(toVertex)];
    std::vector<float> cost(n, std::numeric_limits<float>::infinity());
    std::vector<int> via(n, -1);  // the lane that reached each vertex
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[static_cast<std::size_t>(fromVertex)] = 0.0f;
    // The queue is ordered by cost so far plus the straight line to the goal. A lane is never
    // shorter than the straight line between its ends, so the estimate does not overshoot and the
    // first arrival at the goal is the shortest.
    open.push({glm::distance(vertexPositions_[static_cast<std::size_t>(fromVertex)], goal), fromVertex});
    while (!open.empty()) {
        const auto [estimate, v] = open.top();
        open.pop();
        if (v == toVertex) break;
        const float here = cost[static_cast<std::size_t>(v)];
        // Improved vertices are pushed again rather than updated in place. An entry pushed at cost
        // 50 is skipped once the vertex has been reached at 40; the margin absorbs rounding from
        // taking the straight line off again.
        if (estimate - glm::distance(vertexPositions_[static_cast<std::size_t>(v)], goal) > here + 1e-3f) continue;  // stale
        for (int l : outgoing_[static_cast<std::size_t>(v)]) {
            const Lane& lane = lanes_[static_cast<std::size_t>(l)];
            const float next = here + lane.length();
            const auto w = static_cast<std::size_t>(lane.endVertex);
            if (next >= cost[w]) continue;
            cost[w] = next;
            via[w] = l;
            open.push({next + glm::distance(vertexPositions_[w], goal), lane.endVertex});
        }
    }
    if (!std::isfinite(cost[static_cast<std::size_t>(toVertex)])) return std::nullopt;
    std::vector<int> path;
    // Walks back from the goal through the lane that reached each vertex, so the list comes out
    // reversed.
    for (int v = toVertex; v != fromVertex;) {
        const int l = via[static_cast<std::size_t>(v)];
        path.push_back(l);
        v = lanes_[static_cast<std::size_t>(l)].startVertex;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Adds the part of a lane between two distances along it: both cut points and the lane's own
// points strictly between them. With points at 0, 10 and 20 m, a slice from 4 to 15 adds the
// points at 4, 10 and 15.
void LaneGraph::AppendSlice(std::vector<Vec3>& out, int laneIndex, float from, float to) const {
    const Lane& lane = lanes_[static_cast<std::size_t>(laneIndex)];
    auto at = [&lane](float s) {
        const auto it = std::upper_bound(lane.distances.begin(), lane.distances.end(), s);
        const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, it - lane.distances.begin() - 1)),
                                                    lane.points.size() - 2);
        const float span = lane.distances[i + 1] - lane.distances[i];
        return glm::mix(lane.points[i], lane.points[i + 1], span > 0.0f ? std::clamp((s - lane.distances[i]) / span, 0.0f, 1.0f) : 0.0f);
    };
    AppendPoint(out, at(from));
    for (std::size_t i = 0; i < lane.points.size(); ++i)
        if (lane.distances[i] > from && lane.distances[i] < to) AppendPoint(out, lane.points[i]);
    AppendPoint(out, at(to));
}

LaneRoute LaneGraph::Route(const Vec3& from, const Vec3& to) const {
    if (lanes_.empty()) return {};
    return Route(NearestLanePoint(from), to);
}

// Returns an empty route if the start names no valid lane or the goal cannot be reached.
LaneRoute LaneGraph::Route(const LanePoint& start, const Vec3& to) const {
    LaneRoute route;
    if (lanes_.empty() || start.lane < 0 || static_cast<std::size_t>(start.lane) >= lanes_.size()) return route;
    const LanePoint goal = NearestLanePoint(to);
    const Lane& first = lanes_[static_cast<std::size_t>(start.lane)];
    const Lane& last = lanes_[static_cast<std::size_t>(goal.lane)];
    // A goal behind the start on the same lane cannot be driven to directly: from 80 m to 30 m the
    // route leaves by the lane's end and comes round to its start.
    if (start.lane == goal.lane && start.along <= goal.along) {
        AppendSlice(route.points, start.lane, start.along, goal.along);
    } else {
        const auto path = ShortestPath(first.endVertex, last.startVertex);
        if (!path) return route;
        AppendSlice(route.points, start.lane, start.along, first.length());
        for (int l : *path) AppendSlice(route.points, l, 0.0f, lanes_[static_cast<std::size_t>(l)].length());
        AppendSlice(route.points, goal.lane, 0.0f, goal.along);
    }
    // Measured on the stitched points, so length and curvature describe exactly the line handed
    // out.
    for (std::size_t i = 1; i < route.points.size(); ++i) route.length += glm::distance(route.points[i - 1], route.points[i]);
    route.curvature = Curvatures(route.points);
    return route;
}

// Flood fill from vertex 0. Forward it finds the vertices that can be reached from there, backward
// those from which vertex 0 can be reached. An empty graph counts as fully reached.
bool LaneGraph::ReachesAll(bool forward) const {
    if (vertexPositions_.empty()) return true;
    std::vector<bool> seen(vertexPositions_.size(), false);
    std::vector<int> open{0};
    seen[0] = true;
    while (!open.empty()) {
        const auto v = static_cast<std::size_t>(open.back());
        open.pop_back();
        for (int l : forward ? outgoing_[v] : incoming_[v]) {
            const Lane& lane = lanes_[static_cast<std::size_t>(l)];
            const int next = forward ? lane.endVertex : lane.startVertex;
            if (!seen[static_cast<std::size_t>(next)]) {
                seen[static_cast<std::size_t>(next)] = true;
                open.push_back(next);
            }
        }
    }
    return std::all_of(seen.begin(), seen.end(), [](bool s) { return s; });
}

// Compares only connectors of the same node and records each pair on both sides, so Conflict gives
// the same answer either way round. Connectors sharing a start or end vertex measure 0 apart.
void LaneGraph::FindConflicts() {
    conflicts_.resize(lanes_.size());
    for (const auto& connectors : connectorsAt_) {
        for (std::size_t i = 0; i < connectors.size(); ++i) {
            for (std::size_t j = i + 1; j < connectors.size(); ++j) {
                const int a = connectors[i], b = connectors[j];
                if (PolylineDistance(lanes_[static_cast<std::size_t>(a)].points, lanes_[static_cast<std::size_t>(b)].points) >= kConflictClearance)
                    continue;
                conflicts_[static_cast<std::size_t>(a)].push_back(b);
                conflicts_[static_cast<std::size_t>(b)].push_back(a);
            }
        }
    }
    // Conflict's binary search needs the lists sorted.
    for (auto& list : conflicts_) std::sort(list.begin(), list.end());
}

bool LaneGraph::Conflict(int a, int b) const {
    const auto& list = conflicts_[static_cast<std::size_t>(a)];
    return std::binary_search(list.begin(), list.end(), b);
}

// For a road lane these are the connectors out of its junction approach; for a connector, the road
// lane it leads into.
const std::vector<int>& LaneGraph::Next(int lane) const {
    return outgoing_[static_cast<std::size_t>(lanes_[static_cast<std::size_t>(lane)].endVertex)];
}

const std::vector<int>& LaneGraph::Previous(int lane) const {
    return incoming_[static_cast<std::size_t>(lanes_[static_cast<std::size_t>(lane)].startVertex)];
}

// Index of the last segment starting at or before `along`, clamped to the lane. With distances 0,
// 10 and 20, 10 gives segment 1, 20 also gives 1 rather than running past the end, and a negative
// value gives 0.
std::size_t LaneGraph::SegmentAt(int laneIndex, float along) const {
    const Lane& lane = lanes_[static_cast<std::size_t>(laneIndex)];
    const auto it = std::upper_bound(lane.distances.begin(), lane.distances.end(), along);
    const auto i = std::max<std::ptrdiff_t>(0, it - lane.distances.begin() - 1);
    return std::min<std::size_t>(static_cast<std::size_t>(i), lane.points.size() - 2);
}

Vec3 LaneGraph::PointAt(int laneIndex, float along) const {
    const Lane& lane = lanes_[static_cast<std::size_t>(laneIndex)];
    const std::size_t i = SegmentAt(laneIndex, along);
    const float span = lane.distances[i + 1] - lane.distances[i];
    // Clamping pins distances before the start or past the end to the lane's end points.
    const float t = span > 0.0f ? std::clamp((along - lane.distances[i]) / span, 0.0f, 1.0f) : 0.0f;
    return glm::mix(lane.points[i], lane.points[i + 1], t);
}

// Takes the caller's last segment as a starting guess and writes back the one found, so something
// moving steadily along a lane steps a segment or so instead of searching. Any guess works, as the
// walk goes both ways, but it should be reset on changing lanes to keep the walk short.
Vec3 LaneGraph::PointAt(int laneIndex, float along, std::size_t& segment) const {
    const Lane& lane = lanes_[static_cast<std::size_t>(laneIndex)];
    const auto& d = lane.distances;
    // The segment SegmentAt finds: the last starting at or before `along`, short of the end.
    std::size_t i = std::min(segment, d.size() - 2);
    while (i > 0 && d[i] > along) --i;
    while (i + 2 < d.size() && d[i + 1] <= along) ++i;
    segment = i;
    const float span = d[i + 1] - d[i];
    const float t = span > 0.0f ? std::clamp((along - d[i]) / span, 0.0f, 1.0f) : 0.0f;
    return glm::mix(lane.points[i], lane.points[i + 1], t);
}

// The segment's own heading, not blended, so it jumps at the lane's points.
Vec3 LaneGraph::DirectionAt(int laneIndex, float along) const {
    const Lane& lane = lanes_[static_cast<std::size_t>(laneIndex)];
    const std::size_t i = SegmentAt(laneIndex, along);
    return Direction(lane.points[i], lane.points[i + 1]);
}

// If every vertex can be reached from vertex 0 and can also reach it, any vertex can get to any
// other by way of 0.
bool LaneGraph::StronglyConnected() const { return ReachesAll(true) && ReachesAll(false); }

}  // namespace busline

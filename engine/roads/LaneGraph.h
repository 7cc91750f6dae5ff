#pragma once
#include <optional>
#include <vector>

#include "core/Math.h"
#include "roads/SegmentGrid.h"

namespace busline {

class RoadLayout;

// A driving path along the lanes, with the signed curvature (1/m, positive
// turning right) at each waypoint so a driver can slow for bends.
struct LaneRoute {
    std::vector<Vec3> points;
    std::vector<float> curvature;
    float length = 0.0f;
    bool found() const { return !points.empty(); }
};

struct LanePoint {
    Vec3 position{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // the lane's direction of travel
    int lane = -1;                     // index into LaneGraph::lanes()
    float along = 0.0f;                // metres from the lane's start
    float distance = 0.0f;             // from the queried position
};

// The lanes of a road layout as directed polylines (right-hand traffic) and
// the junction connectors between them; routes by A* over their ends.
class LaneGraph {
public:
    struct Lane {
        std::vector<Vec3> points;
        std::vector<float> distances;
        int startVertex = -1;
        int endVertex = -1;
        int road = -1;  // -1 for junction connectors
        // The map node a road lane runs into, or the one a connector crosses.
        int node = -1;
        float length() const { return distances.back(); }
        bool connector() const { return road < 0; }
    };

    // Wide enough for two buses side by side, with a little room.
    static constexpr float kConflictClearance = 2.8f;

    explicit LaneGraph(const RoadLayout& layout);

    const std::vector<Lane>& lanes() const { return lanes_; }
    std::size_t vertexCount() const { return vertexPositions_.size(); }

    // The nearest point on any lane; of equally near ones, the first lane's.
    LanePoint NearestLanePoint(const Vec3& position) const;
    // The nearest point of each lane running within 90 degrees of `heading`
    // that comes within `reach` metres, nearest first (of equally near ones,
    // the first lane's): the lanes a bus could be driving on, its own side's
    // even while it overtakes in the oncoming lane.
    std::vector<LanePoint> LanePointsNear(const Vec3& position, const Vec3& heading, float reach) const;
    // The same answers by looking at every segment: what the index must match.
    LanePoint NearestLanePointByScan(const Vec3& position) const;
    std::vector<LanePoint> LanePointsNearByScan(const Vec3& position, const Vec3& heading, float reach) const;
    // The lanes a driver may take where `lane` ends.
    const std::vector<int>& Next(int lane) const;
    // The lanes that run into `lane`'s start.
    const std::vector<int>& Previous(int lane) const;
    // The point `along` metres from the lane's start (clamped to its ends), and the way it runs there.
    Vec3 PointAt(int lane, float along) const;
    Vec3 DirectionAt(int lane, float along) const;
    // The same point, its segment looked for from `segment` (left on the one
    // it is in): a caller moving along a lane keeps it and walks a step or two.
    Vec3 PointAt(int lane, float along, std::size_t& segment) const;
    // Two connectors of one junction whose paths come closer than
    // `clearance` metres: vehicles on both at once could touch.
    bool Conflict(int a, int b) const;
    // The connectors that conflict with `connector`, in index order.
    const std::vector<int>& ConflictsOf(int connector) const { return conflicts_[static_cast<std::size_t>(connector)]; }
    // The connectors of the junction at a map node.
    const std::vector<int>& ConnectorsAt(int node) const { return connectorsAt_[static_cast<std::size_t>(node)]; }
    // The road lanes running into a map node.
    const std::vector<int>& ArrivalsAt(int node) const { return arrivals_[static_cast<std::size_t>(node)]; }
    // Empty when `to` cannot be reached from `from`.
    LaneRoute Route(const Vec3& from, const Vec3& to) const;
    // From a lane point already chosen (see LanePointsNear).
    LaneRoute Route(const LanePoint& start, const Vec3& to) const;
    // Every lane end reachable from every other.
    bool StronglyConnected() const;
    // Distance from a point to the nearest lane polyline.
    float DistanceToLanes(const Vec3& position) const { return NearestLanePoint(position).distance; }

private:
    int AddVertex(const Vec3& position);
    int AddLane(std::vector<Vec3> points, int road, int startVertex = -1, int endVertex = -1);
    void AddRoadLanes(const RoadLayout& layout, int road);
    void AddConnectors(const RoadLayout& layout);
    std::optional<std::vector<int>> ShortestPath(int fromVertex, int toVertex) const;  // lane indices
    void AppendSlice(std::vector<Vec3>& out, int lane, float from, float to) const;
    bool ReachesAll(bool forward) const;
    void FindConflicts();
    std::size_t SegmentAt(int lane, float along) const;
    struct Candidate;
    template <class Accept>
    LanePoint Nearest(const Vec3& position, float reach, Accept&& accept) const;
    template <class Accept>
    LanePoint NearestByScan(const Vec3& position, float reach, Accept&& accept) const;
    template <class Visit>
    std::vector<LanePoint> CollectNear(const Vec3& position, const Vec3& heading, float reach, Visit&& visitSegments) const;

    std::vector<Lane> lanes_;
    std::vector<Vec3> vertexPositions_;
    std::vector<std::vector<int>> outgoing_;  // lane indices by start vertex
    std::vector<std::vector<int>> incoming_;  // lane indices by end vertex
    // Lanes arriving at and leaving each map node.
    std::vector<std::vector<int>> arrivals_;
    std::vector<std::vector<int>> departures_;
    std::vector<std::vector<int>> connectorsAt_;
    std::vector<std::vector<int>> conflicts_;  // sorted connector indices, per lane
    SegmentGrid grid_;                          // every lane's segments, for the nearest-point queries
};

}  // namespace busline

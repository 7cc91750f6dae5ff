#pragma once
#include <optional>
#include <vector>

#include "core/Math.h"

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
        float length() const { return distances.back(); }
    };

    explicit LaneGraph(const RoadLayout& layout);

    const std::vector<Lane>& lanes() const { return lanes_; }
    std::size_t vertexCount() const { return vertexPositions_.size(); }

    LanePoint NearestLanePoint(const Vec3& position) const;
    // Empty when `to` cannot be reached from `from`.
    LaneRoute Route(const Vec3& from, const Vec3& to) const;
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

    std::vector<Lane> lanes_;
    std::vector<Vec3> vertexPositions_;
    std::vector<std::vector<int>> outgoing_;  // lane indices by start vertex
    std::vector<std::vector<int>> incoming_;  // lane indices by end vertex
    // Lanes arriving at and leaving each map node.
    std::vector<std::vector<int>> arrivals_;
    std::vector<std::vector<int>> departures_;
};

}  // namespace busline

#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/Math.h"
#include "roads/Centreline.h"
#include "roads/RoadMap.h"

namespace busline {

// One road of the map placed in the world: its centreline and how far its
// edges stop short of the junctions at either end.
struct LaidRoad {
    int from = -1;  // node indices
    int to = -1;
    Centreline line;
    float halfWidth = 0.0f;
    float trimStart = 0.0f;
    float trimEnd = 0.0f;

    float edgeStart() const { return trimStart; }
    float edgeEnd() const { return line.length() - trimEnd; }
};

// A road leaving a node: where its kerbed part stops and which way it goes.
struct RoadEnd {
    int road = -1;
    bool atStart = true;   // the road's `from` end
    float edge = 0.0f;     // distance along the road where its kerbs stop
    Vec3 point{0.0f};      // the centreline there
    Vec3 outward{kForward};  // unit, horizontal, away from the node
    Vec3 right{kRight};      // right of `outward`
};

// The geometry of a (validated) road map.
class RoadLayout {
public:
    explicit RoadLayout(RoadMap map);

    const RoadMap& map() const { return map_; }
    const std::vector<LaidRoad>& roads() const { return roads_; }
    int NodeIndex(const std::string& id) const;
    int RoadIndex(const std::string& id) const;
    int Degree(int node) const { return static_cast<int>(incident_[static_cast<std::size_t>(node)].size()); }
    // Radius of the open square at a junction of three or more roads; 0 elsewhere.
    float JunctionRadius(int node) const { return junctionRadius_[static_cast<std::size_t>(node)]; }
    // The junction square is turned to this (unit, horizontal): the way the
    // last of its roads in the map runs there.
    Vec3 JunctionAxis(int node) const;
    // The roads leaving a node, sorted by heading so each one's right-hand
    // neighbour comes next (the last one's is the first).
    std::vector<RoadEnd> EndsAt(int node) const;
    // A node on a ring of one-way roads: entries give way instead of stopping.
    bool IsRoundabout(int node) const;
    // A junction run by traffic lights: four or more roads, or three
    // avenues of four lanes or more; never a roundabout.
    bool IsSignalled(int node) const;
    float TotalLength() const;
    // The stretches, in metres along the road, of its left (side -1) or
    // right (+1) edge that have a kerb and a pavement: the edge less the
    // map's driveways there, in order.
    std::vector<std::pair<float, float>> KerbedStretches(int road, float side) const;
    // Every node reachable from every other along the roads.
    bool IsConnected() const;

    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }

private:
    static Centreline LineOf(const MapRoad& road, const Vec3& a, const Vec3& b);

    RoadMap map_;
    std::vector<LaidRoad> roads_;
    std::vector<std::vector<int>> incident_;  // road indices per node
    std::vector<float> junctionRadius_;
    Vec3 boundsMin_{0.0f};
    Vec3 boundsMax_{0.0f};
};

}  // namespace busline

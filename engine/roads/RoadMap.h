#pragma once
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

// A road description file (assets/maps/<name>.json), as authored; its
// format and the bounds the loader holds it to: assets/maps/README.md.

struct MapNode {
    std::string id;
    Vec3 position{0.0f};

    static void Describe(RecordBuilder<MapNode>& r) { r.Field("id", &MapNode::id).Field("position", &MapNode::position); }
};

// A road between two nodes. Straight unless it has Bezier control points or
// an arc radius (positive: the arc bends to the right going from -> to).
struct MapRoad {
    std::string id;
    std::string from;
    std::string to;
    int lanes = 2;
    float laneWidth = 3.5f;
    bool oneWay = false;  // every lane runs from -> to (roundabout rings)
    std::vector<Vec3> control;
    float arcRadius = 0.0f;

    float width() const { return static_cast<float>(lanes) * laneWidth; }

    static void Describe(RecordBuilder<MapRoad>& r) {
        r.Field("id", &MapRoad::id)
            .Field("from", &MapRoad::from)
            .Field("to", &MapRoad::to)
            .Field("lanes", &MapRoad::lanes)
            .Field("laneWidth", &MapRoad::laneWidth)
            .Field("oneWay", &MapRoad::oneWay)
            .Field("control", &MapRoad::control)
            .Field("arcRadius", &MapRoad::arcRadius);
    }
};

// A building beside a road: `at` metres along it, on its "left" or "right"
// (going from -> to), behind the pavement and a setback.
struct MapPlot {
    std::string road;
    std::string side = "right";
    float at = 0.0f;
    float width = 20.0f;   // along the road
    float depth = 15.0f;   // away from the road
    float height = 10.0f;
    float setback = 2.0f;

    static void Describe(RecordBuilder<MapPlot>& r) {
        r.Field("road", &MapPlot::road)
            .Field("side", &MapPlot::side)
            .Field("at", &MapPlot::at)
            .Field("width", &MapPlot::width)
            .Field("depth", &MapPlot::depth)
            .Field("height", &MapPlot::height)
            .Field("setback", &MapPlot::setback);
    }
};

// Open ground kept clear of trees, lamps and benches: where the scene puts
// something of its own beside the road (a service bay, a stop).
struct MapClearing {
    Vec3 position{0.0f};
    float radius = 10.0f;

    static void Describe(RecordBuilder<MapClearing>& r) {
        r.Field("position", &MapClearing::position).Field("radius", &MapClearing::radius);
    }
};

// A stretch of one side of a road with neither kerb nor pavement, from
// `from` to `to` metres along it: the way in to something the scene puts
// beside the road (a service bay's pull-in), level with the road.
struct MapDriveway {
    std::string road;
    std::string side = "right";
    float from = 0.0f;
    float to = 0.0f;

    static void Describe(RecordBuilder<MapDriveway>& r) {
        r.Field("road", &MapDriveway::road).Field("side", &MapDriveway::side).Field("from", &MapDriveway::from).Field("to", &MapDriveway::to);
    }
};

struct RoadMap {
    std::string name;
    float pavementWidth = 3.0f;
    float checkpointSpacing = 150.0f;
    float groundDrop = 0.6f;      // the game-over ground sits this far below the lowest road
    float groundMargin = 150.0f;  // how far the ground reaches beyond the outermost road or plot
    std::vector<MapNode> nodes;
    std::vector<MapRoad> roads;
    std::vector<MapPlot> plots;
    std::vector<MapClearing> clearings;
    std::vector<MapDriveway> driveways;

    static void Describe(RecordBuilder<RoadMap>& r) {
        r.Field("name", &RoadMap::name)
            .Field("pavementWidth", &RoadMap::pavementWidth)
            .Field("checkpointSpacing", &RoadMap::checkpointSpacing)
            .Field("groundDrop", &RoadMap::groundDrop)
            .Field("groundMargin", &RoadMap::groundMargin)
            .Field("nodes", &RoadMap::nodes)
            .Field("roads", &RoadMap::roads)
            .Field("plots", &RoadMap::plots)
            .Field("clearings", &RoadMap::clearings)
            .Field("driveways", &RoadMap::driveways);
    }
};

}  // namespace busline

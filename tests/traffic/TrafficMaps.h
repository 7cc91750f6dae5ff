#pragma once
#include <cmath>
#include <string>

#include "core/FieldCodec.h"
#include "gameplay/TrafficFlow.h"
#include "roads/JunctionRules.h"
#include "roads/LaneGraph.h"
#include "roads/RoadLayout.h"
#include "roads/RoadMapLoader.h"

namespace busline::test {

// A small map with its lanes and junction rules, kept together.
struct TrafficMap {
    RoadLayout layout;
    LaneGraph lanes{layout};
    JunctionRules rules{layout, lanes};

    explicit TrafficMap(const char* json) : layout(RoadMapLoader::Parse(Json::parse(json), "test.json")) {}

    int Road(const std::string& id) const { return layout.RoadIndex(id); }
    int Node(const std::string& id) const { return layout.NodeIndex(id); }
    // The lanes of a road running into `node`, the kerb lane last.
    std::vector<int> Arriving(const std::string& road, const std::string& node) const {
        std::vector<int> out;
        for (int l : lanes.ArrivalsAt(Node(node)))
            if (lanes.lanes()[static_cast<std::size_t>(l)].road == Road(road)) out.push_back(l);
        return out;
    }
    // The connector from `from` onto the road `to`'s lane nearest the kerb.
    int ConnectorOnto(int from, const std::string& to) const {
        int best = -1;
        for (int c : lanes.Next(from)) {
            const int out = lanes.Next(c).front();
            if (lanes.lanes()[static_cast<std::size_t>(out)].road == Road(to)) best = c;
        }
        return best;
    }
};

// Four avenues of four lanes meeting at "c": a signalled crossroads.
inline const char* kCrossroads = R"({
    "name": "Crossroads",
    "nodes": [{"id": "c", "position": [0, 0, 0]}, {"id": "n", "position": [0, 0, 300]},
              {"id": "s", "position": [0, 0, -300]}, {"id": "e", "position": [300, 0, 0]},
              {"id": "w", "position": [-300, 0, 0]}],
    "roads": [{"id": "north", "from": "c", "to": "n", "lanes": 4},
              {"id": "south", "from": "s", "to": "c", "lanes": 4},
              {"id": "east", "from": "c", "to": "e", "lanes": 4},
              {"id": "west", "from": "w", "to": "c", "lanes": 4}]
})";

// A street of two lanes joining an avenue from the side at "t".
inline const char* kTee = R"({
    "name": "Tee",
    "nodes": [{"id": "t", "position": [0, 0, 0]}, {"id": "w", "position": [-300, 0, 0]},
              {"id": "e", "position": [300, 0, 0]}, {"id": "s", "position": [0, 0, -300]}],
    "roads": [{"id": "avenue west", "from": "w", "to": "t", "lanes": 4},
              {"id": "avenue east", "from": "t", "to": "e", "lanes": 4},
              {"id": "side street", "from": "s", "to": "t", "lanes": 2}]
})";

// A ring of four one-way arcs round the origin with two roads joining it.
inline const char* kRoundabout = R"({
    "name": "Roundabout",
    "nodes": [{"id": "rs", "position": [0, 0, -30]}, {"id": "re", "position": [30, 0, 0]},
              {"id": "rn", "position": [0, 0, 30]}, {"id": "rw", "position": [-30, 0, 0]},
              {"id": "w", "position": [-230, 0, 0]}, {"id": "e", "position": [230, 0, 0]}],
    "roads": [{"id": "se", "from": "rs", "to": "re", "lanes": 2, "oneWay": true, "arcRadius": -30},
              {"id": "en", "from": "re", "to": "rn", "lanes": 2, "oneWay": true, "arcRadius": -30},
              {"id": "nw", "from": "rn", "to": "rw", "lanes": 2, "oneWay": true, "arcRadius": -30},
              {"id": "ws", "from": "rw", "to": "rs", "lanes": 2, "oneWay": true, "arcRadius": -30},
              {"id": "in", "from": "w", "to": "rw", "lanes": 2},
              {"id": "out", "from": "re", "to": "e", "lanes": 2}]
})";

// Two cars' bodies (slightly slimmed: the poses are chords of curved lanes)
// overlap on the ground.
inline bool CarsOverlap(const TrafficFlow& flow, int a, int b) {
    const auto pa = flow.PoseOf(a), pb = flow.PoseOf(b);
    const Vec3 ca = pa.centre(), cb = pb.centre();
    const Vec3 ha = pa.heading(), hb = pb.heading();
    const float la = 0.5f * flow.car(a).spec.length - 0.1f, wa = 0.45f * flow.car(a).spec.width;
    const float lb = 0.5f * flow.car(b).spec.length - 0.1f, wb = 0.45f * flow.car(b).spec.width;
    const Vec3 axes[] = {ha, {ha.z, 0.0f, -ha.x}, hb, {hb.z, 0.0f, -hb.x}};
    const Vec3 d = cb - ca;
    for (const Vec3& axis : axes) {
        const float ra = la * std::abs(glm::dot(ha, axis)) + wa * std::abs(ha.z * axis.x - ha.x * axis.z);
        const float rb = lb * std::abs(glm::dot(hb, axis)) + wb * std::abs(hb.z * axis.x - hb.x * axis.z);
        if (std::abs(glm::dot(d, axis)) > ra + rb) return false;
    }
    return true;
}

}  // namespace busline::test

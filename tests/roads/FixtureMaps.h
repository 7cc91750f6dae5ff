#pragma once
#include "core/FieldCodec.h"
#include "roads/RoadLayout.h"
#include "roads/RoadMapLoader.h"

namespace busline::test {

// A four-way junction: two avenues (4 lanes) and two streets (2 lanes), one
// of each arriving at the junction and one leaving it, with a few plots and
// a clearing beside the north avenue.
inline RoadLayout Crossroads() {
    return RoadLayout(RoadMapLoader::Parse(Json::parse(R"({
        "name": "Crossroads",
        "nodes": [{"id": "c", "position": [0, 0, 0]}, {"id": "n", "position": [0, 0, 200]},
                  {"id": "s", "position": [0, 0, -200]}, {"id": "e", "position": [200, 0, 0]},
                  {"id": "w", "position": [-200, 0, 0]}],
        "roads": [{"id": "north", "from": "c", "to": "n", "lanes": 4},
                  {"id": "south", "from": "s", "to": "c", "lanes": 4},
                  {"id": "east", "from": "c", "to": "e", "lanes": 2},
                  {"id": "west", "from": "w", "to": "c", "lanes": 2}],
        "plots": [{"road": "north", "side": "right", "at": 60, "width": 26, "depth": 15, "height": 8},
                  {"road": "north", "side": "left", "at": 90, "width": 18, "depth": 12, "height": 24, "setback": 1.5},
                  {"road": "west", "side": "left", "at": 120, "width": 30, "depth": 18, "height": 14}],
        "clearings": [{"position": [-20, 0, 140], "radius": 25}]
    })"), "Crossroads.json"));
}

// A ring of four one-way arcs round (0, 0, 0) with two roads joining it.
inline RoadLayout Roundabout() {
    return RoadLayout(RoadMapLoader::Parse(Json::parse(R"({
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
    })"), "Roundabout.json"));
}

}  // namespace busline::test

#pragma once
#include <memory>
#include <string>

#include "core/Component.h"
#include "core/TypeRegistry.h"
#include "roads/JunctionRules.h"
#include "roads/LaneGraph.h"
#include "roads/RoadLayout.h"

namespace busline {

class Engine;

// The city's roads from a description file (assets/maps/<map>.json). At
// Awake it builds its children (road tiles tagged "Road", "OnRoad" triggers,
// kerbs, pavements, buildings, the ground, "GroundCol" volumes off the streets, "Checkpoint <n>"
// objects, and what the city looks like, batched per tile into meshes named
// "city/<map>/...": see CityBuilder) and the lane graph the autopilot routes
// on. A broken file logs the error and builds nothing.
class RoadNetwork : public Component {
public:
    std::string map = "City";

    void Awake() override;
    static void Describe(TypeBuilder<RoadNetwork>& t) { t.Field("map", &RoadNetwork::map); }

    bool built() const { return graph_ != nullptr; }
    const std::string& error() const { return error_; }
    const RoadLayout* layout() const { return layout_.get(); }
    const LaneGraph* lanes() const { return graph_.get(); }
    // Who gives way to whom at each junction, and where the signals stand.
    const JunctionRules* junctions() const { return junctions_.get(); }
    int checkpointCount() const { return checkpoints_; }

    // Waypoints along the lanes from the lane point nearest `from` to the one
    // nearest `to`; empty when not built or unreachable.
    LaneRoute Route(const Vec3& from, const Vec3& to) const;
    LanePoint NearestLanePoint(const Vec3& position) const;

private:
    // The roads as the HUD's minimap draws them.
    void DrawOnMinimap(Engine& engine) const;

    std::unique_ptr<RoadLayout> layout_;
    std::unique_ptr<LaneGraph> graph_;
    std::unique_ptr<JunctionRules> junctions_;
    std::string error_;
    int checkpoints_ = 0;
};

}  // namespace busline

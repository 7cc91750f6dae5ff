/*
 * Builds the city once, at Awake, and then answers route queries from the lane graph. The layout
 * comes first, since the scene objects, the graph, the junction rules and the minimap are all made
 * from it. If loading fails, the pointers stay null and queries return empty results.
 */
#include "roads/RoadNetwork.h"

#include "core/Engine.h"
#include "core/LoadContext.h"
#include "hud/MinimapGeometry.h"
#include "render/MeshStore.h"
#include "roads/CityBuilder.h"
#include "roads/RoadMapLoader.h"

namespace busline {

void RoadNetwork::Awake() {
    Engine& engine = world().engine();
    try {
        layout_ = std::make_unique<RoadLayout>(RoadMapLoader::Load(engine.assets(), map));
    } catch (const LoadError& e) {
        // Returning here leaves graph_ null, which is what built() reports and what the queries
        // below test.
        error_ = e.what();
        engine.log().Error(std::string("RoadNetwork: ") + error_);
        return;
    }
    // Mesh names carry the map's, so two cities in one engine keep their own.
    CityBuilder builder(*layout_, transform(), MeshStore::Of(engine), "city/" + map + "/");
    auto objects = builder.Build();
    checkpoints_ = builder.checkpointCount();
    graph_ = std::make_unique<LaneGraph>(*layout_);
    junctions_ = std::make_unique<JunctionRules>(*layout_, *graph_, CityBuilder::kKerbThickness);
    world().Adopt(std::move(objects));
    DrawOnMinimap(engine);
}

void RoadNetwork::DrawOnMinimap(Engine& engine) const {
    MinimapGeometry& minimap = MinimapGeometry::Of(engine);
    // Emptied first, so roads drawn earlier don't remain beneath the new ones. Points are moved
    // into world space, but widths are passed on unscaled.
    minimap.Clear();
    for (const LaidRoad& road : layout_->roads()) {
        std::vector<Vec3> line;
        line.reserve(road.line.points().size());
        for (const Vec3& p : road.line.points()) line.push_back(transform().TransformPoint(p));
        minimap.AddRoad(line, road.halfWidth * 2.0f);
    }
}

LaneRoute RoadNetwork::Route(const Vec3& from, const Vec3& to) const { return graph_ ? graph_->Route(from, to) : LaneRoute{}; }

LanePoint RoadNetwork::NearestLanePoint(const Vec3& position) const {
    return graph_ ? graph_->NearestLanePoint(position) : LanePoint{};
}

}  // namespace busline

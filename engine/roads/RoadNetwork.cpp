#include "roads/RoadNetwork.h"

#include "core/Engine.h"
#include "core/LoadContext.h"
#include "roads/CityBuilder.h"
#include "roads/RoadMapLoader.h"

namespace busline {

void RoadNetwork::Awake() {
    Engine& engine = world().engine();
    try {
        layout_ = std::make_unique<RoadLayout>(RoadMapLoader::Load(engine.assets(), map));
    } catch (const LoadError& e) {
        error_ = e.what();
        engine.log().Error(std::string("RoadNetwork: ") + error_);
        return;
    }
    CityBuilder builder(*layout_, transform());
    auto objects = builder.Build();
    checkpoints_ = builder.checkpointCount();
    graph_ = std::make_unique<LaneGraph>(*layout_);
    world().Adopt(std::move(objects));
}

LaneRoute RoadNetwork::Route(const Vec3& from, const Vec3& to) const { return graph_ ? graph_->Route(from, to) : LaneRoute{}; }

LanePoint RoadNetwork::NearestLanePoint(const Vec3& position) const {
    return graph_ ? graph_->NearestLanePoint(position) : LanePoint{};
}

}  // namespace busline

#pragma once
#include <string>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;
class Minimap;
class RoadNetwork;

// Shows the player the way to the stop the trip needs next: the route along
// the lanes on the minimap, its length in the distance readout and a marker
// standing above the stop. Replans twice a second, not every frame.
class RouteGuide : public Component {
public:
    Ref<GameplayController> gpController;
    Ref<Minimap> map;
    Ref<GameObject> StopMarker;  // optional: hovers over the active stop
    float markerHeight = 7.0f;
    float replanSeconds = 0.5f;

    // "850 m" below a kilometre (to 10 m), "1.2 Km" from there.
    static std::string FormatDistance(float metres);

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<RouteGuide>& t);

private:
    GameObject* ActiveStopZone() const;
    void Guide(const GameObject& zone);
    void Clear();

    Ref<RoadNetwork> roads_;
    double nextPlan_ = 0.0;
};

}  // namespace busline

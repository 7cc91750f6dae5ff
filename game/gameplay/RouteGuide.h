#pragma once
#include <optional>
#include <string>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"
#include "gameplay/GuidedRoute.h"

namespace busline {

class GameplayController;
class Minimap;
class RoadNetwork;

// Shows the player the way to the stop the trip needs next: the route along
// the lanes on the minimap, its length in the distance readout and a marker
// standing above the stop. The route is planned once and followed as the bus
// drives it; it is planned again when the stop changes, when the bus leaves
// it (at most every `replanSeconds` while it stays off), and every
// `replanMetres` driven along it.
class RouteGuide : public Component {
public:
    Ref<GameplayController> gpController;
    Ref<Minimap> map;
    Ref<GameObject> StopMarker;  // optional: hovers over the active stop
    float markerHeight = 7.0f;
    float replanSeconds = 0.5f;
    float replanMetres = 300.0f;

    // "850 m" below a kilometre (to 10 m), "1.2 Km" from there.
    static std::string FormatDistance(float metres);
    // What the readout shows when nothing is to be reached (on foot, at a stop).
    static constexpr const char* kNoDistance = "-- m";
    // Close to the stop the bus can reverse onto it: a lane route round the
    // block would read a kilometre for a stop a few metres behind.
    static constexpr float kNearMetres = 50.0f;
    // The distance the readout gives: the lane route's length when there is one,
    // the straight line near the stop or without a route.
    static float ShownMetres(float straightMetres, std::optional<float> routeMetres);

    void Start() override;
    void Update() override;

    // The route shown now (empty before the first plan or without a stop).
    const GuidedRoute& route() const { return route_; }
    int plans() const { return plans_; }

    static void Describe(TypeBuilder<RouteGuide>& t);

private:
    GameObject* ActiveStopZone() const;
    void Plan(GameObject& zone, const Vec3& from, const Vec3& heading);
    void ShowProgress(const GameObject& zone, const Vec3& from);
    void DrawRemaining();
    void Clear();
    void ShowDistance(long step);

    Ref<RoadNetwork> roads_;
    // The stop planned for last: a new one is planned at once, not on the next replan.
    Ref<GameObject> guided_;
    GuidedRoute route_;
    double nextPlan_ = 0.0;
    int plans_ = 0;
    std::size_t drawnFrom_ = 0;   // the route segment the minimap's line starts at
    long shownStep_ = -2;         // what the readout shows, as DistanceStep gives it
};

}  // namespace busline

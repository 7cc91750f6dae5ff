/*
 * Leads the bus to the current stop zone with a route over the lanes, a marker above the zone, a
 * line on the minimap and a distance readout. Each Update looks up the car and the zone, plans
 * again if the stop changed, the bus left the route or it has driven far enough, and then shows
 * the progress. Without a car or an active zone, Clear takes all of it away. The readout is held
 * as a step number, so its text is rebuilt only when the step changes.
 */
#include "gameplay/RouteGuide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Engine.h"
#include "core/Transform.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "gameplay/InfoDisplay.h"
#include "gameplay/StopHandler.h"
#include "hud/Minimap.h"
#include "roads/RoadNetwork.h"
#include "ui/Text.h"
#include "vehicle/CarController.h"

namespace busline {
namespace {

constexpr long kNoStep = -1;
constexpr long kKilometres = 1000;  // steps from here on are hundreds of metres
constexpr float kFarthest = 1e7f;   // no readout goes past ten thousand kilometres

// What the readout shows, as a number that changes exactly when its text does:
// tens of metres below a kilometre, hundreds of metres (plus kKilometres) from there.
long DistanceStep(float metres) {
    // Infinity ends up as 0 here too, not at kFarthest.
    if (!std::isfinite(metres) || metres < 0.0f) metres = 0.0f;
    metres = std::min(metres, kFarthest);
    const long tens = std::lround(metres / 10.0f);
    // Rounding comes before the choice of unit, so "1000 m" never shows: 994 m gives 99 and "990
    // m", while 996 m gives 100 tens, so step 1010 and "1.0 Km".
    return tens < 100 ? tens : kKilometres + std::lround(metres / 100.0f);
}

std::string StepText(long step) {
    if (step < 0) return RouteGuide::kNoDistance;
    char text[32];
    if (step < kKilometres) {
        std::snprintf(text, sizeof text, "%ld m", step * 10);
    } else {
        const long hundreds = step - kKilometres;
        std::snprintf(text, sizeof text, "%ld.%ld Km", hundreds / 10, hundreds % 10);
    }
    return text;
}

}  // namespace

std::string RouteGuide::FormatDistance(float metres) { return StepText(DistanceStep(metres)); }

float RouteGuide::ShownMetres(float straightMetres, std::optional<float> routeMetres) {
    // Close to the stop the straight distance is shown even if there is a route.
    if (!routeMetres || straightMetres < kNearMetres) return straightMetres;
    return *routeMetres;
}

void RouteGuide::Start() {
    if (!gpController) gpController = world().FindObjectOfType<GameplayController>();
    roads_ = world().FindObjectOfType<RoadNetwork>();
    Clear();
}

// Null if any link is missing, from the level to its handler and zone, or if the zone is inactive;
// Update takes that as nothing to guide to.
GameObject* RouteGuide::ActiveStopZone() const {
    LevelInfo* level = gpController ? gpController->selectedLevelInfo() : nullptr;
    if (!level) return nullptr;
    const Ref<GameObject>& handlerObject = level->isPassengerPicked ? level->passengersPickController : level->passengersDropController;
    StopHandler* handler = handlerObject ? handlerObject->GetComponent<StopHandler>() : nullptr;
    GameObject* zone = handler ? handler->ParkingZone() : nullptr;
    return zone && zone->activeInHierarchy() ? zone : nullptr;
}

void RouteGuide::Update() {
    const bool seated = gpController && gpController->Vehicle_Controls && gpController->Vehicle_Controls->activeInHierarchy();
    CarController* car = seated ? gpController->currentCar() : nullptr;
    GameObject* zone = car ? ActiveStopZone() : nullptr;
    if (!zone) {
        // Clears once; later frames without a zone find nothing left to do.
        if (guided_ || shownStep_ != kNoStep) Clear();
        return;
    }
    const Transform& bus = car->transform();
    const Vec3 from = bus.position(), heading = bus.forward();
    const bool newStop = zone != guided_.get();
    // For a new stop Follow is skipped, as the route still leads to the old one.
    const bool onRoute = !newStop && route_.Follow(from, heading);
    // Plan sets the next time, so a bus off the route, or one with no route found, does not plan
    // in every frame. A new stop does not wait for it.
    const bool offRouteLongEnough = !onRoute && world().engine().clock().unscaledTime() >= nextPlan_;
    if (newStop || offRouteLongEnough || (onRoute && route_.travelled() > replanMetres)) {
        Plan(*zone, from, heading);
    }
    ShowProgress(*zone, from);
}

void RouteGuide::Plan(GameObject& zone, const Vec3& from, const Vec3& heading) {
    nextPlan_ = world().engine().clock().unscaledTime() + replanSeconds;
    guided_ = &zone;
    ++plans_;
    if (roads_ && roads_->lanes()) route_.Plan(*roads_->lanes(), from, heading, zone.transform().position());
    else route_.Clear();
    drawnFrom_ = route_.points().size();  // none yet: the next draw starts afresh
    if (StopMarker) {
        StopMarker->transform().setPosition(zone.transform().position() + Vec3(0.0f, markerHeight, 0.0f));
        StopMarker->SetActive(true);
    }
}

void RouteGuide::ShowProgress(const GameObject& zone, const Vec3& from) {
    const Vec3 to = zone.transform().position();
    // Measured on the ground plane; a difference in height does not count.
    const float straight = glm::length(Vec2(to.x - from.x, to.z - from.z));
    std::optional<float> routeMetres;
    if (!route_.empty()) routeMetres = route_.remaining();
    ShowDistance(DistanceStep(ShownMetres(straight, routeMetres)));
    DrawRemaining();
}

// The minimap's line runs from the bus's place on the route to its end; it is
// copied again only when the bus passes a route point.
void RouteGuide::DrawRemaining() {
    if (!map) return;
    if (route_.empty()) {
        map->route.clear();
        return;
    }
    const Vec3 place = route_.place();
    // With 5 points and the bus on segment 2, the line becomes the bus's place and points 3 and 4.
    // Until the segment changes, only that first point moves.
    if (route_.segment() != drawnFrom_) {
        drawnFrom_ = route_.segment();
        map->route.clear();
        map->route.push_back({place.x, place.z});
        const auto& points = route_.points();
        for (std::size_t i = drawnFrom_ + 1; i < points.size(); ++i) map->route.push_back({points[i].x, points[i].z});
    } else if (!map->route.empty()) {
        map->route.front() = {place.x, place.z};
    }
}

void RouteGuide::Clear() {
    guided_ = nullptr;
    route_.Clear();
    if (map) map->route.clear();
    if (StopMarker) StopMarker->SetActive(false);
    ShowDistance(kNoStep);
}

void RouteGuide::ShowDistance(long step) {
    // Clear runs this too, so repeated calls leave the text alone.
    if (step == shownStep_) return;
    shownStep_ = step;
    if (gpController && gpController->info && gpController->info->distanceText) gpController->info->distanceText->text = StepText(step);
}

void RouteGuide::Describe(TypeBuilder<RouteGuide>& t) {
    t.Field("gpController", &RouteGuide::gpController)
        .Field("map", &RouteGuide::map)
        .Field("StopMarker", &RouteGuide::StopMarker)
        .Field("markerHeight", &RouteGuide::markerHeight)
        .Field("replanSeconds", &RouteGuide::replanSeconds)
        .Field("replanMetres", &RouteGuide::replanMetres);
}

}  // namespace busline

#include "gameplay/RouteGuide.h"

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

std::string RouteGuide::FormatDistance(float metres) {
    if (!std::isfinite(metres) || metres < 0.0f) metres = 0.0f;
    char text[32];
    const long tens = std::lround(metres / 10.0f) * 10;
    if (tens < 1000) {
        std::snprintf(text, sizeof text, "%ld m", tens);
    } else {
        std::snprintf(text, sizeof text, "%.1f Km", metres / 1000.0f);
    }
    return text;
}

float RouteGuide::ShownMetres(float straightMetres, std::optional<float> routeMetres) {
    if (!routeMetres || straightMetres < kNearMetres) return straightMetres;
    return *routeMetres;
}

void RouteGuide::Start() {
    if (!gpController) gpController = world().FindObjectOfType<GameplayController>();
    roads_ = world().FindObjectOfType<RoadNetwork>();
    Clear();
}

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
    GameObject* zone = seated && gpController->currentCar() ? ActiveStopZone() : nullptr;
    const double now = world().engine().clock().unscaledTime();
    if (zone == guided_.get() && now < nextPlan_) return;
    nextPlan_ = now + replanSeconds;
    guided_ = zone;
    if (zone) Guide(*zone);
    else Clear();
}

void RouteGuide::Guide(const GameObject& zone) {
    const Vec3 from = gpController->currentCar()->transform().position();
    const Vec3 to = zone.transform().position();
    const float straight = glm::length(Vec2(to.x - from.x, to.z - from.z));
    std::optional<float> routeMetres;
    if (map) map->route.clear();
    if (roads_) {
        const LaneRoute route = roads_->Route(from, to);
        if (route.found()) {
            routeMetres = route.length;
            if (map)
                for (const Vec3& p : route.points) map->route.push_back({p.x, p.z});
        }
    }
    ShowDistance(FormatDistance(ShownMetres(straight, routeMetres)));
    if (StopMarker) {
        StopMarker->transform().setPosition(to + Vec3(0.0f, markerHeight, 0.0f));
        StopMarker->SetActive(true);
    }
}

void RouteGuide::Clear() {
    if (map) map->route.clear();
    if (StopMarker) StopMarker->SetActive(false);
    ShowDistance(kNoDistance);
}

void RouteGuide::ShowDistance(const std::string& text) {
    if (gpController && gpController->info && gpController->info->distanceText) gpController->info->distanceText->text = text;
}

void RouteGuide::Describe(TypeBuilder<RouteGuide>& t) {
    t.Field("gpController", &RouteGuide::gpController)
        .Field("map", &RouteGuide::map)
        .Field("StopMarker", &RouteGuide::StopMarker)
        .Field("markerHeight", &RouteGuide::markerHeight)
        .Field("replanSeconds", &RouteGuide::replanSeconds);
}

}  // namespace busline

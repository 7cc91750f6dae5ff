#include "services/GetCarPositionOnRoad.h"

#include <cmath>
#include <cstdio>

#include "bodies/Colliders.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"

namespace busline {
namespace {

// Keeps the recorded spot this far inside the stretch's sides, so a bus that
// entered over the kerb comes back on the asphalt.
constexpr float kSideMargin = 1.5f;

std::string VectorText(const Vec3& v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

}  // namespace

void GetCarPositionOnRoad::Awake() { gpController = world().FindObjectOfType<GameplayController>(); }

void GetCarPositionOnRoad::OnTriggerEnter(Collider& other) {
    if (!gpController || !other.gameObject().CompareTag("OnRoad")) return;
    GameObject* bus = gpController->currentVehicle.get();
    if (!bus) return;
    const Transform& road = other.transform();
    Vec3 local = glm::inverse(road.rotation()) * (bus->transform().position() - road.position());
    if (auto* box = dynamic_cast<BoxCollider*>(&other)) {
        const float half = std::max(0.0f, 0.5f * box->size.x - kSideMargin);
        local.x = glm::clamp(local.x, -half, half);
    }
    Vec3 position = road.position() + road.rotation() * local;
    position.y = bus->transform().position().y;
    // The stretch runs one way; a bus on the other lane faces the other way.
    Quat heading = road.rotation();
    if (glm::dot(road.forward(), bus->transform().forward()) < 0.0f)
        heading = heading * glm::angleAxis(glm::pi<float>(), Vec3(0.0f, 1.0f, 0.0f));
    gpController->RecordRoadPosition(position, heading);
    world().engine().log().Info("car position: " + VectorText(position));
}

void GetCarPositionOnRoad::Describe(TypeBuilder<GetCarPositionOnRoad>& t) {
    t.Field("gpController", &GetCarPositionOnRoad::gpController);
}

}  // namespace busline

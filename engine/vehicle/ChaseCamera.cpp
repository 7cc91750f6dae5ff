#include "vehicle/ChaseCamera.h"

#include <cmath>

#include "bodies/Collider.h"
#include "bodies/Physics.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "vehicle/CarController.h"

namespace busline {

void ChaseCamera::SetTarget(CarController* car) {
    target = car;
    Snap();
}

Vec3 ChaseCamera::DesiredPosition() const {
    const Transform& t = target->transform();
    Vec3 back = -t.forward();
    back.y = 0.0f;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : Vec3(0, 0, -1);
    return t.position() + back * distance + Vec3(0.0f, height, 0.0f);
}

Vec3 ChaseCamera::Unblocked(const Vec3& from, const Vec3& to) const {
    Vec3 result = to;
    const Vec3 ray = to - from;
    const float length = glm::length(ray);
    if (length > 0.01f) {
        // A sphere, not a ray, so the lens stays clear of corners and tree
        // crowns beside the line of sight too. The vehicle itself is looked
        // through (the sweep starts inside it); any other part of it that is
        // hit does not count either: sweep on from just past it.
        const Vec3 direction = ray / length;
        const Rigidbody* own = target ? target->gameObject().GetComponent<Rigidbody>() : nullptr;
        float start = 0.0f;
        for (int tries = 0; tries < kMaxSweeps && start < length; ++tries) {
            const auto hit = Physics::SphereCast(from + direction * start, clearance, direction, length - start, kAllLayers, own);
            if (!hit) break;
            const float reached = start + hit->distance;
            if (hit->rigidbody && target && &hit->rigidbody->gameObject() == &target->gameObject()) {
                start = reached + 0.05f;
                continue;
            }
            result = from + direction * std::max(0.0f, reached);
            break;
        }
    }
    // Only ground close under the lens can lift it; a roof or a crown far
    // above it is no ground to stand on.
    if (auto ground = Physics::Raycast(result + Vec3(0, kGroundProbe, 0), Vec3(0, -1, 0), kGroundProbe + groundClearance)) {
        result.y = std::max(result.y, ground->point.y + groundClearance);
    }
    return result;
}

void ChaseCamera::Place(const Vec3& aim, const Vec3& position) {
    transform().setPosition(position);
    transform().LookAt(aim);
    lastAim_ = aim;
    lastDesired_ = DesiredPosition();
    lastPlaced_ = transform().position();
    placed_ = true;
}

void ChaseCamera::Snap() {
    if (!target) return;
    const Vec3 aim = target->transform().position() + Vec3(0, lookHeight, 0);
    Place(aim, Unblocked(aim, DesiredPosition()));
}

void ChaseCamera::LateUpdate() {
    if (!target) return;
    const float dt = world().engine().clock().deltaTime();
    const Vec3 aim = target->transform().position() + Vec3(0, lookHeight, 0);
    const Vec3 desired = DesiredPosition();
    const Vec3 here = transform().position();
    const float blend = 1.0f - std::exp(-followSharpness * dt);
    const Vec3 eased = glm::mix(here, desired, blend);
    // The vehicle has stood still since the last placing, nobody else moved
    // the camera, and it has settled on its framing.
    const bool still = glm::distance(aim, lastAim_) < kSettled && glm::distance(desired, lastDesired_) < kSettled;
    if (placed_ && still && here == lastPlaced_ && glm::distance(desired, here) < kSettled) {
        ++heldFrames_;
        return;
    }
    Place(aim, Unblocked(aim, eased));
}

void ChaseCamera::Describe(TypeBuilder<ChaseCamera>& t) {
    t.Field("target", &ChaseCamera::target)
        .Field("distance", &ChaseCamera::distance)
        .Field("height", &ChaseCamera::height)
        .Field("followSharpness", &ChaseCamera::followSharpness)
        .Field("lookHeight", &ChaseCamera::lookHeight)
        .Field("groundClearance", &ChaseCamera::groundClearance)
        .Field("clearance", &ChaseCamera::clearance);
}

}  // namespace busline

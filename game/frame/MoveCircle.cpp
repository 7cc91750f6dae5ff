#include "frame/MoveCircle.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"

namespace busline {
namespace {
constexpr float kTiny = 1e-6f;

// An axis at right angles to `v` for turning through a half circle: as near
// the vertical as possible, so a level object turns level.
Vec3 TurnAxisFor(const Vec3& v) {
    const Vec3 upright = kUp - glm::dot(kUp, v) * v;
    return glm::length(upright) > 1e-3f ? glm::normalize(upright) : kRight;
}

// The world's up, unless the object faces straight up or down: then any of its
// own axes that is not along the new facing.
Vec3 UpFor(const Vec3& dir, const Transform& t) {
    for (const Vec3& up : {kUp, t.up(), t.forward()}) {
        if (glm::length(glm::cross(dir, up)) > 1e-3f) return up;
    }
    return kForward;
}

// `current` turned toward `wanted` by at most `maxRadians`, keeping its length.
Vec3 RotateTowards(const Vec3& current, const Vec3& wanted, float maxRadians) {
    const float length = glm::length(current);
    if (length < kTiny || glm::length(wanted) < kTiny) return current;
    const Vec3 from = current / length;
    const Vec3 to = glm::normalize(wanted);
    const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians) return to * length;
    Vec3 axis = glm::cross(from, to);
    axis = glm::length(axis) < kTiny ? TurnAxisFor(from) : glm::normalize(axis);
    return glm::angleAxis(maxRadians, axis) * from * length;
}
}  // namespace

void MoveCircle::Update() {
    if (!target) return;
    Transform& t = transform();
    const Vec3 toTarget = target->position() - t.position();
    const Vec3 facing = RotateTowards(t.forward(), toTarget, world().engine().clock().deltaTime() * speed);
    if (glm::length(facing) < kTiny) return;
    const Vec3 dir = glm::normalize(facing);
    t.setRotation(glm::quatLookAtLH(dir, UpFor(dir, t)));
}

void MoveCircle::Describe(TypeBuilder<MoveCircle>& t) { t.Field("target", &MoveCircle::target).Field("speed", &MoveCircle::speed); }

}  // namespace busline

/*
 * Declares the scene-level ray and sphere queries and the hit they return, where a miss is an
 * empty optional or, from RaycastAll, an empty vector.
 */
#pragma once
#include <limits>
#include <optional>
#include <vector>

#include "core/Math.h"
#include "physics/PhysicsTypes.h"

namespace busline {

class Collider;
class Rigidbody;

struct PhysicsHit {
    // Set in every hit the queries return, so callers need not test it.
    Collider* collider = nullptr;
    // Whatever the collider's attachedRigidbody() gives, which can be null; test it before use.
    Rigidbody* rigidbody = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

// Queries against the running engine's physics world.
namespace Physics {
// As a distance it means no limit of the caller's own; the queries swap it for their longest
// finite ray.
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
std::optional<PhysicsHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                  std::uint32_t layerMask = kAllLayers, bool includeTriggers = false);
std::vector<PhysicsHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                   std::uint32_t layerMask = kAllLayers, bool includeTriggers = false);
// `ignore`, when set, is looked through: neither tested nor hit.
std::optional<PhysicsHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance = kInfinity,
                                     std::uint32_t layerMask = kAllLayers, const Rigidbody* ignore = nullptr);
}  // namespace Physics

}  // namespace busline

/*
 * Answers ray and sphere queries by handing them to the running engine's physics world and turning
 * the raw hits back into scene objects. Each query fetches the system through PhysicsSystem::Of,
 * caps the distance, and passes what it hit through Resolve. The results hold plain pointers
 * rather than Refs, so they are for use at once, not for keeping.
 */
#include "bodies/Physics.h"

#include <algorithm>

#include "bodies/Collider.h"
#include "bodies/PhysicsSystem.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"

namespace busline::Physics {
namespace {

// Bullet wants a finite ray; the map is a few kilometres across.
constexpr float kLongestRay = 100000.0f;

// The world knows colliders only by id. An id with no live collider behind it makes the hit vanish
// instead of returning one with a null collider.
std::optional<PhysicsHit> Resolve(PhysicsSystem& system, const RaycastHit& hit) {
    Collider* c = system.ColliderFor(hit.collider);
    if (!c) return std::nullopt;
    return PhysicsHit{c, c->attachedRigidbody(), hit.point, hit.normal, hit.distance};
}

}  // namespace

std::optional<PhysicsHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                                  bool includeTriggers) {
    PhysicsSystem& system = PhysicsSystem::Of(Engine::Current());
    // The default distance is infinite, so the cap turns it into 100000, while a distance of 50
    // passes unchanged.
    auto hit = system.world().Raycast(origin, direction, std::min(maxDistance, kLongestRay), {layerMask, includeTriggers});
    if (!hit) return std::nullopt;
    return Resolve(system, *hit);
}

std::vector<PhysicsHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                                   bool includeTriggers) {
    PhysicsSystem& system = PhysicsSystem::Of(Engine::Current());
    std::vector<PhysicsHit> hits;
    for (const auto& hit : system.world().RaycastAll(origin, direction, std::min(maxDistance, kLongestRay), {layerMask, includeTriggers})) {
        // Hits that do not resolve are left out; the rest keep the order the world gave them.
        if (auto resolved = Resolve(system, hit)) hits.push_back(*resolved);
    }
    return hits;
}

std::optional<PhysicsHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                     std::uint32_t layerMask, const Rigidbody* ignore) {
    PhysicsSystem& system = PhysicsSystem::Of(Engine::Current());
    // Sphere casts leave triggers out. An `ignore` that is not in the world has the Invalid id,
    // which is the same as ignoring nothing.
    const QueryFilter filter{layerMask, false, ignore ? ignore->physicsId() : BodyId::Invalid};
    auto hit = system.world().SphereCast(origin, radius, direction, std::min(maxDistance, kLongestRay), filter);
    if (!hit) return std::nullopt;
    return Resolve(system, *hit);
}

}  // namespace busline::Physics

#pragma once
#include "physics/PhysicsTypes.h"

#include <optional>
#include <vector>

class btCollisionObject;
class btCollisionWorld;

namespace busline::detail {

// Ray and sweep queries over a Bullet world, filtered by layer mask and trigger
// flag. `ignore` leaves one body out (a vehicle's own chassis).
std::optional<RaycastHit> CastRayClosest(const btCollisionWorld& world, const Vec3& from, const Vec3& to,
                                         const QueryFilter& filter, BodyId ignore = BodyId::Invalid);
// What CastRayClosest finds when `statics` holds every static object whose
// bounds reach the ray: those and the world's moving objects are all it tests.
std::optional<RaycastHit> CastRayClosestAmong(const btCollisionWorld& world,
                                              const std::vector<btCollisionObject*>& statics,
                                              const Vec3& from, const Vec3& to, const QueryFilter& filter,
                                              BodyId ignore);
// One hit per collider (its nearest), sorted by distance.
std::vector<RaycastHit> CastRayAll(const btCollisionWorld& world, const Vec3& from, const Vec3& to,
                                   const QueryFilter& filter);
// Objects the sphere already overlaps at `from` are not reported.
std::optional<RaycastHit> CastSphereClosest(const btCollisionWorld& world, const Vec3& from, const Vec3& to,
                                            float radius, const QueryFilter& filter);
// What CastSphereClosest finds when `statics` holds every static object whose
// bounds reach the swept sphere's bounds.
std::optional<RaycastHit> CastSphereClosestAmong(const btCollisionWorld& world,
                                                 const std::vector<btCollisionObject*>& statics, const Vec3& from,
                                                 const Vec3& to, float radius, const QueryFilter& filter);

}  // namespace busline::detail

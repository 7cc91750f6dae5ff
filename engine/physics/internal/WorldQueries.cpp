/*
 * Casts rays and spheres through the Bullet world and turns Bullet's results into RaycastHit
 * values naming a collider and body. The plain casts walk the world's broadphase; the Among
 * variants instead test a given list of statics plus the world's moving objects, filtering bounds
 * with RaySlab. Both routes feed the same collectors, which screen objects through Accepts and
 * hand back the fraction beyond which Bullet may ignore further hits. The caller of an Among
 * variant must supply every static the cast could reach, or hits on the absent ones are lost.
 */
#include "physics/internal/WorldQueries.h"

#include "physics/internal/BulletConvert.h"
#include "physics/internal/ObjectTag.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <tuple>

namespace busline::detail {
namespace {

bool Accepts(const btBroadphaseProxy* proxy, const QueryFilter& filter, BodyId ignore) {
    const ObjectTag& tag = TagOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!tag.hasShape || tag.body == ignore) return false;
    if (filter.ignoreBody != BodyId::Invalid && tag.body == filter.ignoreBody) return false;
    if (tag.trigger && !filter.includeTriggers) return false;
    // One bit per layer: layer 3 passes when the mask has the bit of value 8 set. The layer has to
    // be non-negative and below the mask's width for the shift to be defined.
    return (filter.layerMask >> tag.layer) & 1u;
}

Vec3 WorldNormal(const btCollisionObject& object, const btVector3& normal, bool inWorldSpace) {
    // A pose holds no scale, so turning the normal by the basis is enough.
    const btVector3 world = inWorldSpace ? normal : object.getWorldTransform().getBasis() * normal;
    return glm::normalize(ToVec3(world));
}

RaycastHit MakeHit(const btCollisionObject& object, const btCollisionWorld::LocalShapeInfo* shapeInfo,
                   const Vec3& point, const Vec3& normal, float distance) {
    const ObjectTag& tag = TagOf(object);
    // Bullet reports a compound's child index as the "triangle" of the hit.
    const int child = shapeInfo ? shapeInfo->m_triangleIndex : -1;
    // The index matters only for an object with several children; a mesh's real triangle number
    // does no harm where the tag names its own collider, since ColliderAt then ignores it.
    return RaycastHit{point, normal, distance, tag.ColliderAt(child), tag.body};
}

// Gathers either the nearest hit or the whole set. For the nearest, the falling
// m_closestHitFraction lets Bullet cut the ray short; when collecting all it stays at its start
// value of 1, so farther objects are still reported.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const Vec3& from, const Vec3& to, const QueryFilter& filter, BodyId ignore, bool all)
        : from_(from), to_(to), length_(glm::length(to - from)), filter_(filter), ignore_(ignore), all_(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, filter_, ignore_); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const float fraction = r.m_hitFraction;
        // Until something is found a hit at exactly fraction 1, the ray's end, still counts. After
        // that an equal fraction loses, so the first object tested wins a tie.
        if (!all_ && nearest_ && fraction >= m_closestHitFraction) return m_closestHitFraction;
        const RaycastHit hit = MakeHit(*r.m_collisionObject, r.m_localShapeInfo, from_ + (to_ - from_) * fraction,
                                       WorldNormal(*r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace),
                                       fraction * length_);
        m_collisionObject = r.m_collisionObject;
        // A hit that maps to no collider is dropped without shortening the ray, so what lies
        // behind it can still be found.
        if (hit.collider == ColliderId::Invalid) return m_closestHitFraction;
        if (all_) {
            hits_.push_back(hit);
            return m_closestHitFraction;
        }
        m_closestHitFraction = fraction;
        nearest_ = hit;
        return fraction;
    }

    std::vector<RaycastHit>& Hits() { return hits_; }
    const std::optional<RaycastHit>& Nearest() const { return nearest_; }

private:
    Vec3 from_, to_;
    float length_;
    QueryFilter filter_;
    BodyId ignore_;
    bool all_;
    std::vector<RaycastHit> hits_;
    std::optional<RaycastHit> nearest_;
};

// The ray-against-bounds test of Bullet's broadphase, set up once per ray.
class RaySlab {
public:
    RaySlab(const btVector3& from, const btVector3& to) : from_(from) {
        btVector3 direction = to - from;
        length_ = direction.length();
        // With a unit direction the slab test works in distances, from 0 to length_. A zero-length
        // ray skips the division.
        if (length_ > 0.0f) direction /= length_;
        for (int i = 0; i < 3; ++i) {
            inverse_[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            // The sign picks which bound is entered first. From x = 10 to x = 0 past bounds 2..4
            // the inverse is -1: the ray enters at 4, after 6, and leaves at 2, after 8.
            signs_[i] = inverse_[i] < 0.0f;
        }
    }

    // `grow` widens the bounds, for a sphere swept along the ray.
    bool Crosses(const btVector3& low, const btVector3& high, btScalar grow = 0.0f) const {
        const btVector3 by(grow, grow, grow);
        const btVector3 bounds[2] = {low - by, high + by};
        // btRayAabb2 overwrites this with the entry distance, which is not needed here.
        btScalar entry = 1.0f;
        return btRayAabb2(from_, inverse_, signs_, bounds, entry, 0.0f, length_);
    }

private:
    btVector3 from_;
    btVector3 inverse_;
    unsigned int signs_[3] = {};
    btScalar length_ = 0.0f;
};

class SphereCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    SphereCollector(float length, const QueryFilter& filter) : length_(length), filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(proxy, filter_, BodyId::Invalid);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // The fraction starts at 1, so a touch just at the end of the sweep does not count, unlike
        // for rays.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // Despite its name, the hit point of a sweep is in world space.
        const RaycastHit hit = MakeHit(*r.m_hitCollisionObject, r.m_localShapeInfo, ToVec3(r.m_hitPointLocal),
                                       WorldNormal(*r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace),
                                       r.m_hitFraction * length_);
        if (hit.collider == ColliderId::Invalid) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit_ = hit;
        return r.m_hitFraction;
    }

    const std::optional<RaycastHit>& Hit() const { return hit_; }

private:
    float length_;
    QueryFilter filter_;
    std::optional<RaycastHit> hit_;
};

}  // namespace

std::optional<RaycastHit> CastRayClosest(const btCollisionWorld& world, const Vec3& from, const Vec3& to,
                                         const QueryFilter& filter, BodyId ignore) {
    RayCollector collector(from, to, filter, ignore, false);
    world.rayTest(ToBt(from), ToBt(to), collector);
    return collector.Nearest();
}

std::optional<RaycastHit> CastRayClosestAmong(const btCollisionWorld& world,
                                              const std::vector<btCollisionObject*>& statics,
                                              const Vec3& from, const Vec3& to, const QueryFilter& filter,
                                              BodyId ignore) {
    RayCollector collector(from, to, filter, ignore, false);
    const btVector3 start = ToBt(from), end = ToBt(to);
    const RaySlab slab(start, end);
    const btTransform startPose(btMatrix3x3::getIdentity(), start), endPose(btMatrix3x3::getIdentity(), end);
    auto test = [&](btCollisionObject& object) {
        // Nothing is nearer than a hit where the ray starts.
        if (collector.m_closestHitFraction == 0.0f) return;
        btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        // Cheapest test first: the bounds, then the filter, then the shape itself. An object
        // without a proxy is not in the broadphase and is passed over.
        if (!proxy || !slab.Crosses(proxy->m_aabbMin, proxy->m_aabbMax) || !collector.needsCollision(proxy)) return;
        btCollisionWorld::rayTestSingle(startPose, endPose, &object, object.getCollisionShape(),
                                        object.getWorldTransform(), collector);
    };
    for (btCollisionObject* object : statics) test(*object);
    // Statics stay out of this array: it holds the moving objects only.
    const btCollisionObjectArray& moving = world.getCollisionObjectArray();
    // Tested after the statics, so at an equal distance the static hit stays.
    for (int i = 0; i < moving.size(); ++i) test(*moving[i]);
    return collector.Nearest();
}

std::vector<RaycastHit> CastRayAll(const btCollisionWorld& world, const Vec3& from, const Vec3& to,
                                   const QueryFilter& filter) {
    RayCollector collector(from, to, filter, BodyId::Invalid, true);
    world.rayTest(ToBt(from), ToBt(to), collector);
    std::vector<RaycastHit>& hits = collector.Hits();
    // A mesh may be hit on several triangles: keep each collider's nearest.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& l, const RaycastHit& r) {
        return std::tie(l.collider, l.distance) < std::tie(r.collider, r.distance);
    });
    // Sorted by collider, then distance, so unique keeps the nearest of each run: A at 3, A at 7
    // and B at 5 leave A at 3 and B at 5.
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RaycastHit& l, const RaycastHit& r) { return l.collider == r.collider; }),
               hits.end());
    // Final order is nearest first; the collider settles ties so that the order does not depend on
    // how Bullet found them.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& l, const RaycastHit& r) {
        return std::tie(l.distance, l.collider) < std::tie(r.distance, r.collider);
    });
    // hits refers to the collector's own vector, so without the move the return would copy it.
    return std::move(hits);
}

std::optional<RaycastHit> CastSphereClosest(const btCollisionWorld& world, const Vec3& from, const Vec3& to,
                                            float radius, const QueryFilter& filter) {
    const btSphereShape sphere(radius);
    btTransform start = btTransform::getIdentity();
    btTransform end = btTransform::getIdentity();
    start.setOrigin(ToBt(from));
    end.setOrigin(ToBt(to));
    SphereCollector collector(glm::length(to - from), filter);
    world.convexSweepTest(&sphere, start, end, collector);
    return collector.Hit();
}

std::optional<RaycastHit> CastSphereClosestAmong(const btCollisionWorld& world,
                                                 const std::vector<btCollisionObject*>& statics, const Vec3& from,
                                                 const Vec3& to, float radius, const QueryFilter& filter) {
    const btSphereShape sphere(radius);
    const btTransform start(btMatrix3x3::getIdentity(), ToBt(from)), end(btMatrix3x3::getIdentity(), ToBt(to));
    SphereCollector collector(glm::length(to - from), filter);
    const RaySlab slab(start.getOrigin(), end.getOrigin());
    auto test = [&](btCollisionObject& object) {
        if (collector.m_closestHitFraction == 0.0f) return;
        btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        // The ray is the path of the sphere's centre, so bounds grow by the radius: at height 1.2
        // with radius 0.3 it misses a box topped at 1.0 but crosses the grown one, topped at 1.3.
        if (!proxy || !slab.Crosses(proxy->m_aabbMin, proxy->m_aabbMax, radius) || !collector.needsCollision(proxy)) {
            return;
        }
        // What convexSweepTest does for each object its broadphase finds.
        btCollisionWorld::objectQuerySingle(&sphere, start, end, &object, object.getCollisionShape(),
                                            object.getWorldTransform(), collector, 0.0f);
    };
    // Moving objects first, as Bullet's broadphase does: a hit where the sweep
    // starts (the caster's own shape) then spares the sweeps through the meshes.
    const btCollisionObjectArray& moving = world.getCollisionObjectArray();
    for (int i = 0; i < moving.size(); ++i) test(*moving[i]);
    for (btCollisionObject* object : statics) test(*object);
    return collector.Hit();
}

}  // namespace busline::detail

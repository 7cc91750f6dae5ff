// The plain Bullet way to keep a btRaycastVehicle's wheel rays off its own
// chassis, shared by the benchmarks that step bare Bullet worlds.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace busline::bench {

// Both references are kept, not copied, so the world and the chassis must outlive this object.
class ChassisSkippingRaycaster final : public btVehicleRaycaster {
public:
    ChassisSkippingRaycaster(const btCollisionWorld& world, const btCollisionObject& chassis)
        : world_(world), chassis_(chassis) {}

    // The returned pointer is only a hit flag: btRaycastVehicle tests it against null and takes
    // the ground data from result. On a miss result is left as the caller passed it.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback final : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& f, const btVector3& t, const btCollisionObject* skip)
                : ClosestRayResultCallback(f, t), skip_(skip) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // The chassis is left out by object identity before Bullet's own group and mask
                // test, so the closest hit can lie behind the chassis, which filtering a finished
                // hit could not give.
                return proxy->m_clientObject != skip_ && ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* skip_;
        } callback(from, to, &chassis_);
        world_.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return this;
    }

private:
    const btCollisionWorld& world_;
    const btCollisionObject& chassis_;
};

}  // namespace busline::bench

#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace busline::detail {

// Bullet's dispatcher, except that a trigger against a box, sphere or capsule
// gets a plain inside-or-not test instead of the contact generation of solids
// (for a body standing inside a box that is the full penetration solver, every
// step). The answer goes into the pair's manifold as one point, so contacts
// are read, kept and dropped the same way for every pair.
class TriggerDispatcher final : public btCollisionDispatcher {
public:
    explicit TriggerDispatcher(btCollisionConfiguration* configuration);

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                        btPersistentManifold* sharedManifold,
                                        ebtDispatcherQueryType queryType) override;

    // A trigger pair without a mesh is tested even when neither side is awake:
    // a static trigger put down onto a sleeping body has to see it.
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

private:
    bool poolFits_;
};

}  // namespace busline::detail

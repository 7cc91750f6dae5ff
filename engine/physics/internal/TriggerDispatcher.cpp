/*
 * Routes trigger pairs of simple shapes to a plain overlap test and leaves the rest to Bullet.
 * needsCollision decides whether a pair is tested at all; findAlgorithm then builds a
 * TriggerOverlapAlgorithm in the dispatcher's pool when both shapes convert to primitives. That
 * algorithm keeps one manifold for its lifetime and on each run empties it and refills it with at
 * most one point.
 */
#include "physics/internal/TriggerDispatcher.h"

#include "physics/internal/ObjectTag.h"
#include "physics/internal/TriggerOverlap.h"

#include <LinearMath/btPoolAllocator.h>
#include <btBulletCollisionCommon.h>

#include <new>

namespace busline::detail {
namespace {

bool IsTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
    return TagOf(a).trigger || TagOf(b).trigger;
}

// Shape and transform come from the wrapper, not its object, since a wrapper can stand for one
// child of a compound.
std::optional<PlacedPrimitive> PrimitiveOf(const btCollisionObjectWrapper& wrapper) {
    return Primitive(*wrapper.getCollisionShape(), wrapper.getWorldTransform());
}

// One point while the two overlap, none otherwise.
class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
public:
    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObject& a,
                            const btCollisionObject& b)
        : btCollisionAlgorithm(info), manifold_(m_dispatcher->getNewManifold(&a, &b)) {}

    ~TriggerOverlapAlgorithm() override { m_dispatcher->releaseManifold(manifold_); }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        // Emptied before the early returns, so a pair that has moved apart leaves no old point
        // behind.
        manifold_->clearManifold();
        const std::optional<PlacedPrimitive> a = PrimitiveOf(*body0);
        const std::optional<PlacedPrimitive> b = PrimitiveOf(*body1);
        if (!a || !b) return;
        const std::optional<Overlap> overlap = Overlapping(*a, *b);
        if (!overlap) return;
        // The result writes into whichever manifold it was given, so this comes first. The normal
        // points from the second body to the first, as Bullet expects.
        result->setPersistentManifold(manifold_);
        result->addContactPoint(overlap->normal, overlap->point, overlap->depth);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // A fraction of 1 means no impact before the end of the step, so this pair does not cut
        // motion short.
        return 1.0f;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

private:
    btPersistentManifold* manifold_;
};

}  // namespace

// Bullet sizes the pool's slots for its own algorithms. If ours would not fit in one, poolFits_ is
// false and findAlgorithm hands trigger pairs to Bullet too.
TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration),
      poolFits_(configuration->getCollisionAlgorithmPool()->getElementSize() >=
                static_cast<int>(sizeof(TriggerOverlapAlgorithm))) {}

btCollisionAlgorithm* TriggerDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1,
                                                       btPersistentManifold* sharedManifold,
                                                       ebtDispatcherQueryType queryType) {
    const bool ours = poolFits_ && queryType == BT_CONTACT_POINT_ALGORITHMS && !sharedManifold &&
                      IsTriggerPair(*body0->getCollisionObject(), *body1->getCollisionObject()) &&
                      PrimitiveOf(*body0) && PrimitiveOf(*body1);
    if (!ours) return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, queryType);
    btCollisionAlgorithmConstructionInfo info;
    info.m_dispatcher1 = this;
    // Bullet's own protocol: algorithms live in the dispatcher's pool and the
    // pair cache destroys them in place and hands the memory back.
    void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (memory) TriggerOverlapAlgorithm(info, *body0->getCollisionObject(), *body1->getCollisionObject());
}

bool TriggerDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    // Meshes keep Bullet's rule: their test is not cheap enough to repeat for sleepers.
    const bool cheap = IsTriggerPair(*body0, *body1) && !body0->getCollisionShape()->isConcave() &&
                       !body1->getCollisionShape()->isConcave();
    if (!cheap) return btCollisionDispatcher::needsCollision(body0, body1);
    // Both sides are asked because an exclusion may be recorded on just one of them.
    return body0->checkCollideWith(body1) && body1->checkCollideWith(body0);
}

}  // namespace busline::detail

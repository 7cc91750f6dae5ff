/*
 * Turns Bullet's contact manifolds into samples for the tracker, one per contact point, after a
 * step has filled them. Tags on the two objects lead from each point to its colliders and bodies,
 * whose saved velocities give the speed of impact.
 */
#include "physics/internal/ManifoldReader.h"

#include "physics/ContactTracker.h"
#include "physics/internal/Body.h"
#include "physics/internal/BulletConvert.h"
#include "physics/internal/ObjectTag.h"

#include <btBulletDynamicsCommon.h>

namespace busline::detail {
namespace {

void ReadPoint(const btManifoldPoint& point, const ObjectTag& a, const ObjectTag& b, ContactTracker& tracker) {
    ContactSample s;
    // For a compound the index is the child; single-collider objects ignore it.
    s.a = a.ColliderAt(point.m_index0);
    s.b = b.ColliderAt(point.m_index1);
    if (s.a == ColliderId::Invalid || s.b == ColliderId::Invalid) return;
    s.bodyA = a.body;
    s.bodyB = b.body;
    s.trigger = a.trigger || b.trigger;
    s.point = ToVec3((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
    s.normal = ToVec3(point.m_normalWorldOnB);
    // A minus B, while the normal points from B towards A, so a negative dot product means
    // closing: A falling at 3 m/s onto a static floor gives -3.
    s.relativeVelocity = a.owner->PointVelocityBeforeStep(s.point) - b.owner->PointVelocityBeforeStep(s.point);
    s.separation = point.getDistance();
    tracker.Add(s);
}

}  // namespace

void ReadManifolds(btDispatcher& dispatcher, ContactTracker& tracker) {
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const ObjectTag& a = TagOf(*manifold.getBody0());
        const ObjectTag& b = TagOf(*manifold.getBody1());
        const bool trigger = a.trigger || b.trigger;
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            // Bullet keeps points that are still slightly apart. A trigger counts only real
            // overlap, while solids pass the gap on as separation.
            if (trigger && point.getDistance() > 0.0f) continue;
            ReadPoint(point, a, b, tracker);
        }
    }
}

}  // namespace busline::detail

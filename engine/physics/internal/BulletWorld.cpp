#include "physics/internal/BulletWorld.h"

#include "physics/LayerMatrix.h"
#include "physics/internal/ObjectTag.h"
#include "physics/internal/TriggerDispatcher.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace busline::detail {
namespace {

// Static objects stay out of Bullet's object array and live in the broadphase
// only: the step walks that array several times (bounds, kinematic state,
// islands), and the thousands of sleeping statics of a city would be most of
// that walk for nothing. Pairs, queries and contacts all go through the
// broadphase, so they find statics just the same.
bool KeptOutOfArray(const btCollisionObject& object) {
    return object.getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && object.isStaticObject();
}

// A dynamics world whose object array the owner may reorder.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The array becomes the objects given that belong in it, in that order,
    // so the step visits the moving objects in the order it always would.
    void KeepInArray(const std::vector<btCollisionObject*>& objects) {
        m_collisionObjects.resize(0);
        for (btCollisionObject* object : objects) {
            if (KeptOutOfArray(*object)) continue;
            object->setWorldArrayIndex(m_collisionObjects.size());
            m_collisionObjects.push_back(object);
        }
    }
};

bool ShouldPair(const ObjectTag& a, const ObjectTag& b, const LayerMatrix& layers) {
    if (a.body == b.body) return false;
    // Static against static never matters; skipping it keeps triggers on static
    // bodies away from the road meshes and saves the narrow phase.
    if (a.onStaticBody && b.onStaticBody) return false;
    if (a.trigger && b.trigger) return false;
    // Solids the solver cannot move (static and kinematic) have nothing to
    // resolve between them, as in plain Bullet; triggers still see them.
    if (!a.trigger && !b.trigger && a.Immovable() && b.Immovable()) return false;
    if (!a.hasShape || !b.hasShape) return false;
    return layers.Collides(a.layer, b.layer);
}

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerMatrix& layers) : layers_(layers) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto& a = TagOf(*static_cast<const btCollisionObject*>(p0->m_clientObject));
        const auto& b = TagOf(*static_cast<const btCollisionObject*>(p1->m_clientObject));
        return ShouldPair(a, b, layers_);
    }

private:
    const LayerMatrix& layers_;
};

}  // namespace

const ObjectTag& TagOf(const btCollisionObject& object) {
    return *static_cast<const ObjectTag*>(object.getUserPointer());
}

struct BulletWorld::Parts {
    explicit Parts(const LayerMatrix& layers)
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          filter(layers) {}

    btDefaultCollisionConfiguration configuration;
    TriggerDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    PairFilter filter;
};

BulletWorld::BulletWorld(const LayerMatrix& layers)
    : layers_(layers), parts_(std::make_unique<Parts>(layers)) {
    auto& world = parts_->world;
    world.setGravity(btVector3(0.0f, -kGravity, 0.0f));
    world.getPairCache()->setOverlapFilterCallback(&parts_->filter);
    // Sleeping and static objects keep their bounds; teleports refresh them by hand.
    world.setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() = default;

btDiscreteDynamicsWorld& BulletWorld::World() { return parts_->world; }
const btDiscreteDynamicsWorld& BulletWorld::World() const { return parts_->world; }

void BulletWorld::Add(btCollisionObject& object) {
    auto& world = parts_->world;
    if (KeptOutOfArray(object)) {
        ++staticsVersion_;
        // What addCollisionObject does, but for the array.
        btVector3 low, high;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
        object.setBroadphaseHandle(world.getBroadphase()->createProxy(
            low, high, object.getCollisionShape()->getShapeType(), &object, btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, world.getDispatcher()));
    } else if (auto* body = btRigidBody::upcast(&object)) {
        world.addRigidBody(body);
    } else {
        world.addCollisionObject(&object);
    }
    objects_.push_back(&object);
}

void BulletWorld::Remove(btCollisionObject& object) {
    auto& world = parts_->world;
    const bool outside = KeptOutOfArray(object);
    if (outside) {
        ++staticsVersion_;
        if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
            world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world.getDispatcher());
            world.getBroadphase()->destroyProxy(proxy, world.getDispatcher());
            object.setBroadphaseHandle(nullptr);
        }
    } else if (auto* body = btRigidBody::upcast(&object)) {
        world.removeRigidBody(body);
    } else {
        world.removeCollisionObject(&object);
    }
    // Bullet takes an object out of its array by moving the last one into its place.
    const auto it = std::find(objects_.begin(), objects_.end(), &object);
    if (it == objects_.end()) return;
    const bool lastOutside = KeptOutOfArray(*objects_.back());
    *it = objects_.back();
    objects_.pop_back();
    if (!outside || !lastOutside) world.KeepInArray(objects_);
}

void BulletWorld::Refilter(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    if (KeptOutOfArray(object)) ++staticsVersion_;
    parts_->world.refreshBroadphaseProxy(&object);
    parts_->world.updateSingleAabb(&object);
}

void BulletWorld::UpdateBounds(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    if (KeptOutOfArray(object)) ++staticsVersion_;
    parts_->world.updateSingleAabb(&object);
}

void BulletWorld::Step(float dt) { parts_->world.stepSimulation(dt, 0); }

}  // namespace busline::detail

#include "physics/internal/BulletWorld.h"

#include "physics/LayerMatrix.h"
#include "physics/internal/ObjectTag.h"

#include <btBulletDynamicsCommon.h>

namespace busline::detail {
namespace {

bool ShouldPair(const ObjectTag& a, const ObjectTag& b, const LayerMatrix& layers) {
    if (a.body == b.body) return false;
    // Static against static never matters; skipping it keeps triggers on static
    // bodies away from the road meshes and saves the narrow phase.
    if (a.onStaticBody && b.onStaticBody) return false;
    if (a.trigger && b.trigger) return false;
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
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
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
    if (auto* body = btRigidBody::upcast(&object)) {
        parts_->world.addRigidBody(body);
    } else {
        parts_->world.addCollisionObject(&object);
    }
}

void BulletWorld::Remove(btCollisionObject& object) {
    if (auto* body = btRigidBody::upcast(&object)) {
        parts_->world.removeRigidBody(body);
    } else {
        parts_->world.removeCollisionObject(&object);
    }
}

void BulletWorld::Refilter(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    parts_->world.refreshBroadphaseProxy(&object);
    parts_->world.updateSingleAabb(&object);
}

void BulletWorld::UpdateBounds(btCollisionObject& object) {
    if (object.getBroadphaseHandle()) parts_->world.updateSingleAabb(&object);
}

void BulletWorld::Step(float dt) { parts_->world.stepSimulation(dt, 0); }

}  // namespace busline::detail

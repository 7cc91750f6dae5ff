/*
 * Carries changes to a body over to Bullet, so that the objects in the world, the tag read by the
 * pair filter and the rigid body's shape and mass agree. A static body leaves rigid_ null and
 * works from staticPose_. A collider with its own object enters and leaves the world by itself,
 * while a change to a solid on a moving body rebuilds the shape, then the mass, then the pairs.
 * Around a step, RememberVelocity comes first and AfterStep last, since contact velocities are
 * worked out from the values saved before it.
 */
#include "physics/internal/Body.h"

#include "physics/internal/BulletConvert.h"
#include "physics/internal/BulletWorld.h"
#include "physics/internal/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>

namespace busline::detail {
namespace {

// The kinematic flag wins over mass: 1200 kg with the flag set is Kinematic, and mass_ keeps the
// 1200 for a later switch to dynamic. Without the flag, a mass of 0 or less means Static.
Motion MotionOf(const BodyDesc& desc) {
    if (desc.kinematic) return Motion::Kinematic;
    return desc.mass > 0.0f ? Motion::Dynamic : Motion::Static;
}

// The comparison is exact, so a tiny offset counts as one and merely costs a compound.
bool IsIdentity(const Pose& pose) {
    return pose.position == Vec3(0.0f) && pose.rotation == Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

Body::Body(BodyId id, const BodyDesc& desc, BulletWorld& bullet)
    : id_(id),
      motion_(MotionOf(desc)),
      mass_(desc.mass),
      layer_(desc.layer),
      friction_(desc.friction),
      restitution_(desc.restitution),
      userData_(desc.userData),
      bullet_(bullet),
      staticPose_{desc.position, glm::normalize(desc.rotation)} {
    tag_.owner = this;
    tag_.body = id;
    tag_.layer = layer_;
    tag_.onStaticBody = motion_ == Motion::Static;
    tag_.onKinematicBody = motion_ == Motion::Kinematic;
    tag_.hasShape = false;
    if (motion_ == Motion::Static) return;

    empty_ = std::make_unique<btEmptyShape>();
    // Built with mass 0 and an empty shape; UpdateMassProperties then sets the real mass and
    // motion flags. That has to come before Add, because Bullet picks gravity and the collision
    // group from them on entry.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, empty_.get());
    info.m_startWorldTransform = ToBt(staticPose_);
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    info.m_friction = friction_;
    info.m_restitution = restitution_;
    rigid_ = std::make_unique<btRigidBody>(info);
    rigid_->setUserPointer(&tag_);
    UpdateMassProperties();
    if (motion_ == Motion::Kinematic) rigid_->forceActivationState(DISABLE_DEACTIVATION);
    bullet_.Add(*rigid_);
}

// Only enabled colliders are in the world. They and the rigid body must leave it while their
// objects and shapes still exist, as Bullet holds bare pointers to them.
Body::~Body() {
    for (auto& c : colliders_) {
        if (c->Object() && c->Enabled()) bullet_.Remove(*c->Object());
    }
    if (rigid_) bullet_.Remove(*rigid_);
}

Collider& Body::AddCollider(ColliderId id, const ColliderDesc& desc, const std::string& where) {
    // Building and checking the shape first leaves the body unchanged when a mesh is refused.
    OwnedShape shape = OwnedShape::Build(desc.shape, where);
    if (shape.IsMesh() && motion_ != Motion::Static) {
        throw std::invalid_argument(where + ": triangle meshes need a static body (mass 0, not kinematic)");
    }
    colliders_.push_back(std::make_unique<Collider>(id, desc, std::move(shape), *this));
    Collider& collider = *colliders_.back();
    if (collider.Object()) {
        AddObject(collider);
    } else {
        RebuildShape();
    }
    return collider;
}

void Body::RemoveCollider(ColliderId id) {
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& c) { return c->Id() == id; });
    // Out of the body's shape before the collider's own shape goes away.
    std::unique_ptr<Collider> removed = std::move(*it);
    colliders_.erase(it);
    // A disabled collider is already out of the world and out of the shape.
    if (!removed->Enabled()) return;
    if (removed->Object()) {
        bullet_.Remove(*removed->Object());
    } else {
        RebuildShape();
    }
}

void Body::SetColliderEnabled(ColliderId id, bool enabled) {
    Collider& collider = FindCollider(id);
    // Returning on an unchanged state keeps an object from being added or removed twice.
    if (collider.Enabled() == enabled) return;
    collider.SetEnabled(enabled);
    if (!collider.Object()) {
        RebuildShape();
    } else if (enabled) {
        AddObject(collider);
    } else {
        bullet_.Remove(*collider.Object());
    }
}

Collider& Body::FindCollider(ColliderId id) const {
    for (const auto& c : colliders_) {
        if (c->Id() == id) return *c;
    }
    throw std::logic_error("Body::FindCollider: collider not on this body");
}

std::vector<ColliderId> Body::ColliderIds() const {
    std::vector<ColliderId> ids;
    for (const auto& c : colliders_) ids.push_back(c->Id());
    return ids;
}

void Body::AddObject(Collider& collider) {
    // Placed first, because Add takes the broadphase bounds from the object's current transform.
    collider.Place(WorldTransform());
    bullet_.Add(*collider.Object());
    bullet_.UpdateBounds(*collider.Object());
}

// Runs for moving bodies only, as colliders of a static body have objects of their own. One solid
// at the origin lends its shape directly; one offset by 0.5 m, or two of them, need a compound;
// none leaves the empty shape and hasShape false, which stops pairing.
void Body::RebuildShape() {
    std::vector<const Collider*> solids;
    for (const auto& c : colliders_) {
        if (c->Enabled() && !c->Object()) solids.push_back(c.get());
    }
    tag_.children.clear();
    // Same order as the compound's children below, so a contact's child index leads back to the
    // right collider.
    for (const Collider* c : solids) tag_.children.push_back(c->Id());
    tag_.hasShape = !solids.empty();

    // Bullet may still hold the old compound until the pairs are refreshed.
    std::unique_ptr<btCompoundShape> old = std::move(compound_);
    btCollisionShape* shape = empty_.get();
    if (solids.size() == 1 && IsIdentity(solids.front()->Local())) {
        shape = &solids.front()->Shape();
    } else if (!solids.empty()) {
        compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
        for (const Collider* c : solids) compound_->addChildShape(ToBt(c->Local()), &c->Shape());
        shape = compound_.get();
    }
    rigid_->setCollisionShape(shape);
    UpdateMassProperties();
    bullet_.Refilter(*rigid_);
    Wake();
}

// Bullet sees mass 0 for a kinematic body, while mass_ keeps the real value. setMassProps changes
// the static flag itself, so the motion flags are written after it.
void Body::UpdateMassProperties() {
    constexpr int kMotionFlags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
    const int otherFlags = rigid_->getCollisionFlags() & ~kMotionFlags;
    if (motion_ == Motion::Dynamic) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        // An empty shape has no inertia to compute; the zero vector then keeps the body from
        // turning until it has a solid.
        if (tag_.hasShape) rigid_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        rigid_->setMassProps(mass_, inertia);
        rigid_->setCollisionFlags(otherFlags);
    } else {
        rigid_->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        rigid_->setCollisionFlags(otherFlags | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    rigid_->updateInertiaTensor();
}

btTransform Body::WorldTransform() const { return rigid_ ? rigid_->getWorldTransform() : ToBt(staticPose_); }

Pose Body::GetPose() const { return rigid_ ? ToPose(rigid_->getWorldTransform()) : staticPose_; }

void Body::Teleport(const Pose& pose) {
    const Pose clean{pose.position, glm::normalize(pose.rotation)};
    if (rigid_) {
        const btTransform t = ToBt(clean);
        rigid_->setWorldTransform(t);
        // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
        // both must jump together. A dynamic body keeps the velocity it had.
        rigid_->setInterpolationWorldTransform(t);
        rigid_->updateInertiaTensor();
        if (motion_ == Motion::Kinematic) {
            rigid_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            rigid_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        }
        bullet_.UpdateBounds(*rigid_);
    } else {
        staticPose_ = clean;
    }
    for (auto& c : colliders_) {
        if (!c->Object()) continue;
        c->Place(WorldTransform());
        if (c->Enabled()) bullet_.UpdateBounds(*c->Object());
    }
    Wake();
}

Vec3 Body::LinearVelocity() const { return rigid_ ? ToVec3(rigid_->getLinearVelocity()) : Vec3(0.0f); }
Vec3 Body::AngularVelocity() const { return rigid_ ? ToVec3(rigid_->getAngularVelocity()) : Vec3(0.0f); }

void Body::SetLinearVelocity(const Vec3& v) {
    if (motion_ != Motion::Dynamic) return;
    rigid_->setLinearVelocity(ToBt(v));
    Wake();
}

void Body::SetAngularVelocity(const Vec3& w) {
    if (motion_ != Motion::Dynamic) return;
    // The factor is 0 on frozen axes, so no spin can be set on them.
    rigid_->setAngularVelocity(ToBt(w) * rigid_->getAngularFactor());
    Wake();
}

void Body::AddForce(const Vec3& force, const Vec3* worldPoint, ForceMode mode) {
    if (motion_ != Motion::Dynamic) return;
    // An impulse of mass times velocity gives the wanted change: 2 m/s on 12000 kg is 24000 N*s.
    const btVector3 f = ToBt(mode == ForceMode::VelocityChange ? force * mass_ : force);
    // Bullet wants the point relative to the centre of mass; a zero offset gives no torque.
    const btVector3 offset = worldPoint ? ToBt(*worldPoint) - rigid_->getCenterOfMassPosition() : btVector3(0, 0, 0);
    if (mode == ForceMode::Force) {
        rigid_->applyForce(f, offset);
    } else {
        rigid_->applyImpulse(f, offset);
    }
    Wake();
}

void Body::SetKinematic(bool kinematic) {
    const Motion wanted = kinematic ? Motion::Kinematic : Motion::Dynamic;
    if (motion_ == wanted) return;
    // Bullet reads the motion type when the body enters the world.
    bullet_.Remove(*rigid_);
    motion_ = wanted;
    tag_.onKinematicBody = kinematic;
    rigid_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigid_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    // Keeps an old transform from being read as movement once the body is kinematic.
    rigid_->setInterpolationWorldTransform(rigid_->getWorldTransform());
    UpdateMassProperties();
    // Forced, because the plain setter cannot leave DISABLE_DEACTIVATION.
    rigid_->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    bullet_.Add(*rigid_);
    Wake();
}

void Body::SetRotationFreeze(bool x, bool y, bool z) {
    const btVector3 factor(x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f);
    rigid_->setAngularFactor(factor);
    // The factor only scales later changes, so spin already present is cut here: freezing x and z
    // turns (1, 2, 3) into (0, 2, 0).
    rigid_->setAngularVelocity(rigid_->getAngularVelocity() * factor);
}

void Body::SetLayer(int layer) {
    layer_ = layer;
    // The tags must hold the new layer before Refilter, since the filter reads it from them.
    tag_.layer = layer;
    if (rigid_) bullet_.Refilter(*rigid_);
    for (auto& c : colliders_) {
        c->SetBodyLayer(layer);
        if (c->Object() && c->Enabled()) bullet_.Refilter(*c->Object());
    }
    Wake();
}

void Body::Wake() {
    // A kinematic body stays in DISABLE_DEACTIVATION, which activate does not overwrite.
    if (rigid_) rigid_->activate(true);
}

void Body::RememberVelocity() {
    if (!rigid_) return;
    preLinear_ = ToVec3(rigid_->getLinearVelocity());
    preAngular_ = ToVec3(rigid_->getAngularVelocity());
    // The step moves the centre too, so lever arms need the old one.
    preCentre_ = ToVec3(rigid_->getCenterOfMassPosition());
}

Vec3 Body::PointVelocityBeforeStep(const Vec3& worldPoint) const {
    // Linear velocity plus spin cross lever arm: moving at (0, 0, 10) and spinning at (0, 2, 0), a
    // point 3 m ahead in Z has (6, 0, 10). A static body gives zero.
    return preLinear_ + glm::cross(preAngular_, worldPoint - preCentre_);
}

void Body::AfterStep() {
    // A sleeping body was not moved by the step, so its bounds and triggers still fit.
    if (!rigid_ || !rigid_->isActive()) return;
    bullet_.UpdateBounds(*rigid_);
    for (auto& c : colliders_) {
        if (!c->Object() || !c->Enabled()) continue;
        c->Place(rigid_->getWorldTransform());
        bullet_.UpdateBounds(*c->Object());
    }
}

}  // namespace busline::detail

/*
 * Ties a rigidbody component to its body in the physics world. Enabling adds the body and
 * disabling or destroying removes it; in between, motion calls go straight to the world. Without a
 * valid id, forces and velocity changes are dropped and velocities read as zero. Mass and drag are
 * read when the body is built, so changing them later has no effect until the next build.
 */
#include "bodies/Rigidbody.h"

#include "bodies/PhysicsSystem.h"
#include "core/Engine.h"

namespace busline {

void Rigidbody::OnEnable() {
    system_ = &PhysicsSystem::Of(world().engine());
    system_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    // Harmless after OnDisable: RemoveBody returns at once when the id is Invalid.
    if (system_) system_->RemoveBody(*this);
}

void Rigidbody::OnTransformMoved(Transform&) {
    // Only queues the body; the pose is read at the next step, after further moves.
    if (system_) system_->NoteMoved(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    // Kept even without a body, since AddBody builds from it.
    kinematic_ = kinematic;
    if (system_ && id_ != BodyId::Invalid) system_->world().SetKinematic(id_, kinematic);
}

Vec3 Rigidbody::velocity() const { return id_ != BodyId::Invalid ? system_->world().LinearVelocity(id_) : Vec3(0.0f); }

void Rigidbody::setVelocity(const Vec3& v) {
    if (id_ != BodyId::Invalid) system_->world().SetLinearVelocity(id_, v);
}

Vec3 Rigidbody::angularVelocity() const { return id_ != BodyId::Invalid ? system_->world().AngularVelocity(id_) : Vec3(0.0f); }

void Rigidbody::setAngularVelocity(const Vec3& v) {
    if (id_ != BodyId::Invalid) system_->world().SetAngularVelocity(id_, v);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (id_ != BodyId::Invalid) system_->world().AddForce(id_, force, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode) {
    if (id_ != BodyId::Invalid) system_->world().AddForceAtPosition(id_, force, point, mode);
}

void Rigidbody::SetPose(const Vec3& position, const Quat& rotation) {
    transform().SetPositionAndRotation(position, rotation);
    if (id_ != BodyId::Invalid) {
        system_->world().SetPose(id_, {position + rotation * bodyOffset_, rotation});
        // The world has the pose already, so the move queued by the transform change is skipped at
        // the next step.
        syncedVersion_ = transform().hierarchyVersion();
    }
}

void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    freezeRotationX = x;
    freezeRotationY = y;
    freezeRotationZ = z;
    if (id_ != BodyId::Invalid) system_->world().SetRotationFreeze(id_, x, y, z);
}

void Rigidbody::SetBodyFactory(BodyFactory factory, BodyDisposer disposer) {
    // Outside the world the new pair is only stored and waits for the next AddBody.
    const bool inWorld = system_ && id_ != BodyId::Invalid;
    if (inWorld) system_->RemoveBody(*this);  // with the disposer that made it
    factory_ = std::move(factory);
    disposer_ = std::move(disposer);
    if (inWorld) system_->AddBody(*this);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("isKinematic", &Rigidbody::kinematic_)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ);
}

}  // namespace busline

#include "physics/Vehicle.h"

#include "physics/LayerMatrix.h"
#include "physics/internal/Body.h"
#include "physics/internal/BulletConvert.h"
#include "physics/internal/BulletWorld.h"
#include "physics/internal/NearbyStatics.h"
#include "physics/internal/WorldQueries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace busline {
namespace {

constexpr float kAirDensity = 1.225f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kRadPerSecToRpm = 60.0f / kTwoPi;
// Below this speed rolling resistance fades out, so a stopped vehicle does not jitter.
constexpr float kRollingFadeSpeed = 0.5f;
// Engine braking needs the throttle closed, and builds up over the first
// share of idle speed above idle.
constexpr float kEngineBrakeThrottle = 0.05f;
constexpr float kEngineBrakeEngageShare = 0.25f;

// Wheel rays against the world: skips the vehicle's own chassis and triggers,
// honours the chassis layer, and remembers which collider each wheel stands on.
// The rays test the statics gathered around the chassis rather than the whole
// static tree: they are short and start under it.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(detail::BulletWorld& bullet, const detail::Body& chassis)
        : world_(bullet.World()), chassis_(chassis), nearby_(bullet) {}

    void Bind(const btRaycastVehicle& vehicle, const LayerMatrix& layers) {
        vehicle_ = &vehicle;
        layers_ = &layers;
        grounds_.assign(vehicle.getNumWheels(), ColliderId::Invalid);
    }

    ColliderId Ground(int wheel) const { return grounds_[wheel]; }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const QueryFilter filter{layers_->MaskOf(chassis_.Layer()), false};
        const btRigidBody& rigid = *chassis_.Rigid();
        btVector3 low, high;
        rigid.getCollisionShape()->getAabb(rigid.getWorldTransform(), low, high);
        const auto hit = detail::CastRayClosestAmong(world_, nearby_.Around(from, to, low, high), detail::ToVec3(from),
                                                     detail::ToVec3(to), filter, chassis_.Id());
        const int wheel = WheelCasting(from);
        if (wheel >= 0) grounds_[wheel] = hit ? hit->collider : ColliderId::Invalid;
        if (!hit) return nullptr;
        result.m_hitPointInWorld = detail::ToBt(hit->point);
        result.m_hitNormalInWorld = detail::ToBt(hit->normal);
        result.m_distFraction = hit->distance / (to - from).length();
        return this;  // btRaycastVehicle only checks for non-null
    }

private:
    // btRaycastVehicle casts from the wheel's own hard point, so its address names the wheel.
    int WheelCasting(const btVector3& from) const {
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
            if (&vehicle_->getWheelInfo(i).m_raycastInfo.m_hardPointWS == &from) return i;
        }
        return -1;
    }

    const btCollisionWorld& world_;
    const detail::Body& chassis_;
    detail::NearbyStatics nearby_;
    const btRaycastVehicle* vehicle_ = nullptr;
    const LayerMatrix* layers_ = nullptr;
    std::vector<ColliderId> grounds_;
};

void CheckUnit(float value, float low, const char* field) {
    if (!(value >= low && value <= 1.0f)) {
        throw std::invalid_argument(std::string("Vehicle::SetControls: ") + field + " " + std::to_string(value) +
                                    " is outside " + std::to_string(static_cast<int>(low)) + "..1");
    }
}

float WrapAngle(float angle) {
    const float wrapped = std::fmod(angle, kTwoPi);
    return wrapped < 0.0f ? wrapped + kTwoPi : wrapped;
}

}  // namespace

struct Vehicle::Impl {
    Impl(VehicleId vehicleId, const VehicleModel& vehicleModel, detail::Body& chassisBody, detail::BulletWorld& world)
        : id(vehicleId),
          model(vehicleModel),
          chassis(chassisBody),
          bullet(world),
          centreOfMass(model.chassisCentre + model.centreOfMassOffset),
          engine(model.engine),
          gearbox(model.gearbox),
          raycaster(world, chassisBody) {}

    void BuildWheels();
    float ForwardSpeed() const;
    void UpdateDrive(float dt, float forwardSpeed);
    void UpdateSteering(float dt, float forwardSpeed);
    void ApplyResistance(float forwardSpeed);
    float EngineBraking(float wheelRpm) const;
    float SteerAngleOf(const WheelSpec& wheel) const;
    void ReadWheels();

    VehicleId id;
    VehicleModel model;
    detail::Body& chassis;
    detail::BulletWorld& bullet;
    Vec3 centreOfMass;  // in the vehicle frame; the chassis body's origin
    EngineCurve engine;
    Gearbox gearbox;
    WheelRaycaster raycaster;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<WheelState> wheels;
    VehicleControls controls;
    bool engineRunning = true;
    bool frozen = false;
    float steerAngle = 0.0f;  // of a virtual wheel on the centre line at steerBase
    float engineRpm = 0.0f;
    float engineBrakeForce = 0.0f;  // N at the wheels' contact, against the motion
    float referenceAxleZ = 0.0f;  // where the turn centre lies: mean z of the unsteered wheels
    float steerBase = 0.0f;       // from there to the farthest steered axle ahead; 0: no Ackermann
    int drivenWheels = 0;
};

void Vehicle::Impl::BuildWheels() {
    const float count = static_cast<float>(model.wheels.size());
    const float mass = model.massKg;
    // Bullet's suspension constants are per kilogram of chassis.
    tuning.m_suspensionStiffness = model.suspensionStiffness / mass;
    tuning.m_suspensionCompression = model.dampingCompression / mass;
    tuning.m_suspensionDamping = model.dampingRelaxation / mass;
    tuning.m_maxSuspensionTravelCm = model.suspensionTravel * 100.0f;
    tuning.m_frictionSlip = model.frictionSlip;
    tuning.m_maxSuspensionForce = model.maxSuspensionForce;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.Rigid(), &raycaster);
    vehicle->setCoordinateSystem(0, 1, 2);

    // Hard points sit so that the static load brings each wheel to its given position.
    const float sag = mass * kGravity / (count * model.suspensionStiffness);
    const btVector3 down(0.0f, -1.0f, 0.0f);
    const btVector3 axle(-1.0f, 0.0f, 0.0f);  // makes Bullet's wheel forward +Z
    float unsteeredZ = 0.0f;
    int unsteered = 0;
    for (const WheelSpec& spec : model.wheels) {
        const Vec3 hardPoint = spec.position - centreOfMass + Vec3(0.0f, model.suspensionRestLength - sag, 0.0f);
        btWheelInfo& info = vehicle->addWheel(detail::ToBt(hardPoint), down, axle, model.suspensionRestLength,
                                              model.wheelRadius, tuning, spec.steered);
        info.m_rollInfluence = model.rollInfluence;
        drivenWheels += spec.driven ? 1 : 0;
        if (!spec.steered) {
            unsteeredZ += spec.position.z;
            ++unsteered;
        }
    }
    referenceAxleZ = unsteered > 0 ? unsteeredZ / static_cast<float>(unsteered) : 0.0f;
    for (const WheelSpec& spec : model.wheels) {
        if (spec.steered && unsteered > 0) steerBase = std::max(steerBase, spec.position.z - referenceAxleZ);
    }
    raycaster.Bind(*vehicle, bullet.Layers());
    wheels.resize(model.wheels.size());
    ReadWheels();
}

float Vehicle::Impl::ForwardSpeed() const {
    const btRigidBody& rigid = *chassis.Rigid();
    return rigid.getLinearVelocity().dot(rigid.getWorldTransform().getBasis().getColumn(2));
}

void Vehicle::Impl::UpdateDrive(float dt, float forwardSpeed) {
    const float wheelRpm = forwardSpeed / model.wheelRadius * kRadPerSecToRpm;
    gearbox.Update(dt, controls.gear, wheelRpm);
    if (!engineRunning) {
        engineRpm = 0.0f;
    } else if (gearbox.Gear() == 0) {
        engineRpm = engine.IdleRpm() + controls.throttle * (engine.MaxRpm() - engine.IdleRpm());
    } else {
        // Below idle the converter slips and the engine keeps idling.
        engineRpm = std::max(engine.IdleRpm(), std::abs(wheelRpm * gearbox.Ratio()));
    }
    float wheelTorque = 0.0f;
    if (engineRunning && gearbox.Gear() != 0 && !gearbox.Shifting()) {
        wheelTorque = engine.TorqueAt(engineRpm) * controls.throttle * gearbox.Ratio() * gearbox.Spec().efficiency;
    }
    const float drivePerWheel = drivenWheels > 0 ? wheelTorque / model.wheelRadius / drivenWheels : 0.0f;
    engineBrakeForce = EngineBraking(std::abs(wheelRpm));

    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        const WheelSpec& spec = model.wheels[i];
        float brakeTorque = controls.brake * model.brakeTorqueNm;
        if (controls.handbrake && spec.handbrake) brakeTorque += model.handbrakeTorqueNm;
        // Bullet ignores the brake on a wheel with drive, so braking cuts drive there.
        const bool braking = brakeTorque > 0.0f;
        vehicle->applyEngineForce(!braking && spec.driven ? drivePerWheel : 0.0f, i);
        // Bullet's brake is the most impulse the wheel may take in one step.
        vehicle->setBrake(brakeTorque / model.wheelRadius * dt, i);
    }
}

// Off the throttle in gear the engine is dragged round by the wheels. Below
// idle the converter slips and the engine lets go, so the bus creeps rather
// than stalls.
float Vehicle::Impl::EngineBraking(float wheelRpm) const {
    if (!engineRunning || gearbox.Gear() == 0 || gearbox.Shifting() || controls.throttle > kEngineBrakeThrottle) return 0.0f;
    const float crankRpm = wheelRpm * std::abs(gearbox.Ratio());
    const float engage = std::clamp((crankRpm - engine.IdleRpm()) / (kEngineBrakeEngageShare * engine.IdleRpm()), 0.0f, 1.0f);
    return model.engineBrakeNm * std::abs(gearbox.Ratio()) / model.wheelRadius * engage * (1.0f - controls.throttle / kEngineBrakeThrottle);
}

float Vehicle::Impl::SteerAngleOf(const WheelSpec& wheel) const {
    if (steerBase <= 0.0f) return steerAngle;
    // Ackermann: the turn centre lies on the unsteered axles' line, where the
    // virtual centre wheel points; every wheel points square to it.
    const float t = std::tan(steerAngle);
    const float reach = wheel.position.z - referenceAxleZ;
    const float across = std::max(steerBase - wheel.position.x * t, 0.05f * steerBase);
    return std::atan(reach * t / across);
}

void Vehicle::Impl::UpdateSteering(float dt, float forwardSpeed) {
    const float reduction = std::min(1.0f, std::abs(forwardSpeed) * 3.6f / model.steeringReductionSpeedKmh);
    const float lockDeg = model.steeringLockDeg + reduction * (model.steeringLockAtSpeedDeg - model.steeringLockDeg);
    const float target = glm::radians(lockDeg) * controls.steer;
    const float maxChange = glm::radians(model.steeringSpeedDegPerSec) * dt;
    steerAngle += std::clamp(target - steerAngle, -maxChange, maxChange);
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        if (model.wheels[i].steered) vehicle->setSteeringValue(SteerAngleOf(model.wheels[i]), i);
    }
}

void Vehicle::Impl::ApplyResistance(float forwardSpeed) {
    btRigidBody& rigid = *chassis.Rigid();
    const btVector3 velocity = rigid.getLinearVelocity();
    btVector3 force = velocity * (-0.5f * kAirDensity * model.dragArea * velocity.length());
    int onGround = 0;
    for (const WheelState& w : wheels) onGround += w.inContact ? 1 : 0;
    if (onGround > 0) {
        const float share = static_cast<float>(onGround) / static_cast<float>(wheels.size());
        const float fade = std::clamp(forwardSpeed / kRollingFadeSpeed, -1.0f, 1.0f);
        const btVector3 forward = rigid.getWorldTransform().getBasis().getColumn(2);
        const float resisting = model.rollingResistance * model.massKg * kGravity + model.drivetrainDragN + engineBrakeForce;
        force -= forward * (resisting * share * fade);
    }
    rigid.applyCentralForce(force);
}

void Vehicle::Impl::ReadWheels() {
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        btWheelInfo& info = vehicle->getWheelInfo(i);
        WheelState& state = wheels[i];
        // Refreshing the transform clears Bullet's contact flag: read it first.
        state.inContact = info.m_raycastInfo.m_isInContact;
        state.contactPoint = detail::ToVec3(info.m_raycastInfo.m_contactPointWS);
        state.ground = state.inContact ? raycaster.Ground(i) : ColliderId::Invalid;
        state.grip = info.m_skidInfo;
        info.m_rotation = WrapAngle(info.m_rotation);
        vehicle->updateWheelTransform(i, false);
        info.m_raycastInfo.m_isInContact = state.inContact;
        state.pose = detail::ToPose(info.m_worldTransform);
        state.spinAngle = info.m_rotation;
        state.steerAngle = info.m_steering;
        state.compression = info.getSuspensionRestLength() - info.m_raycastInfo.m_suspensionLength;
    }
}

Vehicle::Vehicle(VehicleId id, const VehicleModel& model, detail::Body& chassis, detail::BulletWorld& bullet)
    : impl_(std::make_unique<Impl>(id, model, chassis, bullet)) {
    impl_->BuildWheels();
    impl_->engineRpm = impl_->engine.IdleRpm();
}

Vehicle::~Vehicle() = default;

VehicleId Vehicle::Id() const { return impl_->id; }
BodyId Vehicle::Chassis() const { return impl_->chassis.Id(); }
const VehicleModel& Vehicle::Model() const { return impl_->model; }

void Vehicle::SetControls(const VehicleControls& controls) {
    CheckUnit(controls.throttle, 0.0f, "throttle");
    CheckUnit(controls.brake, 0.0f, "brake");
    CheckUnit(controls.steer, -1.0f, "steer");
    if (controls.gear < -1 || controls.gear > 1) {
        throw std::invalid_argument("Vehicle::SetControls: gear " + std::to_string(controls.gear) +
                                    " is not -1 (reverse), 0 (neutral) or 1 (drive)");
    }
    impl_->controls = controls;
}

const VehicleControls& Vehicle::Controls() const { return impl_->controls; }
void Vehicle::SetEngineRunning(bool running) { impl_->engineRunning = running; }
bool Vehicle::EngineRunning() const { return impl_->engineRunning; }

void Vehicle::Reset(const Pose& pose) {
    Impl& d = *impl_;
    const Quat rotation = glm::normalize(pose.rotation);
    d.chassis.Teleport(Pose{pose.position + rotation * d.centreOfMass, rotation});
    d.chassis.SetLinearVelocity(Vec3(0.0f));
    d.chassis.SetAngularVelocity(Vec3(0.0f));
    d.chassis.Rigid()->clearForces();
    d.vehicle->resetSuspension();
    for (int i = 0; i < d.vehicle->getNumWheels(); ++i) {
        d.vehicle->getWheelInfo(i).m_deltaRotation = 0.0f;
        d.vehicle->setSteeringValue(0.0f, i);
    }
    d.steerAngle = 0.0f;
    d.gearbox.Reset();
    d.ReadWheels();
}

void Vehicle::SetFrozen(bool frozen) {
    Impl& d = *impl_;
    if (d.frozen == frozen) return;
    d.frozen = frozen;
    d.chassis.SetKinematic(frozen);
}

bool Vehicle::Frozen() const { return impl_->frozen; }

float Vehicle::SpeedKmh() const { return impl_->ForwardSpeed() * 3.6f; }
float Vehicle::AbsoluteSpeedKmh() const { return impl_->chassis.Rigid()->getLinearVelocity().length() * 3.6f; }
float Vehicle::EngineRpm() const { return impl_->engineRpm; }
int Vehicle::Gear() const { return impl_->gearbox.Gear(); }

Pose Vehicle::ChassisPose() const {
    const Pose body = impl_->chassis.GetPose();
    return Pose{body.position - body.rotation * impl_->centreOfMass, body.rotation};
}

int Vehicle::WheelCount() const { return static_cast<int>(impl_->wheels.size()); }

const WheelState& Vehicle::Wheel(int index) const {
    if (index < 0 || index >= WheelCount()) {
        throw std::invalid_argument("Vehicle::Wheel: index " + std::to_string(index) + " is outside 0.." +
                                    std::to_string(WheelCount() - 1));
    }
    return impl_->wheels[index];
}

// The wheels push before the step rather than as a Bullet action after it, so the
// chassis velocity read after a step is what it moves with (the action order
// leaves a parked vehicle reporting g*dt upwards) and contacts see the wheels' work.
// A frozen, kinematic chassis has no mass for Bullet's suspension to divide by: skip it.
void Vehicle::PreStep(float dt) {
    Impl& d = *impl_;
    if (d.frozen) return;
    d.chassis.Wake();
    const float forwardSpeed = d.ForwardSpeed();
    d.UpdateDrive(dt, forwardSpeed);
    d.UpdateSteering(dt, forwardSpeed);
    d.ApplyResistance(forwardSpeed);
    d.vehicle->updateVehicle(dt);
}

// Frozen too: the wheels are placed from the chassis as it stands, so a
// body put somewhere else (a stop lining the bus up) takes them along.
void Vehicle::PostStep() { impl_->ReadWheels(); }

}  // namespace busline

/*
 * Vets a vehicle description before use and throws std::invalid_argument at the first value that
 * breaks a rule, so a caller learns of one problem at a time. One checker object holds the message
 * prefix naming the model, and the group checks for wheels, suspension and controls report through
 * it. The order matters: mass and wheel count must have passed before the suspension check works
 * out the load on a wheel. The model itself is only read.
 */
#include "physics/VehicleModel.h"

#include "physics/PhysicsTypes.h"

#include <cmath>
#include <stdexcept>

namespace busline {
namespace {

class ModelChecker {
public:
    explicit ModelChecker(const VehicleModel& model)
        : where_("VehicleModel '" + (model.name.empty() ? std::string("(unnamed)") : model.name) + "'") {}

    const std::string& Where() const { return where_; }

    [[noreturn]] void Fail(const std::string& what) const { throw std::invalid_argument(where_ + ": " + what); }

    void Positive(float value, const char* field) const {
        // The negated comparison also catches NaN, which compares false with everything; isfinite
        // is there for +infinity.
        if (!(value > 0.0f) || !std::isfinite(value)) Fail(std::string(field) + " must be positive, got " + Str(value));
    }
    void NotNegative(float value, const char* field) const {
        if (!(value >= 0.0f) || !std::isfinite(value)) Fail(std::string(field) + " must be >= 0, got " + Str(value));
    }
    void Finite(const Vec3& v, const std::string& field) const {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) Fail(field + " is not finite");
    }
    static std::string Str(float v) { return std::to_string(v); }

private:
    std::string where_;
};

void CheckWheels(const VehicleModel& m, const ModelChecker& check) {
    const std::size_t count = m.wheels.size();
    // The lower bound also keeps the division by wheel count in CheckSuspension away from zero.
    if (count < 4 || count > 8) check.Fail("needs 4 to 8 wheels, has " + std::to_string(count));
    bool steered = false;
    bool driven = false;
    for (std::size_t i = 0; i < count; ++i) {
        check.Finite(m.wheels[i].position, "wheels[" + std::to_string(i) + "].position");
        steered = steered || m.wheels[i].steered;
        driven = driven || m.wheels[i].driven;
    }
    // One wheel of each kind is enough, and the same wheel may be both.
    if (!steered) check.Fail("no wheel is steered");
    if (!driven) check.Fail("no wheel is driven");
}

void CheckSuspension(const VehicleModel& m, const ModelChecker& check) {
    check.Positive(m.wheelRadius, "wheelRadius");
    check.Positive(m.suspensionRestLength, "suspensionRestLength");
    check.Positive(m.suspensionTravel, "suspensionTravel");
    check.Positive(m.suspensionStiffness, "suspensionStiffness");
    check.NotNegative(m.dampingCompression, "dampingCompression");
    check.NotNegative(m.dampingRelaxation, "dampingRelaxation");
    check.Positive(m.frictionSlip, "frictionSlip");
    if (!(m.rollInfluence >= 0.0f && m.rollInfluence <= 1.0f)) check.Fail("rollInfluence must be in 0..1");
    const float loadPerWheel = m.massKg * kGravity / static_cast<float>(m.wheels.size());
    // Equality fails too: the springs need some force left beyond holding the parked vehicle.
    if (!(m.maxSuspensionForce > loadPerWheel)) {
        check.Fail("maxSuspensionForce " + ModelChecker::Str(m.maxSuspensionForce) +
                   " N does not carry the static load of " + ModelChecker::Str(loadPerWheel) + " N per wheel");
    }
    // Vehicle::Impl::BuildWheels computes the same sag and mounts each hard point at rest length
    // minus sag above the wheel. A load of 30000 N on 200000 N/m sags 0.15 m, which passes with a
    // rest length of 0.3 m but not with 0.15 m.
    const float sag = loadPerWheel / m.suspensionStiffness;
    if (!(sag < m.suspensionRestLength)) {
        check.Fail("suspensionStiffness is too soft: the static sag of " + ModelChecker::Str(sag) +
                   " m is not below suspensionRestLength");
    }
}

void CheckControls(const VehicleModel& m, const ModelChecker& check) {
    check.NotNegative(m.brakeTorqueNm, "brakeTorqueNm");
    check.NotNegative(m.handbrakeTorqueNm, "handbrakeTorqueNm");
    // The steering code takes the tangent of this angle, which grows without bound towards 90
    // degrees.
    if (!(m.steeringLockDeg > 0.0f && m.steeringLockDeg < 89.0f)) check.Fail("steeringLockDeg must be in (0, 89)");
    // The lock may only shrink with speed: 40 degrees falling to 10 gives 25 at half of
    // steeringReductionSpeedKmh.
    if (!(m.steeringLockAtSpeedDeg > 0.0f && m.steeringLockAtSpeedDeg <= m.steeringLockDeg)) {
        check.Fail("steeringLockAtSpeedDeg must be in (0, steeringLockDeg]");
    }
    // Vehicle::Impl::UpdateSteering divides by this, so zero is refused.
    check.Positive(m.steeringReductionSpeedKmh, "steeringReductionSpeedKmh");
    check.Positive(m.steeringSpeedDegPerSec, "steeringSpeedDegPerSec");
    check.NotNegative(m.dragArea, "dragArea");
    check.NotNegative(m.rollingResistance, "rollingResistance");
    check.NotNegative(m.engineBrakeNm, "engineBrakeNm");
    check.NotNegative(m.drivetrainDragN, "drivetrainDragN");
}

}  // namespace

void ValidateVehicleModel(const VehicleModel& m) {
    const ModelChecker check(m);
    // Comes first because the suspension check builds on the mass.
    check.Positive(m.massKg, "massKg");
    check.Positive(m.chassisHalfExtents.x, "chassisHalfExtents.x");
    check.Positive(m.chassisHalfExtents.y, "chassisHalfExtents.y");
    check.Positive(m.chassisHalfExtents.z, "chassisHalfExtents.z");
    check.Finite(m.chassisCentre, "chassisCentre");
    check.Finite(m.centreOfMassOffset, "centreOfMassOffset");
    CheckWheels(m, check);
    CheckSuspension(m, check);
    EngineCurve::Validate(m.engine, check.Where());
    Gearbox::Validate(m.gearbox, check.Where());
    CheckControls(m, check);
}

}  // namespace busline

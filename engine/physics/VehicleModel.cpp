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
    if (count < 4 || count > 8) check.Fail("needs 4 to 8 wheels, has " + std::to_string(count));
    bool steered = false;
    bool driven = false;
    for (std::size_t i = 0; i < count; ++i) {
        check.Finite(m.wheels[i].position, "wheels[" + std::to_string(i) + "].position");
        steered = steered || m.wheels[i].steered;
        driven = driven || m.wheels[i].driven;
    }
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
    if (!(m.maxSuspensionForce > loadPerWheel)) {
        check.Fail("maxSuspensionForce " + ModelChecker::Str(m.maxSuspensionForce) +
                   " N does not carry the static load of " + ModelChecker::Str(loadPerWheel) + " N per wheel");
    }
    const float sag = loadPerWheel / m.suspensionStiffness;
    if (!(sag < m.suspensionRestLength)) {
        check.Fail("suspensionStiffness is too soft: the static sag of " + ModelChecker::Str(sag) +
                   " m is not below suspensionRestLength");
    }
}

void CheckControls(const VehicleModel& m, const ModelChecker& check) {
    check.NotNegative(m.brakeTorqueNm, "brakeTorqueNm");
    check.NotNegative(m.handbrakeTorqueNm, "handbrakeTorqueNm");
    if (!(m.steeringLockDeg > 0.0f && m.steeringLockDeg < 89.0f)) check.Fail("steeringLockDeg must be in (0, 89)");
    if (!(m.steeringLockAtSpeedDeg > 0.0f && m.steeringLockAtSpeedDeg <= m.steeringLockDeg)) {
        check.Fail("steeringLockAtSpeedDeg must be in (0, steeringLockDeg]");
    }
    check.Positive(m.steeringReductionSpeedKmh, "steeringReductionSpeedKmh");
    check.Positive(m.steeringSpeedDegPerSec, "steeringSpeedDegPerSec");
    check.NotNegative(m.dragArea, "dragArea");
    check.NotNegative(m.rollingResistance, "rollingResistance");
}

WheelSpec Wheel(float x, float y, float z, bool steered, bool driven, bool handbrake) {
    return WheelSpec{Vec3(x, y, z), steered, driven, handbrake};
}

// Left and right wheel of one axle.
void AddAxle(VehicleModel& m, float halfTrack, float z, bool steered, bool driven, bool handbrake) {
    m.wheels.push_back(Wheel(-halfTrack, m.wheelRadius, z, steered, driven, handbrake));
    m.wheels.push_back(Wheel(halfTrack, m.wheelRadius, z, steered, driven, handbrake));
}

GearboxSpec SixSpeedAutomatic(float finalDrive, float upshiftRpm, float downshiftRpm) {
    GearboxSpec g;
    g.forwardRatios = {3.36f, 1.91f, 1.42f, 1.0f, 0.72f, 0.62f};
    g.reverseRatio = 4.0f;
    g.finalDrive = finalDrive;
    g.upshiftRpm = upshiftRpm;
    g.downshiftRpm = downshiftRpm;
    g.shiftTime = 0.3f;
    g.efficiency = 0.88f;
    return g;
}

}  // namespace

void ValidateVehicleModel(const VehicleModel& m) {
    const ModelChecker check(m);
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

VehicleModel CityBusModel() {
    VehicleModel m;
    m.name = "CityBus";
    m.massKg = 12000.0f;
    m.chassisHalfExtents = Vec3(1.275f, 1.35f, 6.0f);
    m.chassisCentre = Vec3(0.0f, 1.75f, 0.0f);
    m.centreOfMassOffset = Vec3(0.0f, -0.65f, -0.4f);  // engine at the back, floor low
    m.wheelRadius = 0.48f;
    AddAxle(m, 1.05f, 3.3f, true, false, false);
    AddAxle(m, 0.95f, -2.6f, false, true, true);
    m.suspensionRestLength = 0.35f;
    m.suspensionTravel = 0.25f;
    m.suspensionStiffness = 250000.0f;
    m.dampingCompression = 16000.0f;
    m.dampingRelaxation = 26000.0f;
    m.maxSuspensionForce = 120000.0f;
    m.frictionSlip = 1.0f;
    m.rollInfluence = 0.25f;  // about 1 degree of roll at 0.3 g, 2 at the grip limit
    m.engine.idleRpm = 600.0f;
    m.engine.maxRpm = 2300.0f;
    m.engine.torqueCurve = {{600, 800}, {1000, 1150}, {1200, 1250}, {1600, 1250}, {2000, 1050}, {2300, 850}};
    m.gearbox = SixSpeedAutomatic(5.2f, 2000.0f, 1100.0f);
    m.brakeTorqueNm = 9000.0f;
    m.handbrakeTorqueNm = 12000.0f;
    m.steeringLockDeg = 40.0f;
    m.steeringLockAtSpeedDeg = 10.0f;
    m.steeringReductionSpeedKmh = 60.0f;
    m.steeringSpeedDegPerSec = 60.0f;
    m.dragArea = 4.5f;
    m.rollingResistance = 0.009f;
    return m;
}

VehicleModel CoachModel() {
    VehicleModel m;
    m.name = "Coach";
    m.massKg = 14000.0f;
    m.chassisHalfExtents = Vec3(1.275f, 1.6f, 6.5f);
    m.chassisCentre = Vec3(0.0f, 2.05f, 0.0f);
    m.centreOfMassOffset = Vec3(0.0f, -0.85f, -0.5f);
    m.wheelRadius = 0.5f;
    AddAxle(m, 1.05f, 3.8f, true, false, false);
    AddAxle(m, 0.95f, -2.3f, false, true, true);
    AddAxle(m, 1.0f, -3.65f, false, false, false);  // tag axle
    m.suspensionRestLength = 0.35f;
    m.suspensionTravel = 0.25f;
    m.suspensionStiffness = 230000.0f;
    m.dampingCompression = 14000.0f;
    m.dampingRelaxation = 23000.0f;
    m.maxSuspensionForce = 100000.0f;
    m.frictionSlip = 1.0f;
    m.rollInfluence = 0.25f;
    m.engine.idleRpm = 600.0f;
    m.engine.maxRpm = 2300.0f;
    m.engine.torqueCurve = {{600, 1200}, {1000, 2100}, {1100, 2300}, {1400, 2300}, {1900, 1800}, {2300, 1300}};
    m.gearbox = SixSpeedAutomatic(3.4f, 1900.0f, 1050.0f);
    m.brakeTorqueNm = 6500.0f;
    m.handbrakeTorqueNm = 14000.0f;
    m.steeringLockDeg = 38.0f;
    m.steeringLockAtSpeedDeg = 8.0f;
    m.steeringReductionSpeedKmh = 70.0f;
    m.steeringSpeedDegPerSec = 50.0f;
    m.dragArea = 3.6f;
    m.rollingResistance = 0.007f;
    return m;
}

VehicleModel MinibusModel() {
    VehicleModel m;
    m.name = "Minibus";
    m.massKg = 5000.0f;
    m.chassisHalfExtents = Vec3(1.0f, 1.2f, 3.5f);
    m.chassisCentre = Vec3(0.0f, 1.6f, 0.0f);
    m.centreOfMassOffset = Vec3(0.0f, -0.6f, 0.2f);
    m.wheelRadius = 0.36f;
    AddAxle(m, 0.85f, 2.3f, true, false, false);
    AddAxle(m, 0.85f, -2.0f, false, true, true);
    m.suspensionRestLength = 0.3f;
    m.suspensionTravel = 0.2f;
    m.suspensionStiffness = 120000.0f;
    m.dampingCompression = 7300.0f;
    m.dampingRelaxation = 12000.0f;
    m.maxSuspensionForce = 45000.0f;
    m.frictionSlip = 1.0f;
    m.rollInfluence = 0.3f;
    m.engine.idleRpm = 750.0f;
    m.engine.maxRpm = 3600.0f;
    m.engine.torqueCurve = {{750, 220}, {1200, 380}, {1500, 430}, {2800, 430}, {3300, 380}, {3600, 330}};
    m.gearbox.forwardRatios = {4.0f, 2.4f, 1.55f, 1.16f, 0.86f, 0.69f};
    m.gearbox.reverseRatio = 3.7f;
    m.gearbox.finalDrive = 4.1f;
    m.gearbox.upshiftRpm = 3000.0f;
    m.gearbox.downshiftRpm = 1500.0f;
    m.gearbox.shiftTime = 0.25f;
    m.gearbox.efficiency = 0.9f;
    m.brakeTorqueNm = 3000.0f;
    m.handbrakeTorqueNm = 4000.0f;
    m.steeringLockDeg = 40.0f;
    m.steeringLockAtSpeedDeg = 12.0f;
    m.steeringReductionSpeedKmh = 70.0f;
    m.steeringSpeedDegPerSec = 90.0f;
    m.dragArea = 2.3f;
    m.rollingResistance = 0.01f;
    return m;
}

}  // namespace busline

#pragma once
// A vehicle's physical description as plain data, the shape the vehicle
// templates load into. The vehicle frame has its origin on the ground under the
// middle of the chassis, Y up, Z forward, X right.
#include "core/Math.h"
#include "physics/EngineCurve.h"
#include "physics/Gearbox.h"

#include <string>
#include <vector>

namespace busline {

struct WheelSpec {
    Vec3 position{0.0f};  // wheel centre at ride height, standing still, in the vehicle frame
    bool steered = false;
    bool driven = false;
    bool handbrake = false;
};

struct VehicleModel {
    std::string name;

    float massKg = 12000.0f;
    Vec3 chassisHalfExtents{1.25f, 1.35f, 6.0f};
    Vec3 chassisCentre{0.0f, 1.75f, 0.0f};  // of the collision box, in the vehicle frame
    Vec3 centreOfMassOffset{0.0f};          // from chassisCentre; keep it low

    std::vector<WheelSpec> wheels;  // 4 to 8
    float wheelRadius = 0.48f;

    // Suspension, per wheel.
    float suspensionRestLength = 0.35f;  // spring length with no load
    float suspensionTravel = 0.25f;      // either way of the rest length
    float suspensionStiffness = 250000.0f;  // N/m
    float dampingCompression = 16000.0f;    // N*s/m
    float dampingRelaxation = 26000.0f;     // N*s/m
    float maxSuspensionForce = 100000.0f;   // N; a few times the static load
    float frictionSlip = 1.0f;              // tyre grip (sideways limit in g)
    float rollInfluence = 0.25f;            // body roll from cornering forces: 0 none, 1 full

    EngineSpec engine;
    GearboxSpec gearbox;

    float brakeTorqueNm = 9000.0f;      // per wheel at full pedal
    float handbrakeTorqueNm = 12000.0f; // per handbrake wheel

    float steeringLockDeg = 40.0f;          // at standstill
    float steeringLockAtSpeedDeg = 10.0f;   // at and above steeringReductionSpeedKmh
    float steeringReductionSpeedKmh = 60.0f;
    float steeringSpeedDegPerSec = 60.0f;   // how fast the wheels follow the input

    float dragArea = 4.5f;              // drag coefficient times frontal area, m^2
    float rollingResistance = 0.009f;   // share of the weight
    // Off the throttle: the engine's drag at the crank in gear (times the
    // gear's ratio at the wheels), and the driveline's own drag.
    float engineBrakeNm = 350.0f;
    float drivetrainDragN = 1200.0f;
};

// Throws std::invalid_argument naming the model and the offending field.
void ValidateVehicleModel(const VehicleModel& model);

}  // namespace busline

#pragma once
#include <vector>

#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/TypeRegistry.h"
#include "physics/Vehicle.h"
#include "vehicle/VehicleModelAsset.h"

namespace busline {

class Rigidbody;
class PhysicsWorld;

enum class IndicatorState { Off = 0, Right = 1, Left = 2, All = 3 };

// The drivable vehicle. It needs a Rigidbody on its object, whose body it
// replaces with the vehicle's chassis. Whoever drives (the player's input, the
// autopilot, a test) writes `controls` before each physics step.
class CarController final : public Component {
public:
    AssetRef<VehicleModelAsset> model;
    bool engineRunning = true;
    // Pressing the throttle with the engine off starts it (off for the
    // player's bus, whose driver turns the key).
    bool autoStartEngine = false;
    bool highBeam = false;
    IndicatorState indicator = IndicatorState::Off;
    VehicleControls controls;

    // Scene objects that follow the model.
    std::vector<Ref<Transform>> wheelVisuals;  // in the model's wheel order
    Ref<Transform> steeringWheel;
    float steeringWheelTurnDeg = 450.0f;        // at full lock
    std::vector<Ref<GameObject>> headlights;    // shown with the high beam
    std::vector<Ref<GameObject>> leftIndicators;
    std::vector<Ref<GameObject>> rightIndicators;
    std::vector<Ref<GameObject>> brakeLights;
    float indicatorPeriod = 0.8f;  // seconds of one on-off blink

    float speedKmh() const;            // along the bus, negative backwards
    float absoluteSpeedKmh() const;
    float steerInput() const { return controls.steer; }
    float engineRpm() const;
    int gear() const;
    bool inWorld() const { return vehicleId_ != VehicleId::Invalid; }
    const Vehicle* vehicle() const;

    // Puts the vehicle at rest at a pose (level starts, the reset button).
    void ResetTo(const Vec3& position, const Quat& rotation);
    // The repair request: the vehicle is made as new.
    void RequestRepair() { repairRequested_ = true; }
    bool repairRequested() const { return repairRequested_; }
    // Boarding freezes the bus where it stands.
    void SetFrozen(bool frozen);
    bool frozen() const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    static void Describe(TypeBuilder<CarController>& t);

private:
    Vehicle* MutableVehicle() const;
    void UpdateVisuals();
    void UpdateLights();

    Rigidbody* body_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    VehicleId vehicleId_ = VehicleId::Invalid;
    bool repairRequested_ = false;
};

}  // namespace busline

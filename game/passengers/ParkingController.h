#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Transform.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;

// A stop zone: the bus parks by staying inside the trigger for five seconds
// of game time while the shared indicator fills; then it is snapped to the
// stop's pose for its model, frozen, and the hub starts boarding or alighting.
class ParkingController : public Component {
public:
    Ref<GameplayController> gpController;
    std::vector<Ref<Transform>> VehicleStopPosition;
    float CameraDistance = 0.0f;
    float CameraHeight = 0.0f;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void ParkingCheck();
    void StartTimer();
    void ResetTimer();

    float fill() const { return value; }
    bool timing() const { return TimeStarted; }

    static void Describe(TypeBuilder<ParkingController>& t);

private:
    static constexpr float kSecondsToPark = 5.0f;

    void ShowIndicator(bool shown);
    void SetIndicatorFill(float fill);
    void CompleteParking();
    void SnapVehicle();

    float value = 0.0f;
    bool TimeStarted = false;
    float TimeValue = 0.0f;
    float maxValue = 1.0f;
    bool firstEnableDone_ = false;
};

}  // namespace busline

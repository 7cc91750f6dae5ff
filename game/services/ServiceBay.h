#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;
class Slider;

// What every service bay shares: the bus parks in the bay's trigger while
// the shared indicator fills for `secondsToPark()` of game time, then the bay
// takes over in OnParked. Also the small steps the bays have in common:
// snapping the bus to the bay's pose for its model, framing the camera,
// handing the controls over and the shared message panel.
class ServiceBay : public Component {
public:
    Ref<GameplayController> gpController;
    std::vector<Ref<Transform>> VehicleStopPosition;  // one per bus of the showroom
    Ref<GameObject> parkingComponents;                // the bay's markings
    float CameraDistance = 0.0f;
    float CameraHeight = 0.0f;
    // The way off the kerb lane into the bay and back onto it, point by
    // point, for a driver to follow (the autopilot does).
    std::vector<Ref<Transform>> WayIn;
    std::vector<Ref<Transform>> WayOut;

    static constexpr const char* kShortOfCash = "You dont have enough cash. Pick and Drop Passengers to earn cash.";
    static constexpr float kNoServiceAtOrAbove = 90.0f;
    // Staff who cannot reach the bus in this time (a blocked path) are not
    // waited for: the bay serves without them rather than hold the bus forever.
    static constexpr float kStaffPatienceSeconds = 30.0f;

    void OnEnable() override;
    void Update() override;

    bool timing() const { return TimeStarted; }
    float fill() const { return value; }
    // Serving: the bus is held in the bay.
    bool busy() const { return busy_; }

protected:
    virtual float secondsToPark() const = 0;
    virtual void OnParked() = 0;

    void StartCountdown();
    void StopCountdown();
    bool markingsShown() const { return parkingComponents && parkingComponents->activeSelf(); }
    void ShowMarkings(bool shown);
    void ShowIndicator(bool shown);
    // Shows the bay's own gauge with the value of the hub's.
    static void ShowBar(const Ref<GameObject>& bar, const Slider* gauge);
    static void HideBar(const Ref<GameObject>& bar);
    bool CanPay(int price) const;
    void Alert(const std::string& message);
    void HideAlert();
    void SnapVehicle();
    void HoldVehicle(bool held);
    void FrameCamera();
    void RestoreCamera();
    void Pay(int price);

    template <class T>
    static void DescribeBay(TypeBuilder<T>& t) {
        t.Field("gpController", &ServiceBay::gpController)
            .Field("VehicleStopPosition", &ServiceBay::VehicleStopPosition)
            .Field("parkingComponents", &ServiceBay::parkingComponents)
            .Field("CameraDistance", &ServiceBay::CameraDistance)
            .Field("CameraHeight", &ServiceBay::CameraHeight)
            .Field("WayIn", &ServiceBay::WayIn)
            .Field("WayOut", &ServiceBay::WayOut);
    }

private:
    void ParkingCheck();

    float value = 0.0f;
    bool TimeStarted = false;
    float TimeValue = 0.0f;
    float maxValue = 1.0f;
    bool busy_ = false;
    bool firstEnableDone_ = false;
};

}  // namespace busline

#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "autopilot/RouteFollower.h"
#include "autopilot/ServiceNeeds.h"
#include "autopilot/StuckRecovery.h"
#include "autopilot/TrafficCaution.h"
#include "autopilot/WideTurns.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;
class CarController;
class RoadNetwork;
class ServiceBay;

// Plays the gameplay scene through the player's own inputs: the joystick axes
// to walk the driver to the bus, button presses by the same path a tap takes,
// and the controls struct to drive. It stops the game after `levels` trips,
// or with a failure after `stallSeconds` of game time without a trip or a service. On the
// way to a pick-up it looks after the bus: low fuel, mood or condition send
// it to the nearest fuel station, rest area or garage by route length, where
// it waits for the service and pays before going on.
//
// Given a key presser it plays as a person at the keyboard instead: it only
// holds and lets go of keys (the window turns them into real key events), so
// everything goes through the bindings, the driving controls and the menus'
// focus: Enter through the menus, arrows to walk and drive, E, I and Space.
class Autopilot : public Component {
public:
    // Holds (true) or lets go of a key, by SDL's key name ("Up", "Return").
    using KeyPresser = std::function<void(const std::string& key, bool down)>;

    int levels = 1;
    float stallSeconds = 600.0f;
    KeyPresser keys;

    int trips() const { return trips_; }
    int services() const { return services_; }
    const std::string& phase() const { return phase_; }
    const TrafficCaution& caution() const { return caution_; }
    const StuckRecovery& recovery() const { return recovery_; }

    void Update() override;
    static void Describe(TypeBuilder<Autopilot>& t);

private:
    bool Find();
    bool PressDialogs();
    void WalkToTheBus(CarController& car);
    void Drive(CarController& car);
    void DriveTo(CarController& car, GameObject& target);
    // True while a service visit has the wheel.
    bool LookAfterTheBus(CarController& car);
    void PlanService(CarController& car);
    void FinishService(const std::string& outcome);
    ServiceBay* NearestBay(ServiceKind kind, const Vec3& from, float& length) const;
    void CountTrips();
    // The keyboard's way.
    void UpdateByKeys();
    void WalkByKeys(CarController& car);
    void DriveByKeys(CarController& car);
    GameObject* ActiveZone() const;
    void Hold(const std::string& key, bool down);
    // Pressed now, let go next frame; at most one tap per key every `spacing` s of real time.
    void TapKey(const std::string& key, double spacing = 0.6);
    // A share of frames held, so a full-or-nothing key gives a part value on average.
    void HoldShare(const std::string& key, float share, float& accumulator);
    void SteerByKeys(float steer);
    void Fail(const std::string& reason);
    void SetPhase(const std::string& phase);
    // One drive to a stop or a bay, for the log: how long, how far, how much of it waiting.
    void StartLeg();
    void EndLeg(const GameObject& target);
    // Follows `points`, ready to swing wide round the kerbs on its way.
    void FollowRoute(std::vector<Vec3> points);
    // Coming up to a turn round a kerb: wide while the room to swing is clear, plain otherwise.
    void SwingWide(const CarController& car);
    // The route's pedals, held back for the traffic ahead.
    VehicleControls Cautious(const VehicleControls& wanted, const CarController& car);
    // Those pedals, or a way out when something stays in the bus's way.
    VehicleControls Unstuck(const VehicleControls& wanted, const CarController& car);

    Ref<GameplayController> hub_;
    Ref<RoadNetwork> roads_;
    RouteFollower follower_;
    WideTurns wideTurns_;
    std::size_t turnsSettled_ = 0;  // the turns of the route the bus is into or past
    TrafficCaution caution_;
    StuckRecovery recovery_;
    Ref<GameObject> routeTarget_;
    int lastLevel_ = -1;
    int trips_ = 0;
    double lastTripTime_ = 0.0;
    std::string phase_;
    std::map<std::string, bool> held_;
    std::map<std::string, double> lastTap_;
    std::vector<std::string> releaseNext_;
    float steerShare_ = 0.0f, throttleShare_ = 0.0f, brakeShare_ = 0.0f;

    ServiceThresholds thresholds_;
    Ref<ServiceBay> bay_;  // the bay being visited
    ServiceKind need_ = ServiceKind::None;
    bool bayServing_ = false;
    double bayReachedAt_ = -1.0;
    unsigned skipped_ = 0;  // needs given up on until the next trip
    std::vector<Vec3> wayOut_;  // out of the bay just left, ahead of the next route
    int services_ = 0;
    struct Leg {
        double start = 0.0;
        float metres = 0.0f;
        double redLightSeconds = 0.0, carSeconds = 0.0;
        bool open = false;
    } leg_;
};

}  // namespace busline

#pragma once
#include <string>

#include "autopilot/RouteFollower.h"
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;
class CarController;
class RoadNetwork;

// Plays the gameplay scene through the player's own inputs: the joystick axes
// to walk the driver to the bus, button presses by the same path a tap takes,
// and the controls struct to drive. It stops the game after `levels` trips,
// or with a failure after `stallSeconds` of game time without a trip.
class Autopilot : public Component {
public:
    int levels = 1;
    float stallSeconds = 600.0f;

    int trips() const { return trips_; }
    const std::string& phase() const { return phase_; }

    void Update() override;
    static void Describe(TypeBuilder<Autopilot>& t);

private:
    bool Find();
    bool PressDialogs();
    void WalkToTheBus(CarController& car);
    void Drive(CarController& car);
    void CountTrips();
    void Fail(const std::string& reason);
    void SetPhase(const std::string& phase);

    Ref<GameplayController> hub_;
    Ref<RoadNetwork> roads_;
    RouteFollower follower_;
    Ref<GameObject> routeTarget_;
    int lastLevel_ = -1;
    int trips_ = 0;
    double lastTripTime_ = 0.0;
    std::string phase_;
};

}  // namespace busline

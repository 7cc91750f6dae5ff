#pragma once
#include "core/Math.h"
#include "core/Ref.h"
#include "physics/Vehicle.h"

namespace busline {

class TrafficLights;
class TrafficSystem;
class Transform;
class World;

// Holds the autopilot back for the city's traffic: behind a car ahead, and
// at a red light or an amber it can stop for, it lets off and brakes to stop
// short. Counts the times the bus came to a stand for each.
class TrafficCaution {
public:
    enum class Wait { None, RedLight, Car };

    struct Settings {
        float lookAhead = 60.0f;   // metres
        float halfLength = 6.0f;   // the bus's front from its middle
        float halfWidth = 1.4f;    // the corridor watched, each side of the line ahead
        float carGap = 3.5f;       // metres kept behind a car when stopped
        float lineGap = 1.5f;      // metres short of a stop line
        float decel = 2.0f;        // m/s^2 planned braking
    };

    // Finds the traffic once; without it every call passes the pedals through.
    void Find(World& world);
    VehicleControls Apply(const VehicleControls& wanted, const Transform& bus, float speedKmh, double time);

    Wait waiting() const { return waiting_; }
    int redLightWaits() const { return redLightWaits_; }
    int carWaits() const { return carWaits_; }

private:
    // Metres from the bus's front to the line of a red (or a stoppable amber) ahead; < 0: none.
    float RedLineAhead(const Vec3& front, const Vec3& forward, float speed, double time) const;

    Settings settings_;
    Ref<TrafficSystem> traffic_;
    Ref<TrafficLights> lights_;
    bool looked_ = false;
    Wait waiting_ = Wait::None;
    int redLightWaits_ = 0;
    int carWaits_ = 0;
};

}  // namespace busline

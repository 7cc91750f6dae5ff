#pragma once
#include <vector>

#include "core/Math.h"
#include "core/Ref.h"
#include "gameplay/TrafficSystem.h"
#include "physics/Vehicle.h"

namespace busline {

class TrafficLights;
class Transform;
class World;

// Holds the autopilot back for the city's traffic: behind a car on the way it
// is about to drive, and at a red light or an amber it can stop for, it lets
// off and brakes to stop short. The way is the route ahead, with room on the
// inside of a turn it is about to make, where a long bus cuts across; without
// a route it is the line straight ahead. Counts the times (and seconds) the
// bus stood still for each.
class TrafficCaution {
public:
    enum class Wait { None, RedLight, Car };

    struct Settings {
        float lookAhead = 60.0f;   // metres
        float halfLength = 6.0f;   // the bus's front from its middle
        float halfWidth = 1.4f;    // the corridor watched, each side of the way
        float turnInside = 1.8f;   // more on the inside, coming up to a right-angle turn
        float turnOutside = 1.8f;  // more on the outside, where the front swings out of a right-angle turn
        float swingReach = 18.0f;  // metres back the turn still swings the front out: till the rear is out of it
        float carGap = 3.5f;       // metres kept behind a car when stopped
        float lineGap = 1.5f;      // metres short of a stop line
        float decel = 2.0f;        // m/s^2 planned braking
    };

    // Finds the traffic once; without it every call passes the pedals through.
    void Find(World& world);
    // `route`: the polyline the bus follows (world positions), or empty.
    VehicleControls Apply(const VehicleControls& wanted, const Transform& bus, float speedKmh, double time,
                          const std::vector<Vec3>& route = {});

    Wait waiting() const { return waiting_; }
    // Held behind a car with a red light on the way beyond it: a queue, which moves in its time.
    bool queueing() const { return queueing_; }
    // Whether, on `route` from where the bus is, the outside of the tight
    // turns ahead, and of the way on past them, is clear of cars `wider`
    // metres further out than it is watched, but for the cars on the way
    // itself: room to swing wide.
    bool SwingClear(const Transform& bus, const std::vector<Vec3>& route, float wider) const;
    // Whether no car stands on the way along `route` from the bus, or comes
    // down it, within `reach` metres (one driving on ahead of the bus does not count).
    bool WayClear(const Transform& bus, const std::vector<Vec3>& route, float reach) const;
    // Metres clear behind the bus's rear, up to `reach`, for backing off.
    float RoomBehind(const Transform& bus, float reach = 15.0f) const;
    int redLightWaits() const { return redLightWaits_; }
    int carWaits() const { return carWaits_; }
    // Seconds of game time stood still for each.
    double redLightSeconds() const { return redLightSeconds_; }
    double carSeconds() const { return carSeconds_; }
    // The way watched on the last call.
    const std::vector<TrafficSystem::WayPoint>& way() const { return way_; }

private:
    void TraceWay(const std::vector<Vec3>& route, const Vec3& middle, const Vec3& forward);
    void WidenForTurns();
    // The way again, wider on the outside of the tight turns, where the front swings out.
    void WidenForSwing();
    // Metres the bus may still go for a car standing only where its front swings out; < 0: none.
    float RoomForSwing(float plainDistance);
    // Metres from the bus's front to the line of a red (or a stoppable amber) on the way; < 0: none.
    float RedLineAhead(float speed, double time);

    Settings settings_;
    Ref<TrafficSystem> traffic_;
    Ref<TrafficLights> lights_;
    bool looked_ = false;
    std::vector<TrafficSystem::WayPoint> way_;
    std::vector<TrafficSystem::WayPoint> swing_;
    std::vector<int> nearLines_;  // the stop lines within reach, this call
    Vec3 routeFirst_{0.0f};             // the route the search window belongs to
    std::size_t routeSize_ = 0;
    std::size_t progress_ = 0;          // never looks back past this segment
    Wait waiting_ = Wait::None;
    bool queueing_ = false;
    int redLightWaits_ = 0;
    int carWaits_ = 0;
    double redLightSeconds_ = 0.0;
    double carSeconds_ = 0.0;
    double lastTime_ = -1.0;
};

}  // namespace busline

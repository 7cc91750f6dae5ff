#pragma once
#include <functional>
#include <vector>

#include "core/Math.h"
#include "gameplay/SignalCycle.h"

namespace busline {

class JunctionRules;
class LaneGraph;
class Random;
class RoadLayout;

// How the city's drivers drive.
struct TrafficSettings {
    float avenueKmh = 50.0f;   // roads of four lanes or more
    float streetKmh = 35.0f;   // two-lane streets
    float ringKmh = 28.0f;     // roundabout rings
    float turnLateralAccel = 2.0f;  // m/s^2 a driver allows turning at a junction
    float timeGap = 1.4f;      // seconds behind the one ahead
    float standstill = 2.5f;   // metres behind the one ahead when stopped
    float comfortDecel = 2.5f; // m/s^2 planned braking
    float maxDecel = 7.0f;     // m/s^2 the hardest a driver brakes
    float giveWaySeconds = 4.5f;  // how far off (in time) traffic with the right of way must be
    float lookAhead = 70.0f;   // metres a driver watches ahead
};

struct TrafficCarSpec {
    float length = 4.4f;
    float width = 1.8f;
    float accel = 1.6f;        // m/s^2 pulling away
    float speedFactor = 1.0f;  // share of the road's speed this driver keeps to
};

// Something else on the road that drivers keep their gap behind (the
// player's bus): its footprint's centre line, half width and speed.
struct RoadObstacle {
    Vec3 rear{0.0f};
    Vec3 front{0.0f};
    float halfWidth = 1.3f;
    Vec3 velocity{0.0f};
};

// Why a car is held (for the tests and the log).
enum class HoldReason { None, Leader, Obstacle, Signal, GiveWay, Junction };

// The cars on the lane graph, moved kinematically along their lanes in fixed
// steps. Each keeps a time gap and a standstill distance behind whatever is
// ahead on its way (an intelligent-driver rule, with a hard stop short of the
// one ahead so cars never run into each other), slows for turns, stops at red
// and at amber when it can, and enters a junction only with a grant: a
// connector no car holds or stands on a conflicting one of, the way out clear,
// turning left at a green no oncoming traffic close, at give-way junctions no
// traffic with the right of way close, nor the player's bus in the junction
// or coming into it. Drivers keep to their lanes:
// straight on in the same one, turning from and into the lanes on the turn's
// side. Neighbours are found per lane; the only random draws (turns at
// junctions) come from the generator it is given, in car order, so the same
// seed gives the same traffic.
class TrafficFlow {
public:
    struct Car {
        TrafficCarSpec spec;
        int lane = -1;
        float along = 0.0f;  // the front bumper, metres along `lane`
        float speed = 0.0f;  // m/s
        std::vector<int> trail;  // the lanes behind, the last one left first: its tail may be on them
        std::vector<int> plan;  // the lanes it will take next
        int grant = -1;      // the connector it may enter
        HoldReason hold = HoldReason::None;
        float stood = 0.0f;  // seconds it has stood still
        bool alive = false;
    };
    struct Pose {
        Vec3 front{0.0f};
        Vec3 rear{0.0f};
        Vec3 centre() const { return 0.5f * (front + rear); }
        Vec3 heading() const;
    };
    // The aspect at the end of a road lane now (Green where none).
    using SignalQuery = std::function<SignalAspect(int lane)>;

    TrafficFlow(const RoadLayout& layout, const LaneGraph& lanes, const JunctionRules& rules, TrafficSettings settings,
                Random& random);

    // A car with its front `along` metres down a road lane; its id.
    int Add(const TrafficCarSpec& spec, int lane, float along, float speed = 0.0f);
    void Remove(int id);
    // The lanes a car takes next (a scripted drive); extended at random when it runs short.
    void SetPlan(int id, std::vector<int> plan);
    // Room for a car of `length` with its front at `along` on a road lane, a
    // safe gap clear of every car, and not in a kept-clear stretch.
    bool IsFree(int lane, float along, float length, float margin) const;
    // A stretch of a lane where no car may come to rest (a bay or a stop).
    void KeepClear(int lane, float from, float to);
    bool InKeptClear(int lane, float from, float to) const;

    void Step(float dt, const SignalQuery& signals, const std::vector<RoadObstacle>& obstacles);

    std::size_t slots() const { return cars_.size(); }
    std::size_t count() const { return count_; }
    const Car& car(int id) const { return cars_[static_cast<std::size_t>(id)]; }
    bool alive(int id) const { return id >= 0 && id < static_cast<int>(cars_.size()) && cars_[static_cast<std::size_t>(id)].alive; }
    const Pose& PoseOf(int id) const { return placements_[static_cast<std::size_t>(id)].pose; }
    // The speed (m/s) a driver keeps to on a lane: its road's, or for a
    // connector what its tightest bend allows.
    float LaneSpeed(int lane) const { return laneSpeed_[static_cast<std::size_t>(lane)]; }
    const LaneGraph& lanes() const { return lanes_; }
    const TrafficSettings& settings() const { return settings_; }

private:
    struct Entry {
        int car;
        float front;  // along the lane
    };
    struct Ahead {
        float gap = 1e9f;     // metres to the nearest thing ahead
        float speed = 0.0f;   // its speed along the way
        float limit = 1e9f;   // the most this car may move this step
        HoldReason reason = HoldReason::None;
    };

    // Where the points of each junction lie: a circle round them, for a quick no.
    struct JunctionBounds {
        Vec3 centre{0.0f};
        float radius = -1e9f;  // none: no connectors
    };
    // And round each lane's points.
    struct LaneBounds {
        Vec3 centre{0.0f};
        float radius = 0.0f;
    };
    // Where a car is, kept from one move to the next: its pose, and the
    // segments its front and rear were found on, where the next look starts.
    struct Placement {
        Pose pose;
        int frontLane = -1;
        std::size_t frontSegment = 0;
        int rearLane = -1;
        std::size_t rearSegment = 0;
    };

    void Reindex();
    void BoundJunctions();
    void Plan(Car& car);
    // Which connectors keep to their lanes: straight on in the same lane,
    // turns from and into the lanes on the turn's side.
    void MarkKeptLanes();
    // On a roundabout: round the ring in the same lane, off it from either
    // lane into the exit's kerb lane, onto it in the lane as far from the kerb.
    bool KeepsToRingLanes(int connector) const;
    int LanesToTheRight(int lane, bool arriving) const;
    void Grant(int id, const SignalQuery& signals, const std::vector<RoadObstacle>& obstacles);
    bool MayEnter(int id, int connector, const SignalQuery& signals, const std::vector<RoadObstacle>& obstacles,
                  HoldReason& why) const;
    // The bus in the junction at `node`, or coming into it: a player may take
    // any turn, so no car enters until it is through, but for cars ahead of it.
    bool ObstacleAtJunction(int id, int node, const std::vector<RoadObstacle>& obstacles) const;
    bool PriorityTrafficNear(int id, int connector) const;
    // Turning left at a signal: traffic let go from another approach, going
    // straight on or right across its way, near enough that it goes first.
    bool OncomingTrafficNear(int id, int connector, const SignalQuery& signals) const;
    Ahead LookAhead(int id, const std::vector<RoadObstacle>& obstacles) const;
    void ObstaclesAhead(int id, const std::vector<RoadObstacle>& obstacles, Ahead& ahead) const;
    void Release(Car& car);
    float Acceleration(const Car& car, const Ahead& ahead, float desired) const;
    float DesiredSpeed(const Car& car) const;
    void Advance(Car& car, float distance);
    void Place(int id);
    bool FirstOnLane(int id) const;
    // Where (metres ahead) a kept-clear stretch starts that a car coming to
    // rest with its front `restFront` metres ahead would stand in; -1: none.
    float KeptClearBefore(const Car& car, float restFront) const;

    const LaneGraph& lanes_;
    const JunctionRules& rules_;
    TrafficSettings settings_;
    Random& random_;
    std::vector<Car> cars_;
    std::size_t count_ = 0;
    std::vector<float> laneSpeed_;
    std::vector<bool> inLane_;                // per lane: a driver keeping to lanes may take it
    std::vector<float> turn_;                 // per connector: how far it turns (radians, left positive)
    std::vector<std::vector<Entry>> onLane_;  // by front, nearest the lane's start first
    std::vector<int> touched_;                // lanes with entries
    std::vector<int> grants_;                 // cars holding a grant, per connector
    std::vector<std::vector<std::pair<float, float>>> keepClear_;
    std::vector<JunctionBounds> junctionBounds_;  // per map node
    std::vector<LaneBounds> laneBounds_;
    std::vector<Placement> placements_;  // per slot
    // Scratch of the step, kept so a step does not allocate.
    std::vector<Ahead> aheads_;
    std::vector<float> accels_;
    mutable std::vector<const RoadObstacle*> nearObstacles_;
};

}  // namespace busline

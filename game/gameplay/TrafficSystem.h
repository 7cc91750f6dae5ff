#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "gameplay/TrafficFlow.h"

namespace busline {

class GameplayController;
class RoadNetwork;
class Sky;
class TrafficLights;

// At `from` o'clock, this share of a level's cars (or of a kind's usual
// share); between two entries the share runs straight from one to the next,
// round midnight from the last to the first.
struct TrafficHour {
    float from = 0.0f;
    float share = 1.0f;

    static void Describe(RecordBuilder<TrafficHour>& r) { r.Field("from", &TrafficHour::from).Field("share", &TrafficHour::share); }
};

// The share for an hour of the day (0 to 24) from such a table; 1 without one.
float ShareAt(const std::vector<TrafficHour>& hours, float hour);

// A kind of vehicle in the traffic, as authored.
struct TrafficKind {
    std::string name = "Car";
    std::string mesh = "traffic_car";  // "<mesh>_body" painted, "<mesh>_trim" white
    float length = 4.4f;
    float width = 1.8f;
    float height = 1.5f;
    float accel = 1.6f;
    float share = 1.0f;   // how often it appears, against the other kinds
    std::vector<TrafficHour> hours;  // its share's rise and fall over the day (none: the same all day)
    std::vector<Color> paints;       // its own paints (none: the traffic's)
    float slowest = 0.9f;  // the range of its drivers' speed factors
    float fastest = 1.05f;

    // Its share at an hour of the day.
    float ShareAt(float hour) const { return std::max(0.0f, share) * busline::ShareAt(hours, hour); }

    static void Describe(RecordBuilder<TrafficKind>& r) {
        r.Field("name", &TrafficKind::name)
            .Field("mesh", &TrafficKind::mesh)
            .Field("length", &TrafficKind::length)
            .Field("width", &TrafficKind::width)
            .Field("height", &TrafficKind::height)
            .Field("accel", &TrafficKind::accel)
            .Field("share", &TrafficKind::share)
            .Field("hours", &TrafficKind::hours)
            .Field("paints", &TrafficKind::paints)
            .Field("slowest", &TrafficKind::slowest)
            .Field("fastest", &TrafficKind::fastest);
    }
};

// The city's traffic: keeps a level's number of cars (`carsByLevel`, times
// the share for the hour of the scene's sky and for the quality level) on
// the lanes, driven by a TrafficFlow in the fixed step. Each car is a scene
// object with a kinematic body and a box collider the bus can hit, in the
// physics world while it is within `bodyDistance` of the bus or the driver. Cars
// appear and go away only far from the bus and out of the camera's view,
// never in the stretches of lane beside `KeepClear` objects (stops, bays) nor
// on a roundabout's ring (from its inner lane there is no way off),
// and keep their gap behind the player's bus as behind one of their own. A
// car that has stood `stuckSeconds` (behind something that does not move: the
// bus parked in its lane, a jam) is taken off as soon as the camera is not on
// it; one that has stood `gridlockSeconds` goes even in view (it and the bus
// can each be waiting for the other). Another appears elsewhere out of sight.
class TrafficSystem : public Component {
public:
    // The cars' physics layer: it touches the bus and the avatar, not the
    // city's roads, kerbs and triggers, nor the other cars (all moved on rails).
    static constexpr int kTrafficLayer = 10;

    Ref<GameplayController> gpController;
    std::vector<TrafficKind> kinds;
    std::vector<Color> paints;
    std::vector<int> carsByLevel;
    std::vector<TrafficHour> hours;
    std::vector<float> qualityShares;  // per quality level, Low first
    std::vector<Ref<GameObject>> KeepClear;
    float spawnClearance = 120.0f;     // metres from the bus
    float viewDistance = 260.0f;       // nearer than this, in front of the camera, is in view
    float bodyDistance = 35.0f;        // cars nearer the bus or the driver than this have bodies to touch (the cameras cast well inside it)
    float busLength = 12.0f;
    float busWidth = 2.55f;
    float avenueKmh = 50.0f;
    float streetKmh = 35.0f;
    float ringKmh = 28.0f;
    float timeGap = 1.4f;
    float standstill = 2.5f;
    float giveWaySeconds = 4.5f;
    float stuckSeconds = 60.0f;
    float gridlockSeconds = 75.0f;

    void Start() override;
    void FixedUpdate() override;

    bool ready() const { return flow_ != nullptr; }
    const TrafficFlow* flow() const { return flow_.get(); }
    int target() const { return target_; }
    // The cars there should be now: the level's, by the hour and the quality level.
    int TargetCount() const;
    // The hour of the day the traffic goes by (the sky's).
    float Hour() const;
    // Cars taken off after standing `stuckSeconds`, and the longest any car has stood (seconds).
    int stuckRemoved() const { return stuckRemoved_; }
    double longestStand() const { return longestStand_; }
    // A point of the way a vehicle is about to take: where, which way (unit,
    // horizontal), metres on from its front (negative: under its own body),
    // and how far each side of the line it needs clear.
    struct WayPoint {
        Vec3 position{0.0f};
        Vec3 direction{kForward};
        float distance = 0.0f;
        float left = 1.4f;
        float right = 1.4f;
    };
    struct Sighting {
        float distance = 1e9f;  // from the front to the first car on the way
        float speed = 0.0f;     // its speed along the way there
    };
    // The first car whose body reaches into the way (points in order, about a metre apart).
    Sighting CarOnWay(const std::vector<WayPoint>& way) const;
    GameObject* ObjectOf(int car) const;

    static void Describe(TypeBuilder<TrafficSystem>& t);

private:
    void Populate(int attempts);
    bool TrySpawn();
    bool TryRemoveOne();
    void RemoveStuck();
    void Despawn(int id);
    bool OutOfSight(const Vec3& point) const;  // far from the bus and out of the camera's view
    bool InView(const Vec3& point) const;
    const TrafficKind& PickKind();
    GameObject& MakeObject(const TrafficKind& kind, int id);
    void Show(int id);
    // Only cars near enough to be touched are in the physics world: one that
    // moves every step costs the broadphase its way through the whole city.
    void Embody(int id, const Vec3& bus, const Vec3& driver);
    void BuildKeepClear();
    const std::vector<RoadObstacle>& Obstacles();
    // The city's and the cars' parent's frames, read once a step: every car is placed through them.
    void ReadFrames();
    // A car where the flow has it now, in the world.
    struct Placed {
        Vec3 centre{0.0f};
        Vec3 heading{kForward};      // in the world
        Vec3 cityHeading{kForward};  // in the city's frame
    };
    const Placed& Place(int id);

    Ref<RoadNetwork> roads_;
    Ref<TrafficLights> lights_;
    Ref<Sky> sky_;
    std::unique_ptr<TrafficFlow> flow_;
    std::vector<Ref<GameObject>> objects_;  // per flow slot
    std::vector<bool> embodied_;            // per flow slot
    // Per flow slot, where each car was last placed: the flow moves them only
    // in the step, so between steps this is where they are.
    std::vector<Placed> placed_;
    struct Frames {
        Mat4 city{1.0f};
        Quat cityRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Mat4 toLocal{1.0f};    // world to the cars' parent
        Quat cityToLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};  // a turn in the city's frame, in the parent's
        Mat4 fromLocal{1.0f};  // the cars' parent to the world
    } frames_;
    std::vector<RoadObstacle> obstacles_;
    std::vector<int> roadLanes_;
    float roadLength_ = 0.0f;
    int target_ = 0;
    int announced_ = 0;      // the number of cars wanted last logged
    double changedAt_ = 0.0;  // when the number wanted last changed (fixed time)
    int stuckRemoved_ = 0;
    double longestStand_ = 0.0;
};

}  // namespace busline

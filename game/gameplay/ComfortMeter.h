#pragma once
#include <string>

#include "core/Math.h"
#include "gameplay/ComfortSettings.h"

namespace busline {

// What one trip cost its passengers, in points off 100.
struct ComfortCosts {
    float braking = 0.0f;
    float acceleration = 0.0f;
    float bends = 0.0f;
    float jerk = 0.0f;
    float doors = 0.0f;
    float bay = 0.0f;

    float total() const { return braking + acceleration + bends + jerk + doors + bay; }
};

// Scores a trip from 0 to 100 from what the seated passengers feel: the
// bus's acceleration along it (braking, speeding up) and across it (bends),
// how suddenly that changes (jerk), doors opened while rolling, and how far
// from the middle of the bay the bus stops. Fed once per physics step with
// the bus's velocity; knows nothing of the scene.
class ComfortMeter {
public:
    explicit ComfortMeter(ComfortSettings settings = {}) : settings_(settings) {}

    // A new trip: nothing lost yet.
    void Begin();
    // One physics step of `dt` s; `forward` and `right` are the bus's axes.
    void Step(float dt, const Vec3& velocity, const Vec3& forward, const Vec3& right);
    // The bus stopped being measured (frozen, reset): the next step starts afresh.
    void Pause() { hasVelocity_ = false; }
    void DoorOpenedWhileMoving();
    // The trip's stop, `metres` from the bay's middle (the first one counts).
    void StoppedAt(float metres);

    const ComfortCosts& costs() const { return costs_; }
    bool stopped() const { return stopped_; }
    float stopMetres() const { return stopMetres_; }
    // 0 to 100.
    int Score() const;
    // The XP the score earns (above the neutral score) or costs (below it).
    int Xp() const;
    // "braking 3, speeding up 0, bends 2, jerk 1, doors 0, bay 4 (2.1 m off)" (points lost).
    std::string Describe() const;

private:
    float Excess(const ComfortLimit& limit, float value) const;

    ComfortSettings settings_;
    ComfortCosts costs_;
    Vec3 lastVelocity_{0.0f};
    Vec3 smoothed_{0.0f};   // acceleration as a passenger feels it
    Vec3 smoothedJerk_{0.0f};
    bool hasVelocity_ = false;
    bool hasAcceleration_ = false;
    bool stopped_ = false;
    float stopMetres_ = 0.0f;
};

}  // namespace busline

/*
 * Turns a series of velocities into points lost. Step differentiates velocity into acceleration,
 * smooths it, differentiates again into jerk, and adds each excess times dt to the costs. Doors
 * and the stop add theirs as single events, and Score takes the sum off 100. Costs and the
 * first-stop flag last until Begin, so it must run between trips.
 */
#include "gameplay/ComfortMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace busline {
namespace {

// Past this a change of velocity is a reset or a crash, not a ride: it is
// counted as this much, so one teleport cannot swamp a trip.
constexpr float kLargestFeltAcceleration = 15.0f;

Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}

}  // namespace

void ComfortMeter::Begin() {
    costs_ = {};
    hasVelocity_ = hasAcceleration_ = stopped_ = false;
    stopMetres_ = 0.0f;
    smoothed_ = smoothedJerk_ = Vec3(0.0f);
}

float ComfortMeter::Excess(const ComfortLimit& limit, float value) const {
    const float over = (value - limit.comfortable) / (limit.harsh - limit.comfortable);
    return std::clamp(over, 0.0f, 2.0f);
}

void ComfortMeter::Step(float dt, const Vec3& velocity, const Vec3& forward, const Vec3& right) {
    // Written as a negation so that a NaN step is turned away as well as zero and negative ones.
    if (!(dt > 0.0f)) return;
    const Vec3 v = Flat(velocity);
    if (!hasVelocity_) {
        lastVelocity_ = v;
        hasVelocity_ = true;
        return;
    }
    Vec3 raw = (v - lastVelocity_) / dt;
    lastVelocity_ = v;
    if (const float size = glm::length(raw); size > kLargestFeltAcceleration) raw *= kLargestFeltAcceleration / size;
    // A seated body averages over a short time: first-order smoothing.
    const float blend = dt / (settings_.smoothingSeconds + dt);
    const Vec3 before = smoothed_;
    smoothed_ += (raw - smoothed_) * blend;
    // The first smoothed acceleration has no predecessor; a jerk taken from it would be a false
    // spike.
    if (!hasAcceleration_) {
        hasAcceleration_ = true;
        return;
    }
    smoothedJerk_ += ((smoothed_ - before) / dt - smoothedJerk_) * blend;

    // Positive is speeding up and negative is braking, so one step is charged for at most one of
    // them.
    const float along = glm::dot(smoothed_, glm::normalize(Flat(forward)));
    const float across = std::abs(glm::dot(smoothed_, glm::normalize(Flat(right))));
    costs_.braking += settings_.braking.pointsPerSecond * Excess(settings_.braking, -along) * dt;
    costs_.acceleration += settings_.acceleration.pointsPerSecond * Excess(settings_.acceleration, along) * dt;
    costs_.bends += settings_.bends.pointsPerSecond * Excess(settings_.bends, across) * dt;
    costs_.jerk += settings_.jerk.pointsPerSecond * Excess(settings_.jerk, glm::length(smoothedJerk_)) * dt;
}

void ComfortMeter::DoorOpenedWhileMoving() { costs_.doors += settings_.doorsOpenMovingPoints; }

void ComfortMeter::StoppedAt(float metres) {
    if (stopped_) return;
    stopped_ = true;
    stopMetres_ = metres;
    // With the defaults, 3.5 m gives (3.5 - 1) / (6 - 1) = 0.5, so 10 of the 20 points.
    const float share = std::clamp((metres - settings_.bayTolerance) / (settings_.bayWorst - settings_.bayTolerance), 0.0f, 1.0f);
    costs_.bay = settings_.bayPoints * share;
}

int ComfortMeter::Score() const { return static_cast<int>(std::lround(std::clamp(100.0f - costs_.total(), 0.0f, 100.0f))); }

// With the defaults a score of 85 earns 15 XP and a score of 60 costs 10.
int ComfortMeter::Xp() const { return static_cast<int>(std::lround((static_cast<float>(Score()) - settings_.xpNeutralScore) * settings_.xpPerPoint)); }

std::string ComfortMeter::Describe() const {
    char text[200];
    std::snprintf(text, sizeof text, "braking %.0f, speeding up %.0f, bends %.0f, jerk %.0f, doors %.0f, bay %.0f", costs_.braking,
                  costs_.acceleration, costs_.bends, costs_.jerk, costs_.doors, costs_.bay);
    std::string out = text;
    if (stopped_) {
        std::snprintf(text, sizeof text, " (%.1f m off)", stopMetres_);
        out += text;
    }
    return out;
}

}  // namespace busline

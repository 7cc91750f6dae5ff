#pragma once
#include <vector>

#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

enum class SignalAspect { Green, Amber, Red };

// How long one phase of a junction's cycle shows each aspect, in seconds of game time.
struct SignalPhase {
    float green = 22.0f;
    float amber = 3.0f;
    float allRed = 2.0f;  // every approach red before the next phase's green

    float slot() const { return green + amber + allRed; }

    static void Describe(RecordBuilder<SignalPhase>& r) {
        r.Field("green", &SignalPhase::green).Field("amber", &SignalPhase::amber).Field("allRed", &SignalPhase::allRed);
    }
};

// One junction's lights: its phases follow one another, each giving its
// group of approaches green, then amber, then an all-red clearance; every
// other approach is red meanwhile. Pure: the aspect is a function of the game time.
class SignalCycle {
public:
    // groups[k]: the approaches (the junction's own numbering, from 0) phase k
    // lets go, timed by timings[k] (the last timing serves any phase beyond).
    SignalCycle(std::vector<std::vector<int>> groups, std::vector<SignalPhase> timings, float offset = 0.0f);

    SignalAspect Aspect(int approach, double time) const;
    double cycle() const { return cycle_; }
    int phases() const { return static_cast<int>(groups_.size()); }
    // The longest an approach waits at red in one cycle (the whole cycle if it never gets green).
    double RedSeconds(int approach) const;
    // The share of the cycle an approach is red.
    double RedShare(int approach) const;

private:
    bool InPhase(int approach, std::size_t phase) const;

    std::vector<std::vector<int>> groups_;
    std::vector<SignalPhase> timings_;  // one per phase
    float offset_;
    double cycle_ = 0.0;
};

// A junction's approaches grouped for its phases: each with the one arriving
// from straight across, if any; the group arriving on the most lanes first
// (the main road), then in the junction's order. `travel`: each approach's
// way (unit, horizontal); `lanes`: how many lanes it arrives on.
std::vector<std::vector<int>> OpposingGroups(const std::vector<Vec3>& travel, const std::vector<int>& lanes);

}  // namespace busline

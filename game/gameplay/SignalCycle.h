#pragma once

namespace busline {

enum class SignalAspect { Green, Amber, Red };

// How long each aspect shows, in seconds of game time.
struct SignalTiming {
    float green = 14.0f;
    float amber = 3.0f;
    float allRed = 2.0f;  // every approach red before the next one's green

    float slot() const { return green + amber + allRed; }
};

// One junction's lights: its approaches get green one after another (all
// their turns protected), each green followed by amber and an all-red
// clearance. Pure: the aspect is a function of the game time.
class SignalCycle {
public:
    SignalCycle(SignalTiming timing, int approaches, float offset = 0.0f);

    SignalAspect Aspect(int approach, double time) const;
    double cycle() const { return static_cast<double>(timing_.slot()) * approaches_; }
    int approaches() const { return approaches_; }

private:
    SignalTiming timing_;
    int approaches_;
    float offset_;
};

}  // namespace busline

#pragma once
#include <string>
#include <vector>

namespace busline {

struct GearboxSpec {
    std::vector<float> forwardRatios;  // first gear first, each lower than the one before
    float reverseRatio = 4.0f;         // magnitude
    float finalDrive = 5.0f;
    float upshiftRpm = 2000.0f;
    float downshiftRpm = 1100.0f;
    float shiftTime = 0.3f;            // seconds without drive while a gear changes
    float efficiency = 0.88f;          // share of engine torque reaching the wheels
};

// Automatic gearbox: the selector picks drive, reverse or neutral; in drive it
// moves through the forward gears by engine speed, with a pause after each
// change so it cannot hunt.
class Gearbox {
public:
    explicit Gearbox(GearboxSpec spec);

    static void Validate(const GearboxSpec& spec, const std::string& where);

    // selector: +1 drive, -1 reverse, 0 neutral. wheelRpm: driven wheels' speed.
    void Update(float dt, int selector, float wheelRpm);
    void Reset();

    int Gear() const { return gear_; }  // -1 reverse, 0 neutral, 1.. forward
    // Engine turns per wheel turn in this gear including the final drive;
    // negative in reverse, 0 in neutral.
    float Ratio() const;
    bool Shifting() const { return shiftTimer_ > 0.0f; }
    const GearboxSpec& Spec() const { return spec_; }

private:
    float ForwardRatio(int gear) const { return spec_.forwardRatios[gear - 1] * spec_.finalDrive; }

    GearboxSpec spec_;
    int gear_ = 0;
    float shiftTimer_ = 0.0f;
};

}  // namespace busline

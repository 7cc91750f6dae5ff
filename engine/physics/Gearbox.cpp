/*
 * Holds a checked set of ratios and chooses the gear from the selector and the speed of the driven
 * wheels. Update is the step function: it moves by at most one forward gear per call and then
 * starts shiftTimer_, during which Shifting is true and no further change is considered in drive.
 * Ratio gives the signed engine-to-wheel ratio for the current gear.
 */
#include "physics/Gearbox.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace busline {

Gearbox::Gearbox(GearboxSpec spec) : spec_(std::move(spec)) { Validate(spec_, "Gearbox"); }

void Gearbox::Validate(const GearboxSpec& spec, const std::string& where) {
    auto fail = [&](const std::string& what) { throw std::invalid_argument(where + ": gearbox." + what); };
    auto positive = [](float v) { return v > 0.0f && std::isfinite(v); };
    if (spec.forwardRatios.empty()) fail("forwardRatios needs at least one gear");
    for (std::size_t i = 0; i < spec.forwardRatios.size(); ++i) {
        const float r = spec.forwardRatios[i];
        if (!positive(r) || (i > 0 && !(r < spec.forwardRatios[i - 1]))) {
            fail("forwardRatios[" + std::to_string(i) + "] " + std::to_string(r) +
                 " must be positive and below the gear before");
        }
    }
    if (!positive(spec.reverseRatio)) fail("reverseRatio must be positive");
    if (!positive(spec.finalDrive)) fail("finalDrive must be positive");
    if (!positive(spec.downshiftRpm) || !(spec.upshiftRpm > spec.downshiftRpm) || !std::isfinite(spec.upshiftRpm)) {
        fail("downshiftRpm and upshiftRpm need 0 < downshiftRpm < upshiftRpm");
    }
    // After a downshift the engine must land below the upshift point, or the box hunts.
    for (std::size_t i = 1; i < spec.forwardRatios.size(); ++i) {
        // Wheel speed is unchanged by a shift, so engine speed scales with the ratios: 1100 rpm
        // going from ratio 2 to 3 lands at 1650, which passes below 2000.
        const float landing = spec.downshiftRpm * spec.forwardRatios[i - 1] / spec.forwardRatios[i];
        if (!(landing < spec.upshiftRpm)) {
            fail("downshift from gear " + std::to_string(i + 1) + " lands at " + std::to_string(landing) +
                 " rpm, not below upshiftRpm " + std::to_string(spec.upshiftRpm));
        }
    }
    if (!(spec.shiftTime >= 0.0f) || !std::isfinite(spec.shiftTime)) fail("shiftTime must be >= 0");
    if (!(spec.efficiency > 0.0f && spec.efficiency <= 1.0f)) fail("efficiency must be in (0, 1]");
}

void Gearbox::Update(float dt, int selector, float wheelRpm) {
    // Neutral and reverse take effect at once and cancel a pause in progress.
    if (selector <= 0) {
        gear_ = selector < 0 ? -1 : 0;
        shiftTimer_ = 0.0f;
        return;
    }
    // Coming from neutral or reverse, first gear engages without a pause, whatever the wheel
    // speed; upshifts can start with the next call.
    if (gear_ <= 0) {
        gear_ = 1;
        shiftTimer_ = 0.0f;
        return;
    }
    // The call that runs the timer down to zero still returns, so the next shift decision waits
    // for the following call.
    if (shiftTimer_ > 0.0f) {
        shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
        return;
    }
    // Derived from the wheels and the current gear; abs makes rolling backwards count like rolling
    // forwards.
    const float rpm = std::abs(wheelRpm) * ForwardRatio(gear_);
    const int top = static_cast<int>(spec_.forwardRatios.size());
    if (rpm > spec_.upshiftRpm && gear_ < top) {
        ++gear_;
        shiftTimer_ = spec_.shiftTime;
    } else if (rpm < spec_.downshiftRpm && gear_ > 1) {
        --gear_;
        shiftTimer_ = spec_.shiftTime;
    }
}

void Gearbox::Reset() {
    gear_ = 0;
    shiftTimer_ = 0.0f;
}

float Gearbox::Ratio() const {
    if (gear_ == 0) return 0.0f;
    if (gear_ < 0) return -spec_.reverseRatio * spec_.finalDrive;
    return ForwardRatio(gear_);
}

}  // namespace busline

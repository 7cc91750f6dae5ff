/*
 * Checks an engine description once, at construction, and then answers torque lookups from it.
 * TorqueAt relies on what Validate enforces: at least two points with strictly rising, finite
 * speeds.
 */
#include "physics/EngineCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace busline {

EngineCurve::EngineCurve(EngineSpec spec) : spec_(std::move(spec)) { Validate(spec_, "EngineCurve"); }

void EngineCurve::Validate(const EngineSpec& spec, const std::string& where) {
    auto fail = [&](const std::string& what) { throw std::invalid_argument(where + ": engine." + what); };
    // Written as negated comparisons so that NaN, for which > is false, fails too.
    if (!(spec.idleRpm > 0.0f) || !(spec.maxRpm > spec.idleRpm) || !std::isfinite(spec.maxRpm)) {
        fail("idleRpm " + std::to_string(spec.idleRpm) + " and maxRpm " + std::to_string(spec.maxRpm) +
             " need 0 < idleRpm < maxRpm");
    }
    if (spec.torqueCurve.size() < 2) fail("torqueCurve needs at least 2 points");
    for (std::size_t i = 0; i < spec.torqueCurve.size(); ++i) {
        const TorquePoint& p = spec.torqueCurve[i];
        const std::string name = "torqueCurve[" + std::to_string(i) + "]";
        if (!(p.torqueNm >= 0.0f) || !std::isfinite(p.torqueNm)) fail(name + ".torqueNm must be >= 0 and finite");
        if (!std::isfinite(p.rpm) || (i > 0 && !(p.rpm > spec.torqueCurve[i - 1].rpm))) {
            fail(name + ".rpm must be finite and above the previous point's");
        }
    }
}

float EngineCurve::TorqueAt(float rpm) const {
    // The limiter comes before the curve, so points at or above maxRpm never give torque.
    if (rpm >= spec_.maxRpm) return 0.0f;
    const auto& curve = spec_.torqueCurve;
    if (rpm <= curve.front().rpm) return curve.front().torqueNm;
    if (rpm >= curve.back().rpm) return curve.back().torqueNm;
    // With rpm strictly inside the curve, upper is neither begin nor end, so both neighbours
    // exist.
    const auto upper = std::upper_bound(curve.begin(), curve.end(), rpm,
                                        [](float r, const TorquePoint& p) { return r < p.rpm; });
    const TorquePoint& hi = *upper;
    const TorquePoint& lo = *(upper - 1);
    // Between (1000, 400) and (1500, 500), 1250 rpm gives t = 0.5 and 450 Nm; rising speeds keep
    // the divisor above zero.
    const float t = (rpm - lo.rpm) / (hi.rpm - lo.rpm);
    return lo.torqueNm + t * (hi.torqueNm - lo.torqueNm);
}

}  // namespace busline

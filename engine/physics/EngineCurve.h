#pragma once
#include <string>
#include <vector>

namespace busline {

struct TorquePoint {
    float rpm = 0.0f;
    float torqueNm = 0.0f;
};

struct EngineSpec {
    std::vector<TorquePoint> torqueCurve;  // full-throttle torque, rpm ascending
    float idleRpm = 600.0f;
    float maxRpm = 2300.0f;  // the limiter cuts drive here
};

// Full-throttle torque by engine speed, linear between the curve's points.
class EngineCurve {
public:
    explicit EngineCurve(EngineSpec spec);

    // Throws std::invalid_argument naming `where` and the offending field.
    static void Validate(const EngineSpec& spec, const std::string& where);

    // Flat beyond the first point, zero at or above the limiter.
    float TorqueAt(float rpm) const;
    float IdleRpm() const { return spec_.idleRpm; }
    float MaxRpm() const { return spec_.maxRpm; }

private:
    EngineSpec spec_;
};

}  // namespace busline

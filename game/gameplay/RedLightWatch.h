#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;
class InfoDisplay;
class TrafficLights;

// Costs the player `RedLightXp` trip XP each time the bus's front crosses a
// signalled stop line, driving its approach's way, while it shows red
// (once per line within kRearmSeconds).
class RedLightWatch : public Component {
public:
    Ref<GameplayController> gpController;
    Ref<InfoDisplay> info;
    int RedLightXp = 20;
    float busHalfLength = 6.0f;  // the bus's front from its middle

    // A jump this long in one step is the bus being put somewhere, not driven.
    static constexpr float kTeleportMetres = 3.0f;
    // Rolling back and over the same line again is the same offence.
    static constexpr double kRearmSeconds = 10.0;

    void Start() override;
    void FixedUpdate() override;
    int redLightsRun() const { return run_; }

    static void Describe(TypeBuilder<RedLightWatch>& t);

private:
    void Crossed(const Vec3& from, const Vec3& to);

    Ref<TrafficLights> lights_;
    Vec3 lastFront_{0.0f};
    bool tracking_ = false;
    int run_ = 0;
    int lastApproach_ = -1;
    double lastChargedAt_ = 0.0;
};

}  // namespace busline

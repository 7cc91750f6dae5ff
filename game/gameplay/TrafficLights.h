#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "gameplay/SignalCycle.h"

namespace busline {

class MeshRenderer;
class RoadNetwork;
class JunctionRules;

// Runs the city's traffic lights: each signalled junction cycles through its
// approaches (green, amber, all-red), its heads showing the aspect with lit
// lamps. Junction k starts its cycle k * offsetSeconds later than the first,
// so neighbouring junctions do not change together.
class TrafficLights : public Component {
public:
    float greenSeconds = 14.0f;
    float amberSeconds = 3.0f;
    float allRedSeconds = 2.0f;
    float offsetSeconds = 7.0f;

    void Start() override;
    void Update() override;

    bool ready() const { return rules_ != nullptr; }
    // The aspect facing an approach (JunctionRules::approaches() index) at a game time.
    SignalAspect AspectOf(int approach, double time) const;
    // The aspect at a road lane's end, Green where there is no signal.
    SignalAspect AspectAtLaneEnd(int lane, double time) const;
    const JunctionRules* rules() const { return rules_; }
    // The game time the lamps were last set for.
    double shownTime() const { return shownTime_; }

    static void Describe(TypeBuilder<TrafficLights>& t);

private:
    struct Head {
        int approach = -1;
        MeshRenderer* lamps[3] = {nullptr, nullptr, nullptr};  // red, amber, green
        SignalAspect shown = SignalAspect::Red;
        bool painted = false;
    };

    void BuildHeads(const RoadNetwork& roads);
    void Show(Head& head, SignalAspect aspect);

    const JunctionRules* rules_ = nullptr;
    std::vector<SignalCycle> cycles_;   // per signalled node, in the rules' order
    std::vector<int> cycleOf_;          // per approach
    std::vector<int> turnOf_;           // per approach: its place in its junction's cycle
    std::vector<Head> heads_;
    double shownTime_ = -1.0;
};

}  // namespace busline

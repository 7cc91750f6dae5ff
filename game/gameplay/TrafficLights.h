#pragma once
#include <string>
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
class RoadLayout;

// One phase of a junction named in the data: the roads whose traffic it lets
// go into the junction, and its times.
struct JunctionPhase {
    std::vector<std::string> roads;
    float green = 22.0f;
    float amber = 3.0f;
    float allRed = 2.0f;

    static void Describe(RecordBuilder<JunctionPhase>& r) {
        r.Field("roads", &JunctionPhase::roads)
            .Field("green", &JunctionPhase::green)
            .Field("amber", &JunctionPhase::amber)
            .Field("allRed", &JunctionPhase::allRed);
    }
};

// A junction whose phases the data sets itself (by its map node's id).
struct JunctionSignals {
    std::string node;
    std::vector<JunctionPhase> phases;

    static void Describe(RecordBuilder<JunctionSignals>& r) {
        r.Field("node", &JunctionSignals::node).Field("phases", &JunctionSignals::phases);
    }
};

// Runs the city's traffic lights: each signalled junction cycles through its
// phases (green, amber, all-red), its heads showing the aspect with lit
// lamps. A junction not in `junctions` lets the roads arriving from straight
// across go together (turning traffic gives way to what comes the other way),
// the main road first, timed by `phases` in turn. Junction k starts its cycle
// k * offsetSeconds later than the first, so neighbouring junctions do not
// change together.
class TrafficLights : public Component {
public:
    std::vector<SignalPhase> phases{SignalPhase{}};
    std::vector<JunctionSignals> junctions;
    float offsetSeconds = 7.0f;

    void Start() override;
    void Update() override;

    bool ready() const { return rules_ != nullptr; }
    // The aspect facing an approach (JunctionRules::approaches() index) at a game time.
    SignalAspect AspectOf(int approach, double time) const;
    // The aspect at a road lane's end, Green where there is no signal.
    SignalAspect AspectAtLaneEnd(int lane, double time) const;
    // An approach's cycle: its length, the longest red in it and the share of it at red (seconds; 0 where no signal).
    double CycleSeconds(int approach) const;
    double RedSeconds(int approach) const;
    double RedShare(int approach) const;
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

    const SignalCycle* CycleOf(int approach) const;
    SignalCycle MakeCycle(int node, const RoadLayout& layout, float offset) const;
    // The phases the data names for a junction, as groups of its approaches: false when it names none, or
    // (said in the log) when they do not fit the junction.
    bool AuthoredPhases(int node, const RoadLayout& layout, std::vector<std::vector<int>>& groups,
                        std::vector<SignalPhase>& timings) const;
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

#pragma once
#include <vector>

#include "core/Math.h"

namespace busline {

class LaneGraph;
class RoadLayout;

// How a junction is run.
enum class JunctionControl {
    None,        // a bend or a road's end: nobody to give way to
    Signals,     // traffic lights, one approach at a time
    GiveWay,     // the road running straight through has the right of way
    Roundabout,  // traffic on the ring has the right of way
};

// One road arriving at a signalled junction: where its traffic stops and
// where its signal head stands.
struct SignalApproach {
    int node = -1;
    int road = -1;
    std::vector<int> lanes;     // the lanes arriving along it
    Vec3 stopLeft{0.0f};        // the stop line, from the centre line...
    Vec3 stopRight{0.0f};       // ...to the kerb
    Vec3 travel{kForward};      // the way its traffic drives (unit, horizontal)
    Vec3 headPosition{0.0f};    // the signal pole's foot, on the kerb
    float headYaw = 0.0f;       // the head faces the arriving traffic
};

// Who goes first where lanes meet, from the layout alone.
class JunctionRules {
public:
    JunctionRules(const RoadLayout& layout, const LaneGraph& lanes, float kerbThickness = 0.3f);

    JunctionControl ControlAt(int node) const { return control_[static_cast<std::size_t>(node)]; }
    // A road lane whose traffic goes on into its junction without giving way
    // (at signals: when the light lets it).
    bool HasPriority(int lane) const { return priority_[static_cast<std::size_t>(lane)]; }
    // The signalled approach a road lane arrives on, or -1.
    int ApproachOf(int lane) const { return approachOf_[static_cast<std::size_t>(lane)]; }
    const std::vector<SignalApproach>& approaches() const { return approaches_; }
    // The approaches of one signalled node, in turn order (indices into approaches()).
    std::vector<int> ApproachesAt(int node) const;
    // The signalled nodes, in map order.
    const std::vector<int>& signalledNodes() const { return signalled_; }

    // Where the signal heads stand, without building the lane graph.
    static std::vector<SignalApproach> SignalHeads(const RoadLayout& layout, float kerbThickness);

private:
    std::vector<JunctionControl> control_;
    std::vector<bool> priority_;
    std::vector<int> approachOf_;
    std::vector<SignalApproach> approaches_;
    std::vector<int> signalled_;
};

}  // namespace busline

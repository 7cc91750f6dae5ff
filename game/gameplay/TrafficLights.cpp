/*
 * Makes one SignalCycle for each signalled node of the road network and keeps the lamps in step
 * with it. Start records for each approach which cycle it follows and its place in that cycle,
 * then builds a head of three lamps per approach. Update repaints the heads from the game clock,
 * while other code may ask for the aspect at a time of its own; both go through AspectOf, so lamps
 * and answers agree for the same time. Until Start has found a road network, rules_ stays null,
 * Update does nothing and the queries answer green or zero.
 */
#include "gameplay/TrafficLights.h"

#include <algorithm>
#include <memory>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "render/MeshRenderer.h"
#include "roads/JunctionRules.h"
#include "roads/RoadLayout.h"
#include "roads/RoadNetwork.h"

namespace busline {
namespace {

// The lamps sit just proud of the signal mesh's lenses (its +Z face).
constexpr float kLampHeights[3] = {3.85f, 3.55f, 3.25f};
constexpr float kLampProud = 0.262f;
const Vec3 kLampSize{0.21f, 0.21f, 0.02f};
const Color kLit[3] = {{1.0f, 0.1f, 0.06f, 1.0f}, {1.0f, 0.62f, 0.05f, 1.0f}, {0.2f, 1.0f, 0.45f, 1.0f}};
const Color kDark[3] = {{0.16f, 0.04f, 0.04f, 1.0f}, {0.16f, 0.1f, 0.03f, 1.0f}, {0.04f, 0.13f, 0.07f, 1.0f}};

// The result indexes kLampHeights, kLit, kDark and Head::lamps, so all four must keep the order
// red, amber, green.
int LampOf(SignalAspect aspect) {
    switch (aspect) {
        case SignalAspect::Red: return 0;
        case SignalAspect::Amber: return 1;
        case SignalAspect::Green: return 2;
    }
    return 0;
}

}  // namespace

void TrafficLights::Start() {
    auto* roads = world().FindObjectOfType<RoadNetwork>();
    if (!roads || !roads->junctions() || !roads->layout()) {
        world().engine().log().Warning("TrafficLights: no road network; the lights stay dark");
        return;
    }
    rules_ = roads->junctions();
    const RoadLayout& layout = *roads->layout();
    // This pass only warns and drops nothing. AuthoredPhases looks entries up by the id of a
    // signalled node, so an entry that names no such node is simply left unmatched.
    for (const JunctionSignals& j : junctions) {
        const int node = layout.NodeIndex(j.node);
        if (node < 0 || rules_->ControlAt(node) != JunctionControl::Signals)
            world().engine().log().Warning("TrafficLights: \"" + j.node + "\" is no signalled junction of the map; its phases are not used");
    }
    cycleOf_.assign(rules_->approaches().size(), -1);
    turnOf_.assign(rules_->approaches().size(), -1);
    for (int node : rules_->signalledNodes()) {
        const std::vector<int> approaches = rules_->ApproachesAt(node);
        const int k = static_cast<int>(cycles_.size());
        for (std::size_t i = 0; i < approaches.size(); ++i) {
            cycleOf_[static_cast<std::size_t>(approaches[i])] = k;
            // The place is the position within ApproachesAt(node), not the index into
            // approaches(). MakeCycle numbers its groups the same way, so both must read
            // ApproachesAt in the same order. If a node's approaches are 8, 9 and 12, approach 12
            // gets turn 2.
            turnOf_[static_cast<std::size_t>(approaches[i])] = static_cast<int>(i);
        }
        // With the default of 7 seconds the third junction (k = 2) gets an offset of -14.
        cycles_.push_back(MakeCycle(node, layout, -offsetSeconds * static_cast<float>(k)));
    }
    BuildHeads(*roads);
    // Sets the lamps at once, since BuildHeads leaves them all dark.
    Update();
}

// Phases set in the data win. When AuthoredPhases refuses them it may leave groups and timings
// half filled, so the fallback uses neither: it groups the approaches by travel direction and lane
// count and takes the shared phases.
SignalCycle TrafficLights::MakeCycle(int node, const RoadLayout& layout, float offset) const {
    std::vector<std::vector<int>> groups;
    std::vector<SignalPhase> timings;
    if (AuthoredPhases(node, layout, groups, timings)) return SignalCycle(std::move(groups), std::move(timings), offset);
    std::vector<Vec3> travel;
    std::vector<int> lanes;
    for (int a : rules_->ApproachesAt(node)) {
        travel.push_back(rules_->approaches()[static_cast<std::size_t>(a)].travel);
        lanes.push_back(static_cast<int>(rules_->approaches()[static_cast<std::size_t>(a)].lanes.size()));
    }
    return SignalCycle(OpposingGroups(travel, lanes), phases, offset);
}

// Checks the entry while converting it. Each named road must arrive at the node, and each approach
// must be served by at least one phase, or its traffic would wait at red for ever. An approach may
// be served by several phases. If two entries name the same node, the first one counts.
bool TrafficLights::AuthoredPhases(int node, const RoadLayout& layout, std::vector<std::vector<int>>& groups,
                                   std::vector<SignalPhase>& timings) const {
    const std::string& id = layout.map().nodes[static_cast<std::size_t>(node)].id;
    const auto entry = std::find_if(junctions.begin(), junctions.end(), [&](const JunctionSignals& j) { return j.node == id; });
    if (entry == junctions.end()) return false;
    const std::vector<int> approaches = rules_->ApproachesAt(node);
    std::vector<bool> served(approaches.size(), false);
    auto refuse = [&](const std::string& why) {
        world().engine().log().Warning("TrafficLights: junction \"" + id + "\": " + why + "; it keeps the usual phases");
        return false;
    };
    if (entry->phases.empty()) return refuse("no phases");
    for (const JunctionPhase& phase : entry->phases) {
        std::vector<int> group;
        for (const std::string& road : phase.roads) {
            const int r = layout.RoadIndex(road);
            bool found = false;
            for (std::size_t i = 0; i < approaches.size(); ++i) {
                if (rules_->approaches()[static_cast<std::size_t>(approaches[i])].road != r) continue;
                // Stores the position i, to match turnOf_. The loop goes on after a match, so
                // several approaches by one road all join the group.
                group.push_back(static_cast<int>(i));
                served[i] = found = true;
            }
            if (!found) return refuse("road \"" + road + "\" does not arrive there");
        }
        groups.push_back(std::move(group));
        timings.push_back({phase.green, phase.amber, phase.allRed});
    }
    for (std::size_t i = 0; i < approaches.size(); ++i) {
        if (served[i]) continue;
        const int road = rules_->approaches()[static_cast<std::size_t>(approaches[i])].road;
        return refuse("road \"" + layout.map().roads[static_cast<std::size_t>(road)].id + "\" never gets green");
    }
    return true;
}

// Null means no signal here, which the callers turn into green or zero. The pointer leads into
// cycles_, which is filled only in Start.
const SignalCycle* TrafficLights::CycleOf(int approach) const {
    if (approach < 0 || approach >= static_cast<int>(cycleOf_.size())) return nullptr;
    return &cycles_[static_cast<std::size_t>(cycleOf_[static_cast<std::size_t>(approach)])];
}

SignalAspect TrafficLights::AspectOf(int approach, double time) const {
    const SignalCycle* cycle = CycleOf(approach);
    return cycle ? cycle->Aspect(turnOf_[static_cast<std::size_t>(approach)], time) : SignalAspect::Green;
}

SignalAspect TrafficLights::AspectAtLaneEnd(int lane, double time) const {
    return rules_ ? AspectOf(rules_->ApproachOf(lane), time) : SignalAspect::Green;
}

double TrafficLights::CycleSeconds(int approach) const {
    const SignalCycle* cycle = CycleOf(approach);
    return cycle ? cycle->cycle() : 0.0;
}

double TrafficLights::RedSeconds(int approach) const {
    const SignalCycle* cycle = CycleOf(approach);
    return cycle ? cycle->RedSeconds(turnOf_[static_cast<std::size_t>(approach)]) : 0.0;
}

double TrafficLights::RedShare(int approach) const {
    const SignalCycle* cycle = CycleOf(approach);
    return cycle ? cycle->RedShare(turnOf_[static_cast<std::size_t>(approach)]) : 0.0;
}

void TrafficLights::BuildHeads(const RoadNetwork& roads) {
    std::vector<std::unique_ptr<GameObject>> objects;
    const Transform& city = roads.transform();
    for (std::size_t a = 0; a < rules_->approaches().size(); ++a) {
        const SignalApproach& approach = rules_->approaches()[a];
        auto head = std::make_unique<GameObject>("Signal " + std::to_string(approach.node) + "/" + std::to_string(a));
        head->transform().SetParent(&transform(), false);
        // The head is a child of this object, but its place is given in world space, worked out
        // from the city's transform.
        head->transform().SetPositionAndRotation(city.TransformPoint(approach.headPosition),
                                                 city.rotation() * glm::angleAxis(approach.headYaw, kUp));
        // Moving the unique_ptr leaves the GameObject where it is, so this reference stays good
        // for parenting the lamps.
        Transform& frame = head->transform();
        objects.push_back(std::move(head));
        Head shown;
        shown.approach = static_cast<int>(a);
        for (int i = 0; i < 3; ++i) {
            auto lamp = std::make_unique<GameObject>(i == 0 ? "Red" : i == 1 ? "Amber" : "Green");
            lamp->transform().SetParent(&frame, false);
            lamp->transform().setLocalPosition({0.0f, kLampHeights[i], kLampProud});
            lamp->transform().setLocalScale(kLampSize);
            auto& renderer = lamp->AddComponent<MeshRenderer>();
            renderer.mesh = "box";
            renderer.castShadows = false;
            renderer.receiveShadows = false;
            // Unlit: a lamp shines the same by day and glows at night.
            renderer.ownMaterial().shader = "Unlit";
            renderer.ownMaterial().color = kDark[i];
            // A plain pointer that owns nothing: the lamp objects go to the world in Adopt, and
            // must outlive heads_'s use of them.
            shown.lamps[i] = &renderer;
            objects.push_back(std::move(lamp));
        }
        heads_.push_back(shown);
    }
    world().Adopt(std::move(objects));
}

void TrafficLights::Show(Head& head, SignalAspect aspect) {
    // A new head's shown is already Red, so without painted a head whose first aspect is red would
    // be skipped and stay dark.
    if (head.painted && head.shown == aspect) return;
    for (int i = 0; i < 3; ++i) head.lamps[i]->ownMaterial().color = i == LampOf(aspect) ? kLit[i] : kDark[i];
    head.shown = aspect;
    head.painted = true;
}

void TrafficLights::Update() {
    if (!rules_) return;
    shownTime_ = world().engine().clock().time();
    for (Head& head : heads_) Show(head, AspectOf(head.approach, shownTime_));
}

void TrafficLights::Describe(TypeBuilder<TrafficLights>& t) {
    t.Field("phases", &TrafficLights::phases)
        .Field("junctions", &TrafficLights::junctions)
        .Field("offsetSeconds", &TrafficLights::offsetSeconds);
}

}  // namespace busline

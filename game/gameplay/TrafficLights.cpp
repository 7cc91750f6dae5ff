#include "gameplay/TrafficLights.h"

#include <memory>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "render/MeshRenderer.h"
#include "roads/JunctionRules.h"
#include "roads/RoadNetwork.h"

namespace busline {
namespace {

// The lamps sit just proud of the signal mesh's lenses (its +Z face).
constexpr float kLampHeights[3] = {3.85f, 3.55f, 3.25f};
constexpr float kLampProud = 0.262f;
const Vec3 kLampSize{0.21f, 0.21f, 0.02f};
const Color kLit[3] = {{1.0f, 0.1f, 0.06f, 1.0f}, {1.0f, 0.62f, 0.05f, 1.0f}, {0.2f, 1.0f, 0.45f, 1.0f}};
const Color kDark[3] = {{0.16f, 0.04f, 0.04f, 1.0f}, {0.16f, 0.1f, 0.03f, 1.0f}, {0.04f, 0.13f, 0.07f, 1.0f}};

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
    if (!roads || !roads->junctions()) {
        world().engine().log().Warning("TrafficLights: no road network; the lights stay dark");
        return;
    }
    rules_ = roads->junctions();
    const SignalTiming timing{greenSeconds, amberSeconds, allRedSeconds};
    cycleOf_.assign(rules_->approaches().size(), -1);
    turnOf_.assign(rules_->approaches().size(), -1);
    for (int node : rules_->signalledNodes()) {
        const std::vector<int> approaches = rules_->ApproachesAt(node);
        const int k = static_cast<int>(cycles_.size());
        for (std::size_t i = 0; i < approaches.size(); ++i) {
            cycleOf_[static_cast<std::size_t>(approaches[i])] = k;
            turnOf_[static_cast<std::size_t>(approaches[i])] = static_cast<int>(i);
        }
        cycles_.emplace_back(timing, static_cast<int>(approaches.size()), -offsetSeconds * static_cast<float>(k));
    }
    BuildHeads(*roads);
    Update();
}

SignalAspect TrafficLights::AspectOf(int approach, double time) const {
    if (approach < 0 || approach >= static_cast<int>(cycleOf_.size())) return SignalAspect::Green;
    const int cycle = cycleOf_[static_cast<std::size_t>(approach)];
    return cycles_[static_cast<std::size_t>(cycle)].Aspect(turnOf_[static_cast<std::size_t>(approach)], time);
}

SignalAspect TrafficLights::AspectAtLaneEnd(int lane, double time) const {
    return rules_ ? AspectOf(rules_->ApproachOf(lane), time) : SignalAspect::Green;
}

void TrafficLights::BuildHeads(const RoadNetwork& roads) {
    std::vector<std::unique_ptr<GameObject>> objects;
    const Transform& city = roads.transform();
    for (std::size_t a = 0; a < rules_->approaches().size(); ++a) {
        const SignalApproach& approach = rules_->approaches()[a];
        auto head = std::make_unique<GameObject>("Signal " + std::to_string(approach.node) + "/" + std::to_string(a));
        head->transform().SetParent(&transform(), false);
        head->transform().SetPositionAndRotation(city.TransformPoint(approach.headPosition),
                                                 city.rotation() * glm::angleAxis(approach.headYaw, kUp));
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
            shown.lamps[i] = &renderer;
            objects.push_back(std::move(lamp));
        }
        heads_.push_back(shown);
    }
    world().Adopt(std::move(objects));
}

void TrafficLights::Show(Head& head, SignalAspect aspect) {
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
    t.Field("greenSeconds", &TrafficLights::greenSeconds)
        .Field("amberSeconds", &TrafficLights::amberSeconds)
        .Field("allRedSeconds", &TrafficLights::allRedSeconds)
        .Field("offsetSeconds", &TrafficLights::offsetSeconds);
}

}  // namespace busline

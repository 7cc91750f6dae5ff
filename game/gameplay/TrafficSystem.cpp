/*
 * Keeps the roads filled with cars: TrafficFlow moves them along the lanes, while this component
 * decides how many there are and gives each one a GameObject. Start builds the flow and the list
 * of lanes to spawn on. FixedUpdate then refreshes frames_, adjusts the number, takes off stuck
 * cars, steps the flow with the lights and the bus as input, and shows the result. A car's id
 * indexes objects_, placed_ and embodied_ alike, and a car is placed as soon as it is spawned
 * because later steps read placed_ directly. CarOnWay searches those places for a car in a given
 * path.
 */
#include "gameplay/TrafficSystem.h"

#include <algorithm>
#include <cmath>

#include "bodies/Colliders.h"
#include "bodies/PhysicsSystem.h"
#include "bodies/Rigidbody.h"
#include "content/TrafficMeshes.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "gameplay/TrafficLights.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "roads/CityBuilder.h"
#include "roads/RoadNetwork.h"
#include "sky/Sky.h"
#include "vehicle/CarController.h"

namespace busline {
namespace {

constexpr float kEndMargin = 12.0f;      // no car appears this near a lane's ends
constexpr float kSpawnGap = 15.0f;       // nor this near another car
constexpr int kSpawnTriesPerStep = 3;
constexpr float kKeepClearStep = 1.0f;   // metres between the lane points tested against a bay
constexpr float kCarMass = 1500.0f;
constexpr double kSettleSeconds = 1.0;   // a new number of cars wanted is logged once it has held this long
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A vector that points straight up or down has no heading left once flattened; it gives kForward
// instead of a division by zero.
Vec3 Flat(const Vec3& v) {
    const Vec3 f{v.x, 0.0f, v.z};
    const float len = glm::length(f);
    return len > 1e-5f ? f / len : kForward;
}

// The turn about the vertical from straight ahead (+Z) to a flat unit
// heading, from the half-way vector: no trigonometry for every car each step.
Quat YawTo(const Vec3& heading) {
    // A turn by angle a about the vertical is (cos a/2, 0, sin a/2, 0), which is proportional to
    // (1 + cos a, 0, sin a, 0), and a unit heading has cos a in z and sin a in x. Heading +X gives
    // (1, 0, 1, 0), normalised to a quarter turn. For -Z both terms vanish and could not be
    // normalised, hence the case below.
    const float w = 1.0f + heading.z;
    if (w < 1e-6f) return Quat(0.0f, 0.0f, 1.0f, 0.0f);  // right round
    return glm::normalize(Quat(w, 0.0f, heading.x, 0.0f));
}

}  // namespace

// Interpolates linearly between the entries either side of the hour, on a 24-hour circle; the
// entries need not be sorted. With shares 0.2 at 6 and 0.4 at 22, hour 2 has no entry before it,
// so 22 is taken as -2: t = (2 + 2) / 8 = 0.5 and the share is 0.3. A single entry is its own
// neighbour and gives a constant share. An empty list leaves the number of cars unscaled.
float ShareAt(const std::vector<TrafficHour>& hours, float hour) {
    if (hours.empty()) return 1.0f;
    // The second fmod brings negative hours into range: -1 becomes 23.
    hour = std::fmod(std::fmod(hour, 24.0f) + 24.0f, 24.0f);
    // The entries either side of the hour, round midnight where it lies outside them.
    const TrafficHour* before = nullptr;
    const TrafficHour* after = nullptr;
    for (const TrafficHour& h : hours) {
        // Of two entries at the same hour, the last is taken here and the first in the line below,
        // so such a pair makes a sudden step in the share.
        if (h.from <= hour && (!before || h.from >= before->from)) before = &h;
        if (h.from > hour && (!after || h.from < after->from)) after = &h;
    }
    const auto byHour = [](const TrafficHour& a, const TrafficHour& b) { return a.from < b.from; };
    float from = 0.0f, to = 0.0f;
    if (before) {
        from = before->from;
    } else {
        before = &*std::max_element(hours.begin(), hours.end(), byHour);
        from = before->from - 24.0f;
    }
    if (after) {
        to = after->from;
    } else {
        after = &*std::min_element(hours.begin(), hours.end(), byHour);
        to = after->from + 24.0f;
    }
    const float span = to - from;
    const float t = span > 1e-4f ? std::clamp((hour - from) / span, 0.0f, 1.0f) : 0.0f;
    return std::max(0.0f, before->share + (after->share - before->share) * t);
}

// On the early return flow_ stays null, which is what FixedUpdate and CarOnWay test to do nothing.
// PickKind relies on the check here that kinds is not empty.
void TrafficSystem::Start() {
    roads_ = world().FindObjectOfType<RoadNetwork>();
    lights_ = world().FindObjectOfType<TrafficLights>();
    sky_ = world().FindObjectOfType<Sky>();
    if (!gpController) gpController = world().FindObjectOfType<GameplayController>();
    if (!roads_ || !roads_->lanes() || !roads_->junctions() || kinds.empty()) {
        world().engine().log().Warning("TrafficSystem: no road network or no kinds of vehicle; no traffic");
        return;
    }
    TrafficSettings settings;
    settings.avenueKmh = avenueKmh;
    settings.streetKmh = streetKmh;
    settings.ringKmh = ringKmh;
    settings.timeGap = timeGap;
    settings.standstill = standstill;
    settings.giveWaySeconds = giveWaySeconds;
    flow_ = std::make_unique<TrafficFlow>(*roads_->layout(), *roads_->lanes(), *roads_->junctions(), settings, world().engine().random());
    const auto& lanes = roads_->lanes()->lanes();
    for (std::size_t l = 0; l < lanes.size(); ++l) {
        // The shortest lane kept is 2 * 12 + 14 = 38 m. TrySpawn picks a place from kind.length +
        // 12 to length - 12, so on such a lane a vehicle of up to 14 m still has a range to pick
        // from.
        if (lanes[l].connector() || lanes[l].length() < 2.0f * kEndMargin + 14.0f) continue;
        // Nor on a roundabout's ring: from its inner lane there is no way off.
        if (roads_->layout()->map().roads[static_cast<std::size_t>(lanes[l].road)].oneWay) continue;
        roadLanes_.push_back(static_cast<int>(l));
        roadLength_ += lanes[l].length();
    }
    // Needs both flow_ and the finished roadLanes_.
    BuildKeepClear();
    PhysicsWorld& physics = PhysicsSystem::Of(world().engine()).world();
    // The cars are kinematic and take their places from the flow, so contacts with the city or
    // with each other are switched off.
    physics.SetLayersCollide(kTrafficLayer, CityBuilder::kCityLayer, false);
    physics.SetLayersCollide(kTrafficLayer, kTrafficLayer, false);
    // Setting announced_ too keeps FixedUpdate from logging this first number as a change.
    target_ = announced_ = TargetCount();
    // Must come before Populate, because a spawned car is shown at once through frames_.
    ReadFrames();
    // Many tries fail for want of space or because the place is in view, so there are 40 for each
    // car wanted. If that still falls short, FixedUpdate makes up the rest step by step.
    Populate(target_ * 40);
    world().engine().log().Info("traffic: " + std::to_string(flow_->count()) + " vehicles on " + std::to_string(roadLanes_.size()) +
                                " lanes");
}

float TrafficSystem::Hour() const { return sky_ ? sky_->timeOfDay : 12.0f; }

// Takes the level's base number, scales it by the hour and the quality level, and rounds. A base
// of 40 with shares of 0.6 and 0.5 gives 12. Levels past the end of carsByLevel wrap round to its
// start, and a quality level without an entry in qualityShares changes nothing.
int TrafficSystem::TargetCount() const {
    if (carsByLevel.empty()) return 0;
    const int level = std::max(0, Progress::SelectedLevel());
    float count = static_cast<float>(carsByLevel[static_cast<std::size_t>(level) % carsByLevel.size()]);
    count *= ShareAt(hours, Hour());
    const int quality = QualitySettings::Of(world().engine()).GetQualityLevel();
    if (quality >= 0 && quality < static_cast<int>(qualityShares.size())) count *= qualityShares[static_cast<std::size_t>(quality)];
    return std::max(0, static_cast<int>(std::lround(count)));
}

// Walks each road lane in steps and reports to the flow the stretch that crosses each KeepClear
// object's box. An object without a BoxCollider counts as 4 m wide and 16 m long. Heights play no
// part, since both axes are flat.
void TrafficSystem::BuildKeepClear() {
    const LaneGraph& graph = *roads_->lanes();
    for (const Ref<GameObject>& ref : KeepClear) {
        if (!ref) continue;
        const auto* box = ref->GetComponent<BoxCollider>();
        const Transform& t = ref->transform();
        const Vec3 size = box ? box->size * t.lossyScale() : Vec3(4.0f, 3.0f, 16.0f);
        const Vec3 centre = t.TransformPoint(box ? box->center : Vec3(0.0f));
        const Vec3 along = Flat(t.forward()), across{along.z, 0.0f, -along.x};
        // Wide enough that no car's body reaches into the box.
        const float halfLength = 0.5f * size.z + 1.0f, halfWidth = 0.5f * size.x + 1.3f;
        for (int l : roadLanes_) {
            const auto& lane = graph.lanes()[static_cast<std::size_t>(l)];
            float from = -1.0f, to = -1.0f;
            for (float s = 0.0f; s <= lane.length(); s += kKeepClearStep) {
                const Vec3 d = graph.PointAt(l, s) - centre;
                if (std::abs(glm::dot(d, along)) > halfLength || std::abs(glm::dot(d, across)) > halfWidth) continue;
                if (from < 0.0f) from = s;
                to = s;
            }
            // The true edge can lie up to one step outside the points tested, so the stretch is
            // widened by a step at each end: points inside from 20 to 37 give 19 to 38. A lane
            // gets one stretch per box, from its first point inside to its last.
            if (from >= 0.0f) flow_->KeepClear(l, from - kKeepClearStep, to + kKeepClearStep);
        }
    }
}

// Decides where a car may appear or vanish. Near the current vehicle is refused even behind the
// camera; elsewhere only the view counts.
bool TrafficSystem::OutOfSight(const Vec3& point) const {
    if (gpController && gpController->currentVehicle &&
        glm::distance(gpController->currentVehicle->transform().position(), point) < spawnClearance)
        return false;
    return !InView(point);
}

// A cone test: nothing blocks the view, so a point behind a building still counts as seen. A
// cosine above 0.2 means within about 78 degrees of the camera's forward axis. Without a camera
// nothing is in view. The test for a tiny distance comes first so that d is never divided by zero.
bool TrafficSystem::InView(const Vec3& point) const {
    if (!gpController || !gpController->MainCam) return false;
    const Transform& cam = gpController->MainCam->transform();
    const Vec3 d = point - cam.position();
    const float distance = glm::length(d);
    return distance < viewDistance && (distance < 1e-3f || glm::dot(cam.forward(), d / distance) > 0.2f);
}

// Draws a kind with a chance in proportion to its share at this hour. With shares 6, 3 and 1 and a
// pick of 7, the first leaves 1 and the second -2, so the second kind is chosen. The last kind
// covers a remainder left by rounding.
const TrafficKind& TrafficSystem::PickKind() {
    const float hour = Hour();
    float total = 0.0f;
    for (const TrafficKind& k : kinds) total += k.ShareAt(hour);
    float pick = world().engine().random().Range(0.0f, total);
    for (const TrafficKind& k : kinds) {
        pick -= k.ShareAt(hour);
        if (pick <= 0.0f) return k;
    }
    return kinds.back();
}

// One attempt to add a car at a random place; false means the place was refused and nothing was
// changed but the random sequence. The draws come before the tests, so how many numbers an attempt
// uses does not depend on what the tests say.
bool TrafficSystem::TrySpawn() {
    if (roadLanes_.empty()) return false;
    Random& random = world().engine().random();
    float at = random.Range(0.0f, roadLength_);
    int lane = roadLanes_.back();
    // Chooses the lane by length, so that cars spread evenly per metre of road. With lanes of 100
    // m and 60 m, a draw of 120 leaves 20 after the first and lands on the second. The last lane
    // is preset in case rounding carries the draw past the end.
    for (int l : roadLanes_) {
        const float len = roads_->lanes()->lanes()[static_cast<std::size_t>(l)].length();
        if (at < len) {
            lane = l;
            break;
        }
        at -= len;
    }
    const TrafficKind& kind = PickKind();
    const float len = roads_->lanes()->lanes()[static_cast<std::size_t>(lane)].length();
    const float along = random.Range(kind.length + kEndMargin, len - kEndMargin);
    const float factor = random.Range(kind.slowest, kind.fastest);
    const std::vector<Color>& palette = kind.paints.empty() ? paints : kind.paints;
    const Color paint = palette.empty() ? kWhite : palette[static_cast<std::size_t>(random.Range(0, static_cast<int>(palette.size())))];
    if (!flow_->IsFree(lane, along, kind.length, kSpawnGap)) return false;
    const Vec3 point = roads_->transform().TransformPoint(roads_->lanes()->PointAt(lane, along));
    if (!OutOfSight(point)) return false;
    TrafficCarSpec spec{kind.length, kind.width, kind.accel, factor};
    const int id = flow_->Add(spec, lane, along, 0.5f * flow_->LaneSpeed(lane) * factor);
    if (objects_.size() <= static_cast<std::size_t>(id)) objects_.resize(static_cast<std::size_t>(id) + 1);
    GameObject& object = MakeObject(kind, id);
    // The root has no renderer of its own, so this finds one of the two looks made as its
    // children; the other keeps its white.
    object.GetComponentInChildren<MeshRenderer>()->ownMaterial().color = paint;
    objects_[static_cast<std::size_t>(id)] = &object;
    if (embodied_.size() <= static_cast<std::size_t>(id)) embodied_.resize(static_cast<std::size_t>(id) + 1, true);
    // The slot may still hold false from an earlier car with this id, while the new object starts
    // with its body and box on.
    embodied_[static_cast<std::size_t>(id)] = true;
    // Needs objects_ to be set already. It also fills placed_, and a car that stands still is not
    // shown again by FixedUpdate.
    Show(id);
    return true;
}

// Builds a kinematic root with the collider and two child looks, and hands all three to the world.
// The scale sits on the looks alone, so the box keeps its size in metres. The box is raised by
// half its height, which puts the object's origin at the bottom of the car.
GameObject& TrafficSystem::MakeObject(const TrafficKind& kind, int id) {
    auto root = std::make_unique<GameObject>("Traffic " + kind.name + " " + std::to_string(id));
    root->setLayer(kTrafficLayer);
    root->transform().SetParent(&transform(), false);
    auto& body = root->AddComponent<Rigidbody>();
    body.mass = kCarMass;
    body.setKinematic(true);
    auto& box = root->AddComponent<BoxCollider>();
    box.size = {kind.width, kind.height, kind.length};
    box.center = {0.0f, 0.5f * kind.height, 0.0f};
    std::vector<std::unique_ptr<GameObject>> objects;
    GameObject& made = *root;
    objects.push_back(std::move(root));
    for (const char* part : {"_body", "_trim"}) {
        auto look = std::make_unique<GameObject>(part[1] == 'b' ? "Body" : "Trim");
        look->transform().SetParent(&made.transform(), false);
        look->transform().setLocalScale(Vec3(TrafficMeshes::kUnitMetres));
        auto& renderer = look->AddComponent<MeshRenderer>();
        renderer.mesh = kind.mesh + part;
        renderer.ownMaterial().color = kWhite;
        objects.push_back(std::move(look));
    }
    world().Adopt(std::move(objects));
    return made;
}

// Works out the frames once per step instead of for every car. Place, Show and Embody all read
// them, so this must run before them whenever the city or this object may have moved.
void TrafficSystem::ReadFrames() {
    const Transform& city = roads_->transform();
    frames_.city = city.localToWorldMatrix();
    frames_.cityRotation = city.rotation();
    frames_.fromLocal = transform().localToWorldMatrix();
    frames_.toLocal = glm::inverse(frames_.fromLocal);
    frames_.cityToLocalRotation = glm::inverse(transform().rotation()) * frames_.cityRotation;
}

// Turns the flow's pose into world space and stores it. The heading is kept in both frames: the
// city's for the yaw in Show, the world's for CarOnWay. The reference returned holds only until
// placed_ grows.
const TrafficSystem::Placed& TrafficSystem::Place(int id) {
    const auto slot = static_cast<std::size_t>(id);
    if (placed_.size() <= slot) placed_.resize(slot + 1);
    const TrafficFlow::Pose pose = flow_->PoseOf(id);
    Placed& at = placed_[slot];
    at.centre = Vec3(frames_.city * Vec4(pose.centre(), 1.0f));
    at.cityHeading = pose.heading();
    at.heading = frames_.cityRotation * at.cityHeading;
    return at;
}

void TrafficSystem::Show(int id) {
    const Placed& at = Place(id);
    GameObject* object = ObjectOf(id);
    if (!object) return;
    // The yaw is found in the city's frame, where the heading is flat, and then carried over to
    // this object's frame, because the cars are its children.
    object->transform().SetLocalPositionAndRotation(Vec3(frames_.toLocal * Vec4(at.centre, 1.0f)),
                                                    frames_.cityToLocalRotation * YawTo(at.cityHeading));
}

GameObject* TrafficSystem::ObjectOf(int car) const {
    if (car < 0 || car >= static_cast<int>(objects_.size())) return nullptr;
    return objects_[static_cast<std::size_t>(car)].get();
}

// The flow, the world and objects_ must all let go of the car together. Its entry in placed_ stays
// behind, so readers of placed_ check alive first.
void TrafficSystem::Despawn(int id) {
    flow_->Remove(id);
    if (GameObject* object = ObjectOf(id)) world().Destroy(*object);
    objects_[static_cast<std::size_t>(id)] = nullptr;
}

// Takes off the first car by id that is out of sight, at most one per call, so a surplus shrinks
// over several steps. If every car can be seen, it waits.
bool TrafficSystem::TryRemoveOne() {
    for (int id = 0; id < static_cast<int>(flow_->slots()); ++id) {
        if (!flow_->alive(id)) continue;
        if (!OutOfSight(placed_[static_cast<std::size_t>(id)].centre)) continue;
        Despawn(id);
        return true;
    }
    return false;
}

void TrafficSystem::RemoveStuck() {
    // Despawning inside the loop does no harm, as each slot is tested for being alive when its
    // turn comes.
    for (int id = 0; id < static_cast<int>(flow_->slots()); ++id) {
        if (!flow_->alive(id)) continue;
        const float stood = flow_->car(id).stood;
        longestStand_ = std::max(longestStand_, static_cast<double>(stood));
        if (stood < stuckSeconds) continue;
        // Out of the camera's view, even near the bus: behind the bus parked in its lane is where a car gets stuck.
        const Vec3 at = placed_[static_cast<std::size_t>(id)].centre;
        // A car in view is spared until it has stood for gridlockSeconds; then it goes even before
        // the player's eyes.
        if (InView(at) && stood < gridlockSeconds) continue;
        world().engine().log().Info("traffic: a car stood " + std::to_string(static_cast<int>(stood)) + " s at (" +
                                    std::to_string(static_cast<int>(at.x)) + ", " + std::to_string(static_cast<int>(at.z)) +
                                    "); taken off");
        Despawn(id);
        ++stuckRemoved_;
    }
}

void TrafficSystem::Populate(int attempts) {
    for (int i = 0; i < attempts && static_cast<int>(flow_->count()) < target_; ++i) TrySpawn();
}

// The bus as something the flow's cars must reckon with, or an empty list when there is no active
// one. The vector is a member so its storage is reused each step; the next call overwrites what
// the reference shows.
const std::vector<RoadObstacle>& TrafficSystem::Obstacles() {
    std::vector<RoadObstacle>& out = obstacles_;
    out.clear();
    CarController* bus = gpController ? gpController->currentCar() : nullptr;
    if (!bus || !bus->gameObject().activeInHierarchy()) return out;
    // In the city's frame, where the lanes are.
    const Transform& city = roads_->transform();
    const Vec3 centre = city.InverseTransformPoint(bus->transform().position());
    const Vec3 forward = Flat(glm::inverse(city.rotation()) * bus->transform().forward());
    RoadObstacle o;
    o.rear = centre - forward * (0.5f * busLength);
    o.front = centre + forward * (0.5f * busLength);
    o.halfWidth = 0.5f * busWidth;
    // From km/h to metres per second: 36 becomes 10.
    o.velocity = forward * (bus->speedKmh() / 3.6f);
    out.push_back(o);
    return out;
}

// The number wanted is worked out afresh each step, as the hour, level and quality can change.
// Stuck cars go before the flow steps, judged by the places of the step before.
void TrafficSystem::FixedUpdate() {
    if (!flow_) return;
    ReadFrames();
    const double now = world().engine().clock().fixedTime();
    const int wanted = TargetCount();
    if (wanted != target_) changedAt_ = now;
    target_ = wanted;
    // While resting the clock runs through the day in seconds: only the number it settles on is news.
    if (target_ != announced_ && now - changedAt_ >= kSettleSeconds) {
        world().engine().log().Info("traffic: " + std::to_string(target_) + " vehicles wanted");
        announced_ = target_;
    }
    const int count = static_cast<int>(flow_->count());
    if (count < target_) {
        // Stops at the first success, so at most one car appears per step.
        for (int i = 0; i < kSpawnTriesPerStep && !TrySpawn(); ++i) {
        }
    } else if (count > target_) {
        TryRemoveOne();
    }
    RemoveStuck();
    const TrafficLights* lights = lights_.get();
    flow_->Step(world().engine().clock().fixedDeltaTime(),
                [lights, now](int lane) { return lights ? lights->AspectAtLaneEnd(lane, now) : SignalAspect::Green; }, Obstacles());
    // Stands in for a missing bus or driver, far enough away that no car comes within bodyDistance
    // of it.
    const Vec3 far{1e9f};
    const Vec3 bus = gpController && gpController->currentVehicle ? gpController->currentVehicle->transform().position() : far;
    const GameObject* avatar = gpController ? gpController->ThirdPersonController.get() : nullptr;
    const Vec3 driver = avatar && avatar->activeInHierarchy() ? avatar->transform().position() : far;
    for (int id = 0; id < static_cast<int>(flow_->slots()); ++id) {
        if (!flow_->alive(id)) continue;
        if (flow_->car(id).speed > 0.0f) Show(id);  // a car standing still is where it was shown
        // Runs for standing cars too, because the bus or the driver may come up to them. It reads
        // the object's position, so it follows Show.
        Embody(id, bus, driver);
    }
}

// Switches a car's body and box on only near the bus or the driver, which spares the physics the
// distant ones. The flag in embodied_ limits the component lookups to steps where the state
// changes.
void TrafficSystem::Embody(int id, const Vec3& bus, const Vec3& driver) {
    GameObject* object = ObjectOf(id);
    if (!object) return;
    const Vec3 at = Vec3(frames_.fromLocal * Vec4(object->transform().localPosition(), 1.0f));
    const bool near = glm::distance(at, bus) < bodyDistance || glm::distance(at, driver) < bodyDistance;
    const auto slot = static_cast<std::size_t>(id);
    if (embodied_.size() <= slot) embodied_.resize(slot + 1, true);
    if (embodied_[slot] == near) return;
    embodied_[slot] = near;
    auto* body = object->GetComponent<Rigidbody>();
    auto* box = object->GetComponent<BoxCollider>();
    if (!body || !box) return;
    // The body first in, last out, so the box is never a loose static collider.
    if (near) {
        body->setEnabled(true);
        box->setEnabled(true);
    } else {
        box->setEnabled(false);
        body->setEnabled(false);
    }
}

// Looks for a car whose body touches the given strip of way points and reports how far along it is
// and how fast it moves that way. The points must come in order of growing distance, as the reach
// and the early break depend on it.
TrafficSystem::Sighting TrafficSystem::CarOnWay(const std::vector<WayPoint>& way) const {
    Sighting best;
    if (!flow_ || way.empty()) return best;
    const Vec3 origin = way.front().position;
    const float reach = way.back().distance - way.front().distance;
    for (int id = 0; id < static_cast<int>(flow_->slots()); ++id) {
        if (!flow_->alive(id)) continue;
        const TrafficFlow::Car& car = flow_->car(id);
        const Placed& at = placed_[static_cast<std::size_t>(id)];
        const Vec3 centre = at.centre;
        if (glm::distance(centre, origin) > reach + car.spec.length + 4.0f) continue;
        // The body as a row of discs along its centre line.
        const Vec3 heading = at.heading;
        const float radius = 0.55f * car.spec.width;
        const float span = std::max(0.0f, 0.5f * car.spec.length - radius);
        // Gives neighbouring discs a spacing below one radius, so no gap opens between them. A car
        // 4.4 m by 1.8 m has a radius of 0.99 and a span of 1.21, hence 2 + 3 = 5 discs 0.605 m
        // apart. There are at least two, so the division by discs - 1 holds even for a span of
        // zero.
        const int discs = 2 + static_cast<int>(std::ceil(2.0f * span / radius));
        bool hit = false;
        for (const WayPoint& w : way) {
            // Later points lie farther off than the car already found.
            if (w.distance >= best.distance) break;
            // No disc within reach of this point (a disc can touch it from at most this far).
            const float touch = span + 0.5f + 2.0f * radius + std::max(w.left, w.right) + 0.05f;
            const float dx = centre.x - w.position.x, dz = centre.z - w.position.z;
            if (dx * dx + dz * dz > touch * touch) continue;
            const Vec3 side{-w.direction.z, 0.0f, w.direction.x};  // to the left
            for (int k = 0; k < discs && !hit; ++k) {
                const Vec3 disc = centre + heading * (-span + 2.0f * span * static_cast<float>(k) / static_cast<float>(discs - 1));
                const Vec3 rel = disc - w.position;
                const float along = glm::dot(rel, w.direction), across = glm::dot(rel, side);
                // Each way point answers for half a metre ahead and behind, and for its own width
                // to the left and right, all widened by the disc's radius.
                if (std::abs(along) > 0.5f + radius || across > w.left + radius || across < -(w.right + radius)) continue;
                hit = true;
                best.distance = std::max(0.0f, w.distance + along - radius);
                // Only the part of the speed along the way counts: 10 m/s at 60 degrees to it
                // gives 5, and a car coming the other way gives 0.
                best.speed = std::max(0.0f, car.speed * glm::dot(heading, w.direction));
            }
            if (hit) break;
        }
    }
    return best;
}

void TrafficSystem::Describe(TypeBuilder<TrafficSystem>& t) {
    t.Field("gpController", &TrafficSystem::gpController)
        .Field("kinds", &TrafficSystem::kinds)
        .Field("paints", &TrafficSystem::paints)
        .Field("carsByLevel", &TrafficSystem::carsByLevel)
        .Field("hours", &TrafficSystem::hours)
        .Field("qualityShares", &TrafficSystem::qualityShares)
        .Field("KeepClear", &TrafficSystem::KeepClear)
        .Field("spawnClearance", &TrafficSystem::spawnClearance)
        .Field("viewDistance", &TrafficSystem::viewDistance)
        .Field("bodyDistance", &TrafficSystem::bodyDistance)
        .Field("busLength", &TrafficSystem::busLength)
        .Field("busWidth", &TrafficSystem::busWidth)
        .Field("avenueKmh", &TrafficSystem::avenueKmh)
        .Field("streetKmh", &TrafficSystem::streetKmh)
        .Field("ringKmh", &TrafficSystem::ringKmh)
        .Field("timeGap", &TrafficSystem::timeGap)
        .Field("standstill", &TrafficSystem::standstill)
        .Field("giveWaySeconds", &TrafficSystem::giveWaySeconds)
        .Field("stuckSeconds", &TrafficSystem::stuckSeconds)
        .Field("gridlockSeconds", &TrafficSystem::gridlockSeconds);
}

}  // namespace busline

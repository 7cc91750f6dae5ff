/*
 * Drives simulated cars along the lane graph, each known by its lane, how far its front is along
 * it, the lanes it plans to take and the lanes its tail may still cover. The constructor works out
 * lane speeds, the turns cars prefer and bounding circles for quick rejection. Step then indexes
 * the cars by lane, hands out or withdraws grants to enter junction connectors, lets every car
 * choose its acceleration from the same snapshot, and moves them. The lane index and the grant
 * counts are what cars share to keep out of each other's way, so both must be kept up whenever a
 * car is added, moved or removed.
 */
#include "gameplay/TrafficFlow.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "roads/JunctionRules.h"
#include "roads/LaneGraph.h"
#include "roads/RoadLayout.h"

namespace busline {
namespace {

constexpr float kKmh = 1.0f / 3.6f;
constexpr float kMinTurnKmh = 12.0f;
constexpr float kBumper = 0.3f;        // the closest a car ever comes to the one ahead
constexpr float kSampleStep = 1.5f;    // metres between the points checked for obstacles
constexpr float kObstacleMargin = 0.25f;
constexpr float kSkipSlack = 0.05f;    // metres of rounding allowed for in skipping points ahead
constexpr float kJunctionMargin = 1.0f;  // metres kept from the bus in a junction
constexpr float kJunctionReach = 8.0f;   // metres either side of its line a bus coming in may turn to
constexpr float kMovingObstacle = 1.0f;  // m/s
constexpr float kBoundSlack = 0.05f;     // metres of rounding allowed for in a bounds test
constexpr float kStill = 0.1f;           // m/s: slower is standing
// PriorityTrafficNear reads the second planned lane of a car, so fewer than two entries would make
// it assume a crossing.
constexpr std::size_t kPlanLength = 3;
// A tail is followed over at most this many lanes behind the front's; beyond that it is placed at
// the start of the oldest one.
constexpr std::size_t kTrailLength = 4;

constexpr float kStraightTurn = glm::radians(35.0f);  // less than this is straight on
constexpr float kUTurn = glm::radians(150.0f);
constexpr float kLaneChangeMetres = 1.0f;

Vec3 FlatUnit(const Vec3& v) {
    const Vec3 f{v.x, 0.0f, v.z};
    const float len = glm::length(f);
    // Too short to have a direction: a fixed unit vector avoids dividing by almost nothing.
    return len > 1e-5f ? f / len : Vec3(0.0f, 0.0f, 1.0f);
}

float Flat2(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab{b.x - a.x, 0.0f, b.z - a.z};
    const float len2 = ab.x * ab.x + ab.z * ab.z;
    // Clamping holds the nearest point between the two ends, and a segment without length counts
    // as its point a.
    const float t = len2 > 0.0f ? std::clamp(((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2, 0.0f, 1.0f) : 0.0f;
    return std::sqrt(Flat2(p, a + ab * t));
}

// The tightest bend of a polyline (1/m).
float MaxCurvature(const std::vector<Vec3>& points) {
    float k = 0.0f;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const Vec3 a = points[i] - points[i - 1], b = points[i + 1] - points[i];
        const float la = std::sqrt(a.x * a.x + a.z * a.z), lb = std::sqrt(b.x * b.x + b.z * b.z);
        if (la < 1e-3f || lb < 1e-3f) continue;
        const float cross = a.x * b.z - a.z * b.x, dot = a.x * b.x + a.z * b.z;
        // The angle turned at a point over the mean length of the segments beside it: 0.2 rad
        // between two segments of 2 m gives 0.1 per metre, a bend of 10 m radius.
        k = std::max(k, std::abs(std::atan2(cross, dot)) / (0.5f * (la + lb)));
    }
    return k;
}

}  // namespace

Vec3 TrafficFlow::Pose::heading() const {
    const Vec3 d{front.x - rear.x, 0.0f, front.z - rear.z};
    const float len = glm::length(d);
    // With front and rear on the same spot there is no direction to take, so a fixed one is
    // returned instead of a division by zero.
    return len > 1e-4f ? d / len : kForward;
}

TrafficFlow::TrafficFlow(const RoadLayout& layout, const LaneGraph& lanes, const JunctionRules& rules, TrafficSettings settings,
                         Random& random)
    : lanes_(lanes), rules_(rules), settings_(settings), random_(random) {
    const auto& all = lanes_.lanes();
    laneSpeed_.assign(all.size(), settings_.streetKmh * kKmh);
    onLane_.resize(all.size());
    grants_.assign(all.size(), 0);
    keepClear_.resize(all.size());
    for (std::size_t l = 0; l < all.size(); ++l) {
        if (all[l].connector()) continue;
        const MapRoad& road = layout.map().roads[static_cast<std::size_t>(all[l].road)];
        // One-way comes before the lane count, so a one-way road of four lanes still gets the ring
        // speed. Connectors are left out here because their speed is derived from these values in
        // the next loop.
        laneSpeed_[l] = (road.oneWay ? settings_.ringKmh : road.lanes >= 4 ? settings_.avenueKmh : settings_.streetKmh) * kKmh;
    }
    // A turn no faster than its bend allows, nor than the roads either side.
    for (std::size_t l = 0; l < all.size(); ++l) {
        if (!all[l].connector()) continue;
        float speed = laneSpeed_[static_cast<std::size_t>(lanes_.Next(static_cast<int>(l)).front())];
        for (int in : lanes_.Previous(static_cast<int>(l))) speed = std::min(speed, laneSpeed_[static_cast<std::size_t>(in)]);
        const float k = MaxCurvature(all[l].points);
        // Sideways acceleration is v * v * k, so the fastest speed is sqrt(a / k): with 2 m/s2
        // allowed and a 10 m radius (k = 0.1) that is about 4.5 m/s, or 16 km/h. The floor of 12
        // km/h below wins over this and over slower roads either side.
        if (k > 1e-4f) speed = std::min(speed, std::sqrt(settings_.turnLateralAccel / k));
        laneSpeed_[l] = std::max(speed, kMinTurnKmh * kKmh);
    }
    // Needed before the first Add, since Plan reads inLane_ to choose the turns.
    MarkKeptLanes();
    BoundJunctions();
    laneBounds_.resize(all.size());
    for (std::size_t l = 0; l < all.size(); ++l) {
        Vec3 lo{1e9f}, hi{-1e9f};
        for (const Vec3& p : all[l].points) lo = glm::min(lo, p), hi = glm::max(hi, p);
        LaneBounds& b = laneBounds_[l];
        b.centre = Vec3(0.5f * (lo.x + hi.x), 0.0f, 0.5f * (lo.z + hi.z));
        // The radius reaches the farthest point from the middle of the box, so the circle holds
        // the whole lane. ObstaclesAhead uses it to pass over obstacles without working out the
        // car's pose.
        for (const Vec3& p : all[l].points) b.radius = std::max(b.radius, std::sqrt(Flat2(p, b.centre)));
    }
}

void TrafficFlow::BoundJunctions() {
    const auto& all = lanes_.lanes();
    int nodes = 0;
    for (const auto& lane : all) nodes = std::max(nodes, lane.node + 1);
    junctionBounds_.assign(static_cast<std::size_t>(nodes), JunctionBounds{});
    for (int node = 0; node < nodes; ++node) {
        // Round the points ObstacleAtJunction tests: each connector's from its second on.
        Vec3 lo{1e9f}, hi{-1e9f};
        for (int c : lanes_.ConnectorsAt(node)) {
            const auto& points = all[static_cast<std::size_t>(c)].points;
            for (std::size_t i = 1; i < points.size(); ++i) {
                lo = glm::min(lo, points[i]);
                hi = glm::max(hi, points[i]);
            }
        }
        // Nothing was gathered, so lo is still above hi: a node without connector points keeps its
        // default bounds.
        if (lo.x > hi.x) continue;
        JunctionBounds& b = junctionBounds_[static_cast<std::size_t>(node)];
        b.centre = Vec3(0.5f * (lo.x + hi.x), 0.0f, 0.5f * (lo.z + hi.z));
        for (int c : lanes_.ConnectorsAt(node)) {
            const auto& points = all[static_cast<std::size_t>(c)].points;
            for (std::size_t i = 1; i < points.size(); ++i) b.radius = std::max(b.radius, std::sqrt(Flat2(points[i], b.centre)));
        }
    }
}

// Decides for each connector whether cars planning their own way should prefer it, and stores its
// signed turning angle for OncomingTrafficNear. Ordinary lanes stay marked true, which lets Plan
// filter any list of next lanes in the same way.
void TrafficFlow::MarkKeptLanes() {
    const auto& all = lanes_.lanes();
    inLane_.assign(all.size(), true);
    turn_.assign(all.size(), 0.0f);
    auto endDirection = [&](int l) {
        const auto& p = all[static_cast<std::size_t>(l)].points;
        return FlatUnit(p[p.size() - 1] - p[p.size() - 2]);
    };
    auto startDirection = [&](int l) {
        const auto& p = all[static_cast<std::size_t>(l)].points;
        return FlatUnit(p[1] - p[0]);
    };
    // How far left of `along` a point lies.
    auto leftOf = [](const Vec3& p, const Vec3& along) { return -p.x * along.z + p.z * along.x; };
    for (std::size_t c = 0; c < all.size(); ++c) {
        if (!all[c].connector()) continue;
        const int in = lanes_.Previous(static_cast<int>(c)).front(), out = lanes_.Next(static_cast<int>(c)).front();
        const Vec3 t0 = endDirection(in), t1 = startDirection(out);
        // The cross product gives the side and the dot product the amount: from (1, 0, 0) to (0,
        // 0, 1) is +90 degrees, a left turn, and a right turn is negative. OncomingTrafficNear
        // relies on this sign.
        const float turn = std::atan2(t0.x * t1.z - t0.z * t1.x, glm::dot(t0, t1));
        turn_[c] = turn;
        const Vec3 from = all[static_cast<std::size_t>(in)].points.back(), to = all[static_cast<std::size_t>(out)].points.front();
        if (std::abs(turn) < kStraightTurn) {
            // Straight on: the same lane, no cutting across at the junction.
            inLane_[c] = std::abs(leftOf(to - from, t0)) < kLaneChangeMetres;
            continue;
        }
        // Turning right back keeps the initial true, so Plan may choose it like any other
        // preferred turn.
        if (std::abs(turn) > kUTurn) continue;
        const int node = all[c].node;
        if (rules_.ControlAt(node) == JunctionControl::Roundabout) {
            inLane_[c] = KeepsToRingLanes(static_cast<int>(c));
            continue;
        }
        // A turn from the lane nearest its side into the lane nearest that side.
        const bool left = turn > 0.0f;
        bool outermost = true;
        for (int other : lanes_.ArrivalsAt(node)) {
            if (other == in || all[static_cast<std::size_t>(other)].road != all[static_cast<std::size_t>(in)].road) continue;
            const float side = leftOf(all[static_cast<std::size_t>(other)].points.back() - from, t0);
            // Another lane of the same road lying more than 0.5 m further towards the turn's side
            // means this one isn't nearest to it. The half metre keeps small offsets between lane
            // ends from counting as a lane.
            if (left ? side > 0.5f : side < -0.5f) outermost = false;
        }
        for (int other : lanes_.ConnectorsAt(node)) {
            const int o = lanes_.Next(other).front();
            if (o == out || all[static_cast<std::size_t>(o)].road != all[static_cast<std::size_t>(out)].road) continue;
            const float side = leftOf(all[static_cast<std::size_t>(o)].points.front() - to, t1);
            if (left ? side > 0.5f : side < -0.5f) outermost = false;
        }
        inLane_[c] = outermost;
    }
}

// Counts the lanes of the same road at the same end lying to the right of a
// lane's end (arriving) or start (leaving).
int TrafficFlow::LanesToTheRight(int lane, bool arriving) const {
    const auto& all = lanes_.lanes();
    const auto& here = all[static_cast<std::size_t>(lane)];
    auto end = [&](int l) {
        const auto& p = all[static_cast<std::size_t>(l)].points;
        return arriving ? p.back() : p.front();
    };
    const Vec3 at = end(lane);
    const Vec3 along = arriving ? FlatUnit(here.points.back() - here.points[here.points.size() - 2]) : FlatUnit(here.points[1] - here.points[0]);
    std::vector<int> others;
    // A lane's own node is the one it ends at; the one it starts from is taken from a connector
    // leading into it.
    const int node = arriving ? here.node : all[static_cast<std::size_t>(lanes_.Previous(lane).front())].node;
    if (arriving) {
        others = lanes_.ArrivalsAt(node);
    } else {
        for (int c : lanes_.ConnectorsAt(node)) {
            const int out = lanes_.Next(c).front();
            // Several connectors can lead into one lane, and it must count once or the lane would
            // seem to have more neighbours.
            if (std::find(others.begin(), others.end(), out) == others.end()) others.push_back(out);
        }
    }
    int right = 0;
    for (int o : others) {
        if (o == lane || all[static_cast<std::size_t>(o)].road != here.road) continue;
        const Vec3 d = end(o) - at;
        right += -d.x * along.z + d.z * along.x < -0.5f;  // less than nothing to the left: to the right
    }
    return right;
}

bool TrafficFlow::KeepsToRingLanes(int connector) const {
    const int in = lanes_.Previous(connector).front(), out = lanes_.Next(connector).front();
    const bool fromRing = rules_.HasPriority(in);
    // Priority belongs to the lane's far end, and a main road leading away may have it too, so
    // that end must also be at a roundabout for the lane to count as part of the ring.
    const bool ontoRing = rules_.HasPriority(out) && rules_.ControlAt(lanes_.lanes()[static_cast<std::size_t>(out)].node) == JunctionControl::Roundabout;
    // Off the ring from either of its lanes, into the exit's kerb lane.
    if (fromRing && !ontoRing) return LanesToTheRight(out, false) == 0;
    // Round it or onto it, the same lane counted from the kerb: the kerb lane
    // onto the outer ring lane, the next one in onto the inner one.
    return LanesToTheRight(in, true) == LanesToTheRight(out, false);
}

// Puts a car into the first dead slot, or a new one at the end, and returns the slot as its id.
// Ids are therefore used again after Remove. The place isn't checked here; IsFree answers that
// beforehand. The car is planned, indexed and placed before returning, so queries and the next Add
// see it at once.
int TrafficFlow::Add(const TrafficCarSpec& spec, int lane, float along, float speed) {
    std::size_t slot = 0;
    while (slot < cars_.size() && cars_[slot].alive) ++slot;
    if (slot == cars_.size()) cars_.emplace_back();
    Car& car = cars_[slot];
    car = Car{};
    car.spec = spec;
    car.lane = lane;
    car.along = along;
    car.speed = speed;
    car.alive = true;
    Plan(car);
    ++count_;
    Reindex();
    if (placements_.size() <= slot) placements_.resize(slot + 1);
    // A slot used before still holds the lane and segment indices of the former car, which mean
    // nothing for this one.
    placements_[slot] = Placement{};
    Place(static_cast<int>(slot));
    return static_cast<int>(slot);
}

void TrafficFlow::Remove(int id) {
    if (!alive(id)) return;
    Car& car = cars_[static_cast<std::size_t>(id)];
    // Must come before the slot is given up: a count left in grants_ would keep conflicting
    // connectors closed for good.
    Release(car);
    car.alive = false;
    --count_;
    Reindex();
}

void TrafficFlow::SetPlan(int id, std::vector<int> plan) {
    if (!alive(id)) return;
    Car& car = cars_[static_cast<std::size_t>(id)];
    // A grant is for one connector, so it survives if the new plan still begins with that
    // connector and is handed back otherwise. Plan then fills a short plan up to its usual length.
    if (car.grant >= 0 && (plan.empty() || plan.front() != car.grant)) Release(car);
    car.plan = std::move(plan);
    Plan(car);
}

void TrafficFlow::Release(Car& car) {
    if (car.grant >= 0) --grants_[static_cast<std::size_t>(car.grant)];
    car.grant = -1;
}

void TrafficFlow::KeepClear(int lane, float from, float to) { keepClear_[static_cast<std::size_t>(lane)].push_back({from, to}); }

bool TrafficFlow::InKeptClear(int lane, float from, float to) const {
    // Ranges that merely touch don't overlap: a car from 10 to 15 m is clear of a stretch that
    // starts at 15.
    for (const auto& [a, b] : keepClear_[static_cast<std::size_t>(lane)])
        if (to > a && from < b) return true;
    return false;
}

bool TrafficFlow::IsFree(int lane, float along, float length, float margin) const {
    // `along` is the front, so a 4.5 m car at 20 with a margin of 2 needs the lane free from 13.5
    // to 22. That whole span must lie on the lane, while the kept-clear test looks at the body
    // without its margin.
    const float lo = along - length - margin, hi = along + margin;
    if (lo < 0.0f || hi > lanes_.lanes()[static_cast<std::size_t>(lane)].length()) return false;
    if (InKeptClear(lane, along - length, along)) return false;
    for (const Car& car : cars_) {
        if (!car.alive) continue;
        // Where its body is, lane by lane, from its front backwards.
        float front = car.along;
        int on = car.lane;
        std::size_t t = 0;
        float left = car.spec.length;
        while (true) {
            // With its front 1 m along a lane, a 5 m car covers that metre and the last 4 m of the
            // lane before. Each round tests one lane, then carries the uncovered length back to
            // the end of the previous one.
            if (on == lane && front > lo && front - left < hi) return false;
            left -= front;
            if (left <= 0.0f || t >= car.trail.size()) break;
            on = car.trail[t++];
            front = lanes_.lanes()[static_cast<std::size_t>(on)].length();
        }
    }
    return true;
}

void TrafficFlow::Plan(Car& car) {
    std::vector<int> kept;
    while (car.plan.size() < kPlanLength) {
        const int last = car.plan.empty() ? car.lane : car.plan.back();
        const std::vector<int>& options = lanes_.Next(last);
        if (options.empty()) break;
        // Turns that keep to their lane are preferred, but when none of the options does, all are
        // allowed, so a car stops planning just where the graph has no next lane.
        kept.clear();
        for (int o : options)
            if (inLane_[static_cast<std::size_t>(o)]) kept.push_back(o);
        const std::vector<int>& pick = kept.empty() ? options : kept;
        car.plan.push_back(pick[static_cast<std::size_t>(random_.Range(0, static_cast<int>(pick.size())))]);
    }
}

// Rebuilds the list of cars on each lane from their present positions. The other methods take the
// lists to be sorted by front, so the first entry is the hindmost car and the first one beyond a
// position is the next ahead. Clearing the lanes used last time spares a pass over the whole
// graph.
void TrafficFlow::Reindex() {
    for (int l : touched_) onLane_[static_cast<std::size_t>(l)].clear();
    touched_.clear();
    auto put = [this](int lane, int id, float front) {
        auto& list = onLane_[static_cast<std::size_t>(lane)];
        if (list.empty()) touched_.push_back(lane);
        list.push_back({id, front});
    };
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const Car& car = cars_[i];
        if (!car.alive) continue;
        const int id = static_cast<int>(i);
        put(car.lane, id, car.along);
        // The tail, on the lanes behind, as a front beyond their ends.
        float reach = car.spec.length - car.along, offset = car.along;
        for (std::size_t t = 0; t < car.trail.size() && reach > 0.0f; ++t) {
            const float len = lanes_.lanes()[static_cast<std::size_t>(car.trail[t])].length();
            // The front is given as if the lane went on: a 5 m car 2 m past the end of a 50 m lane
            // is entered there at 52. Taking off its length gives 47, where its tail really is, so
            // readers need no special case for tails.
            put(car.trail[t], id, len + offset);
            offset += len;
            reach -= len;
        }
    }
    for (int l : touched_) {
        auto& list = onLane_[static_cast<std::size_t>(l)];
        std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.front < b.front || (a.front == b.front && a.car < b.car); });
    }
}

bool TrafficFlow::FirstOnLane(int id) const {
    const Car& car = cars_[static_cast<std::size_t>(id)];
    // A car that has driven on but whose tail is still here has an entry beyond this one, so the
    // next car isn't first until the tail has left.
    for (const Entry& e : onLane_[static_cast<std::size_t>(car.lane)])
        if (e.car != id && e.front > car.along) return false;
    return true;
}

bool TrafficFlow::PriorityTrafficNear(int id, int connector) const {
    const int node = lanes_.lanes()[static_cast<std::size_t>(connector)].node;
    auto crosses = [&](const Car& other, std::size_t turnAt) {
        // A plan too short to show the turn is taken as crossing, so the car asking waits.
        if (other.plan.size() <= turnAt) return true;
        const int turn = other.plan[turnAt];
        return turn == connector || lanes_.Conflict(connector, turn);
    };
    auto near = [&](const Car& other, float distance) {
        // A car at 10 m/s with 4 s to give way counts from 40 m before the line; a slow or
        // standing one still counts within 12 m.
        return distance < std::max(12.0f, other.speed * settings_.giveWaySeconds);
    };
    for (int p : lanes_.ArrivalsAt(node)) {
        if (!rules_.HasPriority(p)) continue;
        const float pLength = lanes_.lanes()[static_cast<std::size_t>(p)].length();
        for (const Entry& e : onLane_[static_cast<std::size_t>(p)]) {
            const Car& other = cars_[static_cast<std::size_t>(e.car)];
            // A tail entry belongs to a car whose front has already passed the line, so it is no
            // longer arriving.
            if (e.car == id || other.lane != p) continue;
            if (near(other, pLength - e.front) && crosses(other, 0)) return true;
        }
        // Cars one lane further back, coming round the bend before it.
        for (int feeder : lanes_.Previous(p)) {
            const float fLength = lanes_.lanes()[static_cast<std::size_t>(feeder)].length();
            for (const Entry& e : onLane_[static_cast<std::size_t>(feeder)]) {
                const Car& other = cars_[static_cast<std::size_t>(e.car)];
                if (e.car == id || other.lane != feeder) continue;
                // It has the rest of its own lane and the whole of p still to go, and its turn
                // here comes second in its plan, after p.
                if (near(other, fLength - e.front + pLength) && crosses(other, 1)) return true;
            }
        }
    }
    return false;
}

bool TrafficFlow::OncomingTrafficNear(int id, int connector, const SignalQuery& signals) const {
    if (turn_[static_cast<std::size_t>(connector)] < kStraightTurn) return false;  // only turning left crosses what comes the other way
    const Car& car = cars_[static_cast<std::size_t>(id)];
    const float toEnd = lanes_.lanes()[static_cast<std::size_t>(car.lane)].length() - car.along;
    // Too near its line to stop in comfort with the junction granted: it goes, and the grant holds the others.
    if (car.grant == connector && toEnd < car.speed * car.speed / (2.0f * settings_.comfortDecel)) return false;
    const int node = lanes_.lanes()[static_cast<std::size_t>(connector)].node;
    const int own = rules_.ApproachOf(car.lane);
    for (int p : lanes_.ArrivalsAt(node)) {
        // Lanes of the same approach move the same way as this car, so they are never oncoming.
        if (rules_.ApproachOf(p) == own) continue;
        const SignalAspect aspect = signals(p);
        if (aspect == SignalAspect::Red) continue;
        const float pLength = lanes_.lanes()[static_cast<std::size_t>(p)].length();
        for (const Entry& e : onLane_[static_cast<std::size_t>(p)]) {
            const Car& other = cars_[static_cast<std::size_t>(e.car)];
            if (e.car == id || other.lane != p || other.plan.empty()) continue;
            const int turn = other.plan.front();
            // Two turning left settle it by the junction's grants; nor does what it never crosses count.
            if (turn_[static_cast<std::size_t>(turn)] >= kStraightTurn || !lanes_.Conflict(connector, turn)) continue;
            const float distance = pLength - e.front;
            // Braking from v at a takes v * v / 2a: at 10 m/s and 2 m/s2 that is 25 m, so a car 30
            // m off at amber is expected to stop and one 20 m off isn't.
            if (aspect == SignalAspect::Amber && distance > other.speed * other.speed / (2.0f * settings_.comfortDecel)) continue;  // it stops
            if (distance < std::max(12.0f, other.speed * settings_.giveWaySeconds)) return true;
        }
    }
    return false;
}

// Tells whether an obstacle stands in the junction or is about to drive into it. A test against
// the junction's circle drops distant obstacles first, and the car's pose is fetched when one gets
// past it. What remains is checked against the points of all the node's connectors, not just those
// the car would cross.
bool TrafficFlow::ObstacleAtJunction(int id, int node, const std::vector<RoadObstacle>& obstacles) const {
    const JunctionBounds& bounds = junctionBounds_[static_cast<std::size_t>(node)];
    Pose pose;
    Vec3 heading{0.0f};
    bool posed = false;
    for (const RoadObstacle& o : obstacles) {
        const float speed = glm::length(o.velocity);
        const float reach = speed > kMovingObstacle ? speed * settings_.giveWaySeconds + kJunctionMargin : 0.0f;
        // Most of the time the bus is nowhere near: no point of the junction can be in reach of it.
        const float inside = DistanceToSegment(bounds.centre, o.rear, o.front) - bounds.radius;
        const float coming = std::sqrt(Flat2(bounds.centre, o.front)) - bounds.radius;
        if (inside > o.halfWidth + kJunctionMargin + kBoundSlack &&
            (reach <= 0.0f || coming > std::sqrt(reach * reach + kJunctionReach * kJunctionReach) + kBoundSlack))
            continue;
        if (!posed) {
            pose = PoseOf(id);
            heading = pose.heading();
            posed = true;
        }
        const Vec3 along = FlatUnit(o.front - o.rear);
        // Ahead of it on the same way: never waits for what is behind.
        if (glm::dot(along, heading) > 0.7f && glm::dot(pose.rear - o.front, along) > 0.0f) continue;
        const Vec3 ahead = speed > kMovingObstacle ? o.velocity / speed : along;
        for (int c : lanes_.ConnectorsAt(node)) {
            const auto& points = lanes_.lanes()[static_cast<std::size_t>(c)].points;
            // From the second point: the first is on the stop line, where the bus may wait its turn.
            for (std::size_t i = 1; i < points.size(); ++i) {
                const Vec3& p = points[i];
                if (DistanceToSegment(p, o.rear, o.front) < o.halfWidth + kJunctionMargin) return true;  // in the junction
                // Coming into it: it may turn any way there, so any of its turns counts.
                const Vec3 to{p.x - o.front.x, 0.0f, p.z - o.front.z};
                const float forward = glm::dot(to, ahead);
                // A strip in front of the obstacle, `reach` long and kJunctionReach wide on either
                // side; the cross product with the unit direction is the distance from its line.
                if (reach > 0.0f && forward > 0.0f && forward < reach && std::abs(to.x * ahead.z - to.z * ahead.x) < kJunctionReach) return true;
            }
        }
    }
    return false;
}

// Runs the checks in turn and reports the first that fails in `why`: the light and oncoming cars,
// then priority traffic, conflicting connectors, obstacles and room at the exit. It changes
// nothing itself; Grant acts on the answer. With an empty signal query the light is passed over
// and the remaining checks decide.
bool TrafficFlow::MayEnter(int id, int connector, const SignalQuery& signals, const std::vector<RoadObstacle>& obstacles,
                           HoldReason& why) const {
    const Car& car = cars_[static_cast<std::size_t>(id)];
    const float toEnd = lanes_.lanes()[static_cast<std::size_t>(car.lane)].length() - car.along;
    const float v2 = car.speed * car.speed;
    const int node = lanes_.lanes()[static_cast<std::size_t>(connector)].node;
    const JunctionControl control = rules_.ControlAt(node);
    if (control == JunctionControl::Signals && signals) {
        const SignalAspect aspect = signals(car.lane);
        // Amber: stop if that can be done in comfort; red: unless it cannot be done at all.
        const bool committed = aspect == SignalAspect::Amber ? toEnd < v2 / (2.0f * settings_.comfortDecel)
                                                              : toEnd < v2 / (2.0f * settings_.maxDecel);
        if (aspect != SignalAspect::Green && !committed) {
            why = HoldReason::Signal;
            return false;
        }
        if (OncomingTrafficNear(id, connector, signals)) {
            why = HoldReason::GiveWay;
            return false;
        }
    }
    if ((control == JunctionControl::GiveWay || control == JunctionControl::Roundabout) && !rules_.HasPriority(car.lane) &&
        PriorityTrafficNear(id, connector)) {
        why = HoldReason::GiveWay;
        return false;
    }
    for (int other : lanes_.ConflictsOf(connector)) {
        // A grant covers a car still on its way in, and the lane index one that is crossing or
        // whose tail hasn't cleared. Both are needed, since the grant is handed back as soon as
        // the front leaves the connector.
        if (grants_[static_cast<std::size_t>(other)] > 0 || !onLane_[static_cast<std::size_t>(other)].empty()) {
            why = HoldReason::Junction;
            return false;
        }
    }
    if (ObstacleAtJunction(id, node, obstacles)) {
        why = HoldReason::Obstacle;
        return false;
    }
    // Never into the junction without room to leave it.
    const int exit = lanes_.Next(connector).front();
    const auto& out = onLane_[static_cast<std::size_t>(exit)];
    if (!out.empty()) {
        const Car& last = cars_[static_cast<std::size_t>(out.front().car)];
        // The first entry is the hindmost car on the exit, and its front less its length is the
        // free space. With 4 m free, a 4.5 m car and a standstill gap of 2 m, 6.5 m are needed, so
        // it waits unless the other does at least 2 m/s and is making room.
        const float room = out.front().front - last.spec.length;
        if (room < car.spec.length + settings_.standstill && last.speed < 2.0f) {
            why = HoldReason::Junction;
            return false;
        }
    }
    return true;
}

// Asked again at every step, so a car that no longer passes MayEnter loses its grant before the
// line. Counts go up as the loop in Step runs, so a car granted earlier already closes conflicting
// connectors to those after it.
void TrafficFlow::Grant(int id, const SignalQuery& signals, const std::vector<RoadObstacle>& obstacles) {
    Car& car = cars_[static_cast<std::size_t>(id)];
    if (lanes_.lanes()[static_cast<std::size_t>(car.lane)].connector()) return;  // keeps its grant while crossing
    const int next = car.plan.empty() ? -1 : car.plan.front();
    if (next < 0 || !lanes_.lanes()[static_cast<std::size_t>(next)].connector()) return;
    const float toEnd = lanes_.lanes()[static_cast<std::size_t>(car.lane)].length() - car.along;
    // Asking begins 20 m before comfortable braking would have to: at 15 m/s and 2 m/s2 that is 56
    // + 20 = 76 m, and never less than 30 m. A grant in time saves slowing for a free junction.
    const float request = std::max(30.0f, car.speed * car.speed / (2.0f * settings_.comfortDecel) + 20.0f);
    HoldReason why = HoldReason::None;
    // Only the first in the queue asks: one behind waiting on a grant would hold up the one ahead.
    if (toEnd > request || !FirstOnLane(id) || !MayEnter(id, next, signals, obstacles, why)) {
        Release(car);
        // Kept so that LookAhead can give the true reason for the stop at the line.
        car.hold = why;
        return;
    }
    if (car.grant != next) {
        Release(car);
        car.grant = next;
        ++grants_[static_cast<std::size_t>(next)];
    }
}

// Walks the planned lanes in steps of kSampleStep and tightens `ahead` at the first point where
// the car would touch an obstacle. It must run after the leader and the junction line are known:
// nothing beyond that gap needs looking at.
void TrafficFlow::ObstaclesAhead(int id, const std::vector<RoadObstacle>& obstacles, Ahead& ahead) const {
    const Car& car = cars_[static_cast<std::size_t>(id)];
    const float reach = std::min(settings_.lookAhead, ahead.gap);
    // A list shared by all calls to save allocating one per car; its contents hold for this call
    // alone.
    std::vector<const RoadObstacle*>& near = nearObstacles_;
    near.clear();
    const LaneBounds& bounds = laneBounds_[static_cast<std::size_t>(car.lane)];
    bool placed = false;
    Vec3 front{0.0f};
    for (const RoadObstacle& o : obstacles) {
        const float r = reach + glm::length(o.front - o.rear) + 2.0f;
        // Most cars are on lanes nowhere near it.
        if (DistanceToSegment(bounds.centre, o.rear, o.front) - bounds.radius > r + kBoundSlack) continue;
        if (!placed) front = PoseOf(id).front, placed = true;
        if (DistanceToSegment(front, o.rear, o.front) < r) near.push_back(&o);
    }
    if (near.empty()) return;
    int lane = car.lane;
    float pos = car.along, travelled = 0.0f;
    std::size_t k = 0;
    while (travelled <= reach) {
        const float len = lanes_.lanes()[static_cast<std::size_t>(lane)].length();
        // The segment belongs to one lane, so it starts from zero on each.
        std::size_t segment = 0;
        int skip = 0;
        for (; pos <= len && travelled <= reach; pos += kSampleStep, travelled += kSampleStep) {
            if (skip > 0) {
                --skip;
                continue;
            }
            const Vec3 p = lanes_.PointAt(lane, pos, segment);
            float clearance = 1e9f;
            for (const RoadObstacle* o : near) {
                const float beyond = DistanceToSegment(p, o->rear, o->front) - (o->halfWidth + 0.5f * car.spec.width + kObstacleMargin);
                if (beyond > 0.0f) {
                    clearance = std::min(clearance, beyond);
                    continue;
                }
                // Contact may have begun anywhere since the previous point, so the gap is taken
                // one step shorter.
                const float gap = std::max(0.0f, travelled - kSampleStep);
                if (gap < ahead.gap) {
                    ahead.gap = gap;
                    // The part of its speed along the lane; one coming the other way counts as
                    // standing.
                    ahead.speed = std::max(0.0f, glm::dot(o->velocity, lanes_.DirectionAt(lane, pos)));
                    ahead.limit = std::min(ahead.limit, std::max(0.0f, gap - kBumper));
                    ahead.reason = HoldReason::Obstacle;
                }
                return;
            }
            // A lane runs no shorter than the straight line: the points this
            // much further on are still too far off to touch, unlooked at.
            skip = static_cast<int>(std::min((clearance - kSkipSlack) / kSampleStep, 1e6f));
        }
        if (k >= car.plan.size()) return;
        // Carry the step's remainder onto the next lane.
        pos -= len;
        lane = car.plan[k++];
    }
}

// Finds the nearest thing the car must follow or stop for. It goes along the lane and the plan
// until it meets a car, a junction entry without a grant, the end of the plan or the look-ahead
// distance. Obstacles and then kept-clear stretches can shorten the result. `gap` and `speed`
// steer the acceleration, while `limit` is the farthest the car may move in one step.
TrafficFlow::Ahead TrafficFlow::LookAhead(int id, const std::vector<RoadObstacle>& obstacles) const {
    const Car& car = cars_[static_cast<std::size_t>(id)];
    Ahead ahead;
    int lane = car.lane;
    float pos = car.along, travelled = 0.0f;
    std::size_t k = 0;
    while (true) {
        for (const Entry& e : onLane_[static_cast<std::size_t>(lane)]) {
            if (e.car == id || e.front <= pos) continue;
            const Car& other = cars_[static_cast<std::size_t>(e.car)];
            // From 20 m along, a 5 m car with its front at 32 leaves a gap of 7 m. The lists are
            // sorted, so the first car beyond `pos` is the nearest.
            ahead.gap = travelled + e.front - other.spec.length - pos;
            ahead.speed = other.speed;
            ahead.limit = std::max(0.0f, ahead.gap - kBumper);
            ahead.reason = HoldReason::Leader;
            break;
        }
        if (ahead.reason != HoldReason::None) break;
        const auto& here = lanes_.lanes()[static_cast<std::size_t>(lane)];
        const int next = k < car.plan.size() ? car.plan[k] : -1;
        // An entry into a junction it has no grant for is a line it stops at.
        if (next >= 0 && !here.connector() && lanes_.lanes()[static_cast<std::size_t>(next)].connector() && car.grant != next) {
            const float line = travelled + here.length() - pos;
            ahead.gap = line + settings_.standstill - 1.0f;  // the front stops about a metre short
            ahead.speed = 0.0f;
            ahead.limit = std::max(0.0f, line);
            ahead.reason = lane == car.lane && car.hold != HoldReason::None ? car.hold : HoldReason::Junction;
            break;
        }
        travelled += here.length() - pos;
        if (next < 0 || travelled > settings_.lookAhead) break;
        lane = next;
        pos = 0.0f;
        ++k;
    }
    ObstaclesAhead(id, obstacles, ahead);
    // Queueing, never come to rest in a bay or a stop: wait short of it.
    if (ahead.reason != HoldReason::None && ahead.speed < 1.0f) {
        // The gap less the standstill distance is where the front would come to rest.
        const float start = KeptClearBefore(car, ahead.gap - settings_.standstill);
        if (start >= 0.0f) {
            const float line = start - 0.5f;
            // Aims to rest 1.5 m before the stretch, while the limit below allows up to 0.5 m
            // before it.
            ahead.gap = std::min(ahead.gap, line + settings_.standstill - 1.0f);
            ahead.speed = 0.0f;
            ahead.limit = std::min(ahead.limit, std::max(0.0f, line));
        }
    }
    return ahead;
}

// Returns how far ahead a kept-clear stretch begins if the car, stopping with its front at
// restFront, would stand in it, or -1 if there is none.
float TrafficFlow::KeptClearBefore(const Car& car, float restFront) const {
    int lane = car.lane;
    float pos = car.along, travelled = 0.0f;
    std::size_t k = 0;
    while (travelled < restFront) {
        for (const auto& [a, b] : keepClear_[static_cast<std::size_t>(lane)]) {
            const float start = travelled + a - pos, end = travelled + b - pos;
            // Resting at 20 m, a 5 m car covers 15 to 20, so a stretch from 12 to 18 counts and 12
            // is returned. One that starts within 0.5 m or behind the front is ignored, so a car
            // already there drives on.
            if (start > 0.5f && start < restFront && end > restFront - car.spec.length) return start;
        }
        travelled += lanes_.lanes()[static_cast<std::size_t>(lane)].length() - pos;
        if (k >= car.plan.size()) break;
        lane = car.plan[k++];
        pos = 0.0f;
    }
    return -1.0f;
}

float TrafficFlow::DesiredSpeed(const Car& car) const {
    float desired = LaneSpeed(car.lane) * car.spec.speedFactor;
    float distance = lanes_.lanes()[static_cast<std::size_t>(car.lane)].length() - car.along;
    for (int next : car.plan) {
        if (distance > settings_.lookAhead) break;
        const float v = LaneSpeed(next) * car.spec.speedFactor;
        // The speed from which comfortable braking reaches v just where the slower lane begins: 5
        // m/s wanted in 30 m at 2 m/s2 allows sqrt(25 + 120), about 12 m/s, now. Taking the least
        // over the plan makes the car slow down in time for a bend.
        desired = std::min(desired, std::sqrt(v * v + 2.0f * settings_.comfortDecel * distance));
        distance += lanes_.lanes()[static_cast<std::size_t>(next)].length();
    }
    // Acceleration divides by this, so it must not be zero.
    return std::max(desired, 0.5f);
}

// The Intelligent Driver Model: a pull towards the desired speed that fades to nothing on reaching
// it, less a push that grows with the square of the wanted gap over the real one.
float TrafficFlow::Acceleration(const Car& car, const Ahead& ahead, float desired) const {
    const float v = car.speed, a = car.spec.accel;
    const float ratio = v / desired;
    float accel = a * (1.0f - ratio * ratio * ratio * ratio);
    if (ahead.reason != HoldReason::None && ahead.gap < 1e8f) {
        const float closing = v - ahead.speed;
        // Following at an equal 10 m/s with a time gap of 1.5 s and 2 m at standstill, the wanted
        // gap is 17 m. Closing in on the car ahead makes it longer, so braking starts earlier.
        const float wanted = settings_.standstill + std::max(0.0f, v * settings_.timeGap + v * closing / (2.0f * std::sqrt(a * settings_.comfortDecel)));
        const float s = std::max(ahead.gap, 0.1f);
        accel -= a * (wanted / s) * (wanted / s);
    }
    return std::max(accel, -settings_.maxDecel);
}

void TrafficFlow::Advance(Car& car, float distance) {
    car.along += distance;
    // One move can pass more than one short lane, so this repeats until the front is within its
    // lane. From 49 m, 3 m more on a 50 m lane end 2 m along the next.
    while (!car.plan.empty()) {
        const auto& here = lanes_.lanes()[static_cast<std::size_t>(car.lane)];
        if (car.along <= here.length()) break;
        const int next = car.plan.front();
        if (!here.connector() && car.grant != next) {  // held at the line
            car.along = here.length();
            break;
        }
        car.along -= here.length();
        // Newest first, the order in which IsFree, Reindex and Place follow the body backwards.
        car.trail.insert(car.trail.begin(), car.lane);
        if (car.trail.size() > kTrailLength) car.trail.pop_back();
        car.lane = next;
        car.plan.erase(car.plan.begin());
        // Off the connector the grant is done with; while the tail is still on it, the lane index
        // goes on blocking conflicting turns.
        if (!lanes_.lanes()[static_cast<std::size_t>(car.lane)].connector()) Release(car);
        Plan(car);
    }
    // At a dead end the plan is empty and the loop lets the excess through, so the front is
    // stopped at the lane's end here.
    car.along = std::min(car.along, lanes_.lanes()[static_cast<std::size_t>(car.lane)].length());
}

// Moves the traffic on by dt. The cars moved since the last index was made, so it is rebuilt
// before the grants and the look-ahead, which both read it.
void TrafficFlow::Step(float dt, const SignalQuery& signals, const std::vector<RoadObstacle>& obstacles) {
    if (dt <= 0.0f) return;
    Reindex();
    // Those holding a grant keep their turn over those asking for one.
    for (std::size_t i = 0; i < cars_.size(); ++i)
        if (cars_[i].alive && cars_[i].grant >= 0) Grant(static_cast<int>(i), signals, obstacles);
    for (std::size_t i = 0; i < cars_.size(); ++i)
        if (cars_[i].alive && cars_[i].grant < 0) Grant(static_cast<int>(i), signals, obstacles);
    // Everyone decides from where everyone was, then all move.
    std::vector<Ahead>& aheads = aheads_;
    std::vector<float>& accels = accels_;
    aheads.assign(cars_.size(), Ahead{});
    accels.assign(cars_.size(), 0.0f);
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        if (!cars_[i].alive) continue;
        aheads[i] = LookAhead(static_cast<int>(i), obstacles);
        accels[i] = Acceleration(cars_[i], aheads[i], DesiredSpeed(cars_[i]));
    }
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        Car& car = cars_[i];
        if (!car.alive) continue;
        float speed = std::max(0.0f, car.speed + accels[i] * dt);
        float move = speed * dt;
        // The acceleration alone can overrun a sudden stop, so the limit has the last word. At 4
        // m/s and dt 0.05 the car would move 0.2 m; a limit of 0.1 m cuts that in half and the
        // speed to 2 m/s.
        if (move > aheads[i].limit) {
            move = aheads[i].limit;
            speed = std::min(speed, move / dt);
        }
        if (move > 0.0f) {
            Advance(car, move);
            Place(static_cast<int>(i));
        }
        car.speed = speed;
        // A reason is kept for cars that have all but stopped. Grant may write a new one in the
        // next step before LookAhead reads it.
        car.hold = speed < 0.5f ? aheads[i].reason : HoldReason::None;
        car.stood = speed < kStill ? car.stood + dt : 0.0f;
    }
}

void TrafficFlow::Place(int id) {
    const Car& car = cars_[static_cast<std::size_t>(id)];
    Placement& at = placements_[static_cast<std::size_t>(id)];
    // A remembered segment has no meaning on another lane, so a change of lane starts it again
    // from zero.
    if (car.lane != at.frontLane) at.frontLane = car.lane, at.frontSegment = 0;
    at.pose.front = lanes_.PointAt(car.lane, car.along, at.frontSegment);
    float back = car.spec.length - car.along;
    int lane = car.lane;
    std::size_t t = 0;
    while (back > 0.0f && t < car.trail.size()) {
        lane = car.trail[t++];
        // A 12 m car 3 m along has 9 m left over; a 5 m lane behind takes that to 4 and a 20 m one
        // to -16, so the tail is 16 m along the latter.
        back -= lanes_.lanes()[static_cast<std::size_t>(lane)].length();
    }
    if (lane != at.rearLane) at.rearLane = lane, at.rearSegment = 0;
    // back <= 0: the tail is -back metres along `lane`.
    if (lane == car.lane) {
        at.pose.rear = lanes_.PointAt(lane, car.along - car.spec.length, at.rearSegment);
    } else {
        // A positive rest means the trail ran out before the car did, and the tail is put at the
        // start of the oldest lane.
        at.pose.rear = lanes_.PointAt(lane, back <= 0.0f ? -back : 0.0f, at.rearSegment);
    }
}

}  // namespace busline

#include "autopilot/TrafficCaution.h"

#include <algorithm>
#include <cmath>

#include "autopilot/RoutePlace.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "gameplay/TrafficLights.h"
#include "roads/JunctionRules.h"

namespace busline {
namespace {

constexpr float kStandingKmh = 1.0f;
constexpr float kDrivingAway = 3.0f;     // m/s along the way: a car going on ahead, not one in it
constexpr float kStep = 1.0f;             // metres between the way's points
constexpr std::size_t kSearchWindow = 60;  // route segments looked through for the bus
constexpr float kTurnAhead = 25.0f;       // metres ahead a turn starts to need room on its inside
constexpr float kTurnBehind = 4.0f;       // metres back the way must still run straight
constexpr float kFullTurn = glm::radians(60.0f);
// Turned this much within the swing's reach, the front swings out; fully at a right angle.
constexpr float kSwingFrom = glm::radians(45.0f);
constexpr float kSwingFull = glm::radians(90.0f);
constexpr float kStopLineSlack = 20.0f;  // metres: a stop line's kerb end may lie this far off the way

float Cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }

Vec3 Flat(const Vec3& v) {
    const Vec3 f{v.x, 0.0f, v.z};
    const float len = glm::length(f);
    return len > 1e-5f ? f / len : kForward;
}

// Where segment pq crosses segment ab: the share of pq, or -1.
float Crossing(const Vec3& p, const Vec3& q, const Vec3& a, const Vec3& b) {
    const Vec3 pq{q.x - p.x, 0.0f, q.z - p.z}, ab{b.x - a.x, 0.0f, b.z - a.z}, pa{a.x - p.x, 0.0f, a.z - p.z};
    const float denom = Cross2(pq, ab);
    if (std::abs(denom) < 1e-6f) return -1.0f;
    const float t = Cross2(pa, ab) / denom, u = Cross2(pa, pq) / denom;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f ? t : -1.0f;
}

float SignedAngle(const Vec3& from, const Vec3& to) { return std::atan2(Cross2(from, to), glm::dot(from, to)); }

}  // namespace

void TrafficCaution::Find(World& world) {
    if (looked_) return;
    looked_ = true;
    traffic_ = world.FindObjectOfType<TrafficSystem>();
    lights_ = world.FindObjectOfType<TrafficLights>();
}

void TrafficCaution::TraceWay(const std::vector<Vec3>& route, const Vec3& middle, const Vec3& forward) {
    way_.clear();
    const float end = settings_.halfLength + settings_.lookAhead;
    auto add = [this](const Vec3& p, const Vec3& d, float walked) {
        TrafficSystem::WayPoint w;
        w.position = Vec3(p.x, 0.0f, p.z);
        w.direction = d;
        w.distance = walked - settings_.halfLength;
        w.left = w.right = settings_.halfWidth;
        way_.push_back(w);
    };
    if (route.size() < 2) {
        for (float s = 0.0f; s <= end; s += kStep) add(middle + forward * s, forward, s);
        return;
    }
    if (route.size() != routeSize_ || route.front() != routeFirst_) {
        routeSize_ = route.size();
        routeFirst_ = route.front();
        progress_ = 0;
    }
    // The bus's place on the route, searched a little way on from the last.
    const RoutePlace place = NearestOnRoute(route, middle, progress_, kSearchWindow);
    const std::size_t best = place.segment;
    const float bestT = place.t;
    progress_ = best;
    // Walk it on in even steps.
    float walked = 0.0f, carry = 0.0f;
    for (std::size_t i = best; i + 1 < route.size() && walked <= end; ++i) {
        const Vec3 a = i == best ? route[i] + (route[i + 1] - route[i]) * bestT : route[i];
        const Vec3 b = route[i + 1];
        const float len = glm::length(Vec3(b.x - a.x, 0.0f, b.z - a.z));
        if (len < 1e-4f) continue;
        const Vec3 d = Flat(b - a);
        float s = carry;
        for (; s <= len && walked <= end; s += kStep, walked += kStep) add(a + d * s, d, walked);
        carry = s - len;
    }
    // Past the route's end: on the way it points.
    if (way_.empty()) add(middle, forward, 0.0f);
    while (walked <= end) {
        const TrafficSystem::WayPoint& last = way_.back();
        add(last.position + last.direction * kStep, last.direction, walked);
        walked += kStep;
    }
    WidenForTurns();
}

void TrafficCaution::WidenForTurns() {
    // A bus going into a turn cuts its inside corner by more than a car does:
    // from a little before the turn to where it starts, the way needs that
    // side clear too (a car waiting in the next lane it would sweep across).
    const auto ahead = static_cast<std::size_t>(kTurnAhead / kStep), behind = static_cast<std::size_t>(kTurnBehind / kStep);
    for (std::size_t i = 0; i < way_.size(); ++i) {
        const Vec3& here = way_[i].direction;
        const float turn = SignedAngle(here, way_[std::min(way_.size() - 1, i + ahead)].direction);
        const float turned = SignedAngle(way_[i >= behind ? i - behind : 0].direction, here);
        if (std::abs(turned) > glm::radians(15.0f) || std::abs(turn) < glm::radians(20.0f)) continue;
        const float extra = settings_.turnInside * std::min(1.0f, std::abs(turn) / kFullTurn);
        (turn > 0.0f ? way_[i].left : way_[i].right) += extra;
    }
}

void TrafficCaution::WidenForSwing() {
    // Through a tight turn the long front swings wide of the way while the
    // rear is still in the turn: out there (a car waiting in the oncoming
    // lane of the road turned into) the way needs room too. Not on gentle
    // bends nor round a roundabout's ring.
    swing_ = way_;
    const auto length = static_cast<std::size_t>(settings_.swingReach / kStep);
    for (std::size_t i = 0; i < swing_.size(); ++i) {
        const float turned = SignedAngle(way_[i >= length ? i - length : 0].direction, way_[i].direction);
        if (std::abs(turned) < kSwingFrom) continue;
        const float extra = settings_.turnOutside * std::min(1.0f, (std::abs(turned) - kSwingFrom) / (kSwingFull - kSwingFrom));
        (turned > 0.0f ? swing_[i].right : swing_[i].left) += extra;
    }
}

float TrafficCaution::RoomForSwing(float plainDistance) {
    WidenForSwing();
    const TrafficSystem::Sighting car = traffic_->CarOnWay(swing_);
    if (car.distance >= plainDistance || car.distance >= settings_.lookAhead) return -1.0f;
    // Before the swing, it waits short of it for the way to clear; already
    // swinging, short of the car.
    float start = 1e9f;
    for (std::size_t i = 0; i < swing_.size(); ++i)
        if (swing_[i].left > way_[i].left || swing_[i].right > way_[i].right) {
            start = swing_[i].distance;
            break;
        }
    const float before = start - settings_.lineGap;
    return before > -1.0f ? std::max(0.0f, before) : car.distance - settings_.carGap;
}

float TrafficCaution::RedLineAhead(float speed, double time) {
    if (!lights_ || !lights_->rules() || way_.size() < 2) return -1.0f;
    const auto& approaches = lights_->rules()->approaches();
    const Vec3 origin = way_.front().position;
    const float reach = way_.back().distance - way_.front().distance + kStopLineSlack;
    nearLines_.clear();
    for (std::size_t a = 0; a < approaches.size(); ++a)
        if (glm::distance(approaches[a].stopRight, origin) < reach) nearLines_.push_back(static_cast<int>(a));
    for (std::size_t i = 0; i + 1 < way_.size() && !nearLines_.empty(); ++i) {
        const TrafficSystem::WayPoint &p = way_[i], &q = way_[i + 1];
        if (q.distance < 0.0f) continue;  // under the bus: passed
        for (int a : nearLines_) {
            const SignalApproach& approach = approaches[static_cast<std::size_t>(a)];
            if (glm::dot(p.direction, approach.travel) < 0.7f) continue;
            const float t = Crossing(p.position, q.position, approach.stopLeft, approach.stopRight);
            if (t < 0.0f) continue;
            const float d = std::max(0.0f, p.distance + t * (q.distance - p.distance));
            const SignalAspect aspect = lights_->AspectOf(a, time);
            const bool stop = aspect == SignalAspect::Red ||
                              (aspect == SignalAspect::Amber && d > speed * speed / (2.0f * settings_.decel * 1.25f));
            if (stop) return d;
        }
    }
    return -1.0f;
}

VehicleControls TrafficCaution::Apply(const VehicleControls& wanted, const Transform& bus, float speedKmh, double time,
                                      const std::vector<Vec3>& route) {
    if (!traffic_ && !lights_) return wanted;
    const Vec3 forward = Flat(bus.forward());
    const float speed = std::max(0.0f, speedKmh / 3.6f);
    TraceWay(route, bus.position(), forward);
    float room = 1e9f, leaderSpeed = 0.0f;
    Wait reason = Wait::None;
    bool swinging = false;
    if (traffic_) {
        const TrafficSystem::Sighting car = traffic_->CarOnWay(way_);
        if (car.distance < settings_.lookAhead) {
            room = car.distance - settings_.carGap;
            leaderSpeed = car.speed;
            reason = Wait::Car;
        }
        if (const float swing = RoomForSwing(car.distance); swing >= 0.0f && swing < room) {
            room = swing;
            leaderSpeed = 0.0f;
            reason = Wait::Car;
            swinging = true;
        }
    }
    const float line = RedLineAhead(speed, time);
    if (line >= 0.0f && line - settings_.lineGap < room) {
        room = line - settings_.lineGap;
        leaderSpeed = 0.0f;
        reason = Wait::RedLight;
    }
    VehicleControls out = wanted;
    Wait now = Wait::None;
    if (reason != Wait::None) {
        const float allowed = std::sqrt(leaderSpeed * leaderSpeed + 2.0f * settings_.decel * std::max(0.0f, room));
        if (room <= 0.3f) {
            out.throttle = 0.0f;
            out.brake = 1.0f;
        } else if (speed > allowed) {
            out.throttle = 0.0f;
            out.brake = std::max(out.brake, std::clamp(0.3f + (speed - allowed) / 3.0f, 0.0f, 1.0f));
        } else if (speed > allowed - 3.0f) {
            // Easing off as it closes in, so it never has to brake hard.
            out.throttle = std::min(out.throttle, std::clamp((allowed - 1.0f - speed) / 2.0f, 0.0f, 1.0f));
        }
        if (speedKmh < kStandingKmh && out.throttle == 0.0f) now = reason;
    }
    // A car standing where the front swings out waits for its own light: it moves in its time.
    queueing_ = now == Wait::Car && (line >= 0.0f || swinging);
    if (now != waiting_ && now != Wait::None) (now == Wait::RedLight ? redLightWaits_ : carWaits_)++;
    // A gap between calls (parked, a dialog) is not waiting.
    if (lastTime_ >= 0.0 && waiting_ != Wait::None && now == waiting_)
        (now == Wait::RedLight ? redLightSeconds_ : carSeconds_) += std::min(time - lastTime_, 0.25);
    lastTime_ = time;
    waiting_ = now;
    return out;
}

bool TrafficCaution::SwingClear(const Transform& bus, const std::vector<Vec3>& route, float wider) const {
    if (!traffic_) return true;
    // On a copy: the watch kept for the bus's own pedals stays as it is.
    TrafficCaution look = *this;
    look.settings_.turnOutside += wider;
    // And on along the street turned into: a car coming down its other lane is there in a moment.
    look.settings_.swingReach = settings_.halfLength + settings_.lookAhead;
    look.TraceWay(route, bus.position(), Flat(bus.forward()));
    look.WidenForSwing();
    const float onTheWay = std::min(traffic_->CarOnWay(look.way_).distance, settings_.lookAhead);
    return traffic_->CarOnWay(look.swing_).distance >= onTheWay;
}

bool TrafficCaution::WayClear(const Transform& bus, const std::vector<Vec3>& route, float reach) const {
    if (!traffic_) return true;
    TrafficCaution look = *this;
    look.settings_.lookAhead = reach;
    look.TraceWay(route, bus.position(), Flat(bus.forward()));
    const TrafficSystem::Sighting car = traffic_->CarOnWay(look.way_);
    return car.distance >= reach || car.speed > kDrivingAway;
}

float TrafficCaution::RoomBehind(const Transform& bus, float reach) const {
    if (!traffic_) return 1e9f;
    const Vec3 back = -Flat(bus.forward());
    std::vector<TrafficSystem::WayPoint> way;
    for (float s = 0.0f; s <= settings_.halfLength + reach; s += kStep) {
        TrafficSystem::WayPoint w;
        const Vec3 p = bus.position() + back * s;
        w.position = Vec3(p.x, 0.0f, p.z);
        w.direction = back;
        w.distance = s - settings_.halfLength;
        w.left = w.right = settings_.halfWidth;
        way.push_back(w);
    }
    return traffic_->CarOnWay(way).distance;
}

}  // namespace busline

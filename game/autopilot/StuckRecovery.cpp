/*
 * Sits between the route's pedals and the vehicle as a state machine: each step Apply either
 * passes the wanted controls through or replaces them. While driving or going round, two clocks
 * time how long the bus presses or is held; when one runs out it backs off, waits, then tries
 * again or goes round, and once the tries are used up it holds until Reset. The detour and the
 * news stay in members until the Take calls collect them. Times come from the caller and must
 * share one clock that does not run back.
 */
#include "autopilot/StuckRecovery.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace busline {
namespace {

constexpr float kStandingKmh = 1.0f;
constexpr float kPressingThrottle = 0.1f;
constexpr float kDetourSpacing = 2.0f;     // metres between the way round's points
constexpr float kMovedOn = 40.0f;          // metres from where it was blocked: a new block is a new story
constexpr double kStuckReversing = 1.5f;   // seconds backing without moving: something behind
constexpr float kRoomKeptBehind = 2.0f;

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

Vec3 LeftOf(const Vec3& direction) {
    // The tiny nudge gives a zero direction something to normalize. Facing +x, left is +z.
    const Vec2 d = glm::normalize(Vec2(direction.x, direction.z) + Vec2(1e-9f, 0.0f));
    return {-d.y, 0.0f, d.x};
}

// 0 to 1 and back: out over the first ramp, alongside, back in over the last.
float OutShare(float s, float ramp, float pass) {
    const auto smooth = [](float u) {
        u = std::clamp(u, 0.0f, 1.0f);
        return u * u * (3.0f - 2.0f * u);
    };
    // Smoothing is flat at both ends, so the way leaves and rejoins without a kink. With ramp 10
    // and pass 26 the share is 0.5 at 5 m, 1 from 10 to 36 m, 0.5 again at 41 m and 0 at 46 m.
    if (s < ramp) return smooth(s / ramp);
    if (s < ramp + pass) return 1.0f;
    return 1.0f - smooth((s - ramp - pass) / ramp);
}

}  // namespace

std::vector<Vec3> StuckRecovery::Detour(const std::vector<Vec3>& route, std::size_t segment, const Vec3& position, float side,
                                        float step, float ramp, float pass) {
    std::vector<Vec3> out{position};
    if (route.size() < 2) return out;
    const float length = 2.0f * ramp + pass;
    // Along the route ahead of the bus, from the bus's own place on it.
    Vec3 at = position;
    float walked = 0.0f;
    // Aims at the segment's far end, so the walk does not turn back to a point already behind the
    // bus.
    std::size_t i = std::min(segment + 1, route.size() - 1);
    while (i < route.size() && walked < length) {
        const Vec3 next = route[i];
        const float span = FlatDistance(at, next);
        if (span < 1e-3f) {
            ++i;
            continue;
        }
        const Vec3 direction = (next - at) / span;
        // Stopping at route points as well as at the spacing keeps the corners: a 5 m span is
        // walked as 2, 2 and 1.
        const float move = std::min({kDetourSpacing, span, length - walked});
        at += direction * move;
        walked += move;
        out.push_back(at + LeftOf(direction) * (side * step * OutShare(walked, ramp, pass)));
        if (move >= span) ++i;
    }
    for (; i < route.size(); ++i) out.push_back(route[i]);
    return out;
}

void StuckRecovery::Start(State state, double time, const std::string& news) {
    state_ = state;
    since_ = time;
    news_ = news;
}

VehicleControls StuckRecovery::Hold() const {
    VehicleControls c;
    c.brake = 1.0f;
    return c;
}

// backedFrom_ can keep its old value, as it is read only after a new try has set it.
void StuckRecovery::Reset() {
    state_ = State::Driving;
    blockedSince_ = heldSince_ = stuckSince_ = -1.0;
    pushing_ = false;
    tries_ = 0;
    detour_.reset();
}

VehicleControls StuckRecovery::Apply(const VehicleControls& wanted, const Situation& s) {
    const bool standing = std::abs(s.speedKmh) < kStandingKmh;
    // lastPosition_ moves only with this jump, so slow creeping adds up until it counts as
    // movement.
    if (FlatDistance(s.position, lastPosition_) > 0.2f) {
        lastPosition_ = s.position;
        movedAt_ = s.time;
    }
    switch (state_) {
        case State::Driving:
        case State::GoingRound: {
            if (state_ == State::GoingRound && FlatDistance(s.position, backedFrom_) > 2.0f * settings_.rampLength + settings_.passLength) {
                Start(State::Driving, s.time, "back on the route");
            }
            if (tries_ > 0 && state_ == State::Driving && FlatDistance(s.position, backedFrom_) > kMovedOn) {
                tries_ = 0;
                stuckSince_ = -1.0;
            }
            // Pressing on against something the caution does not see.
            const bool pressing = standing && !s.heldByCar && wanted.throttle > kPressingThrottle;
            if (!pressing) blockedSince_ = -1.0;
            else if (blockedSince_ < 0.0) blockedSince_ = s.time;
            // Behind a car that stays put; a queue at a light moves in its time.
            if (!s.heldByCar || s.queueing) heldSince_ = -1.0;
            else if (heldSince_ < 0.0) heldSince_ = s.time;
            const bool pushed = blockedSince_ >= 0.0 && s.time - blockedSince_ >= settings_.pushSeconds;
            // After a try, held again is the same block: its clock runs from when the bus first got stuck.
            const bool held = heldSince_ >= 0.0 && (tries_ == 0 ? s.time - heldSince_ >= settings_.heldSeconds
                                                                : s.time - stuckSince_ >= settings_.giveUpHeldSeconds);
            if (!pushed && !held) return wanted;
            // tries_ rises as each back-off starts, so with the default 3 the fourth block in one
            // place gives up.
            if (tries_ >= settings_.tries) {
                Start(State::GivenUp, s.time, "still blocked after " + std::to_string(tries_) + " tries, waiting");
                return Hold();
            }
            // The block is dated from its clock's start, not from now. With the defaults, a bus
            // held from t = 100 backs off at 130, and if still held again at 190; by then the 90 s
            // are over, so it goes round.
            if (tries_++ == 0) stuckSince_ = pushed ? blockedSince_ : heldSince_;
            pushing_ = pushed;
            backedFrom_ = s.position;
            blockedSince_ = -1.0;
            Start(State::BackingOff, s.time, pushed ? "pressing against something, backing off" : "held behind a car that does not move, backing off");
            return Hold();
        }
        case State::BackingOff: {
            const bool far = FlatDistance(s.position, backedFrom_) >= settings_.backOffMetres;
            const bool late = s.time - since_ >= settings_.backOffSeconds;
            // movedAt_ may date from the standstill before, so the state itself must also have
            // lasted this long, or backing would end before the bus could start.
            const bool stuck = s.time - since_ > kStuckReversing && s.time - movedAt_ > kStuckReversing;
            if (far || late || stuck || s.roomBehind < kRoomKeptBehind) {
                Start(State::Waiting, s.time, "");
                return Hold();
            }
            VehicleControls c;
            c.gear = -1;
            // Speed is negative in reverse, hence the sign. By default it drives below 4 km/h,
            // coasts up to 6 and brakes above that.
            c.throttle = -s.speedKmh < settings_.backOffKmh ? 0.35f : 0.0f;
            c.brake = -s.speedKmh > settings_.backOffKmh + 2.0f ? 0.3f : 0.0f;
            return c;
        }
        case State::Waiting: {
            if (s.time - since_ < settings_.clearSeconds) return Hold();
            // A car that waited for the bus has gone by now; something that
            // stays (or a car that never moves) is gone round.
            const bool stillHeld = s.heldByCar && s.time - stuckSince_ < settings_.giveUpHeldSeconds;
            // After pressing against something the caution does not see, no car in sight proves
            // nothing, so only a block by a car counts as cleared here.
            if (stillHeld || (!pushing_ && !s.heldByCar)) {
                Start(State::Driving, s.time, "trying the way again");
                return wanted;
            }
            if (!s.route || s.route->size() < 2) {
                Start(State::Driving, s.time, "");
                return wanted;
            }
            // The try's side, or the other if only that one is clear; neither: wait for a gap.
            float side = tries_ % 2 == 1 ? 1.0f : -1.0f;
            const auto clear = [&s](float way) { return way > 0.0f ? s.leftClear : s.rightClear; };
            if (!clear(side)) side = -side;
            // since_ is left alone, so each later step tests the sides afresh, and the check above
            // still lets the bus drive on if the car leaves.
            if (!clear(side)) {
                if (!waitingForGap_) news_ = "traffic on both sides, waiting for a gap to go round";
                waitingForGap_ = true;
                return Hold();
            }
            waitingForGap_ = false;
            // The detour starts from where the bus backed to, so that distance is added: 14 + 12 =
            // 26 m alongside, 46 m with both ramps. After a full back-off on a straight road it
            // ends about 34 m past the block, which is where GoingRound ends.
            const float pass = settings_.passLength + settings_.backOffMetres;
            detour_ = Detour(*s.route, s.segment, s.position, side, settings_.sideStep, settings_.rampLength, pass);
            heldSince_ = -1.0;
            Start(State::GoingRound, s.time, side > 0.0f ? "going round on the left" : "going round on the right");
            return Hold();
        }
        case State::GivenUp: return Hold();
    }
    return wanted;
}

// `length` replaces only the stretch alongside; the two ramps come on top.
std::vector<Vec3> StuckRecovery::WayBeside(const std::vector<Vec3>& route, std::size_t segment, const Vec3& position, float side,
                                           float length) const {
    return Detour(route, segment, position, side, settings_.sideStep, settings_.rampLength, length);
}

// The exchange empties the optional, so a detour is handed out once; a plain move would leave it
// engaged.
std::optional<std::vector<Vec3>> StuckRecovery::TakeDetour() { return std::exchange(detour_, std::nullopt); }

std::string StuckRecovery::TakeNews() { return std::exchange(news_, {}); }

}  // namespace busline

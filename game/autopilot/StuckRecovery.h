#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"
#include "physics/Vehicle.h"

namespace busline {

// Gets the bus going again when something stays in its way, as a player
// would: a car it struck that now waits for it, a car parked across the lane.
// Pressing on without moving, or held behind a car that never moves (and not
// queueing at a light), it backs off a few metres, gives the way a moment to
// clear, then steers round on the left (the other side on a second try, and
// whichever side is clear of traffic, waiting for a gap if neither is). After
// a few tries it gives up and waits, so the run's own clocks end it. Pure: the
// same situations give the same controls.
class StuckRecovery {
public:
    struct Settings {
        float pushSeconds = 2.0f;       // pressing on without moving
        float heldSeconds = 30.0f;      // behind a car that never moves, no light ahead
        float giveUpHeldSeconds = 90.0f;  // behind it for this long, it goes round
        float backOffMetres = 12.0f;
        float backOffSeconds = 12.0f;
        float backOffKmh = 4.0f;
        float clearSeconds = 5.0f;      // after backing off, for the way to clear
        float sideStep = 3.8f;          // metres out to go round
        float rampLength = 10.0f;       // metres to get out, and to get back in
        float passLength = 14.0f;       // metres out, beyond where the bus stood blocked
        float halfLength = 6.0f;        // the bus's front from its middle
        int tries = 3;
    };

    enum class State { Driving, BackingOff, Waiting, GoingRound, GivenUp };

    // What the bus does and sees on this step.
    struct Situation {
        double time = 0.0;
        Vec3 position{0.0f};  // the bus's middle
        Vec3 forward{0.0f, 0.0f, 1.0f};
        float speedKmh = 0.0f;
        bool heldByCar = false;    // the traffic caution holds it behind a car
        bool queueing = false;     // ... with a red light on the way beyond it
        float carDistance = 0.0f;  // metres from the front to that car
        float roomBehind = 1e9f;   // metres clear behind the bus's rear
        // No car on the way round on that side, nor coming down it (see WayBeside).
        bool leftClear = true;
        bool rightClear = true;
        const std::vector<Vec3>* route = nullptr;  // the route it follows
        std::size_t segment = 0;   // its place on that route
    };

    StuckRecovery() = default;
    explicit StuckRecovery(Settings settings) : settings_(settings) {}

    // The controls to use instead of `wanted` (the route's, held back for traffic).
    VehicleControls Apply(const VehicleControls& wanted, const Situation& s);
    // A way round, once it has decided to go round: the route to follow from here.
    std::optional<std::vector<Vec3>> TakeDetour();
    // What it started doing on the last step, for the log; empty when nothing new.
    std::string TakeNews();
    // The way out to `side` as going round takes it, but kept out for
    // `length` metres: what to look along for traffic before going round.
    std::vector<Vec3> WayBeside(const std::vector<Vec3>& route, std::size_t segment, const Vec3& position, float side, float length) const;
    // A new leg: forget the tries.
    void Reset();

    State state() const { return state_; }
    int tries() const { return tries_; }

    // The route from `position` out to the `side` (+1 left, -1 right) by
    // `step` metres over `ramp`, alongside for `pass`, and back in over `ramp`,
    // then on along the route from segment `segment` on.
    static std::vector<Vec3> Detour(const std::vector<Vec3>& route, std::size_t segment, const Vec3& position, float side,
                                    float step, float ramp, float pass);

private:
    void Start(State state, double time, const std::string& news);
    VehicleControls Hold() const;

    Settings settings_;
    State state_ = State::Driving;
    double since_ = 0.0;          // when the present state began
    double blockedSince_ = -1.0;  // standing while it wants to go, since
    bool pushing_ = false;
    double heldSince_ = -1.0;     // behind an unmoving car, since
    double stuckSince_ = -1.0;    // when this block began: backing off and trying again do not restart it
    Vec3 backedFrom_{0.0f};
    Vec3 lastPosition_{0.0f};
    double movedAt_ = 0.0;
    int tries_ = 0;
    bool waitingForGap_ = false;
    std::optional<std::vector<Vec3>> detour_;
    std::string news_;
};

}  // namespace busline

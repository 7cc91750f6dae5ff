#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/Engine.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayScreensHandler.h"
#include "hud/InputAxes.h"
#include "passengers/ParkingController.h"
#include "passengers/PassengersDropHandler.h"
#include "passengers/PassengersPickHandler.h"
#include "roads/RoadNetwork.h"
#include "services/ServiceBay.h"
#include "services/TirednessController.h"
#include "services/VehicleFuelFilling.h"
#include "services/VehicleMaintenance.h"
#include "services/VehicleWashService.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "vehicle/CarController.h"
#include "vehicle/DrivingControls.h"

namespace busline {
namespace {

// Presses the first button at or under `object`, as a tap would.
bool Tap(GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    Button* button = object->GetComponentInChildren<Button>();
    if (!button) return false;
    button->Press();
    return true;
}

// Metres from the bus's middle to its front.
constexpr float kBusHalfLength = 6.0f;
// Metres ahead of the front a turn's room to swing is looked at.
constexpr float kSwingLookAhead = 50.0f;

// Metres along the lane beside looked down for traffic before going round a block.
constexpr float kGapLookAhead = 100.0f;

// Seconds at a bay without the service starting before the driver gives up.
constexpr float kBayPatienceSeconds = 20.0f;

float Gauge(const Ref<Slider>& slider) { return slider ? slider->value() : 100.0f; }

// What a bay charges; the rest area is free.
int PriceOf(const ServiceBay& bay) {
    if (auto* fuel = dynamic_cast<const VehicleFuelFilling*>(&bay)) return fuel->FuelPrice;
    if (auto* garage = dynamic_cast<const VehicleMaintenance*>(&bay)) return garage->WorkShopPrice;
    if (auto* wash = dynamic_cast<const VehicleWashService*>(&bay)) return wash->WashPrice;
    return 0;
}

template <class T>
void Collect(World& world, std::vector<ServiceBay*>& out) {
    for (T* bay : world.FindObjectsOfType<T>()) out.push_back(bay);
}

std::vector<Vec3> Positions(const std::vector<Ref<Transform>>& points) {
    std::vector<Vec3> out;
    for (const auto& point : points)
        if (point) out.push_back(point->position());
    return out;
}

// Points closer than this to the last one are dropped: a bend over a few
// centimetres would read as a hairpin to the follower.
constexpr float kRoutePointSpacing = 1.5f;

void AddRoutePoint(std::vector<Vec3>& points, const Vec3& p, bool last = false) {
    if (!points.empty() && glm::distance(points.back(), p) < kRoutePointSpacing) {
        if (last) points.back() = p;
        return;
    }
    points.push_back(p);
}

float SignedYawTo(const Transform& from, const Vec3& target) {
    const Vec3 f = from.forward();
    const Vec3 d = target - from.position();
    return std::atan2(f.z * d.x - f.x * d.z, f.x * d.x + f.z * d.z);
}

}  // namespace

void Autopilot::SetPhase(const std::string& phase) {
    if (phase == phase_) return;
    phase_ = phase;
    world().engine().log().Info("autopilot: " + phase);
}

void Autopilot::Fail(const std::string& reason) {
    world().engine().log().Error("autopilot: failed: " + reason);
    world().engine().RequestQuit(1);
}

bool Autopilot::Find() {
    if (!hub_) {
        hub_ = world().FindObjectOfType<GameplayController>();
        // The autopilot is the driver: the player's controls stand aside,
        // unless it plays through them by keys.
        if (!keys) {
            for (auto* input : world().FindObjectsOfType<DrivingControls>(true)) input->setEnabled(false);
        }
    }
    if (!roads_) {
        roads_ = world().FindObjectOfType<RoadNetwork>();
        if (roads_ && roads_->layout()) wideTurns_ = WideTurns(WideTurns::KerbEndsOf(*roads_->layout()), {});
    }
    if (hub_ && roads_) caution_.Find(world());
    return hub_ && roads_;
}

bool Autopilot::PressDialogs() {
    if (!hub_) return false;
    if (hub_->ObjectiveController && hub_->ObjectiveController->activeInHierarchy()) return Tap(hub_->ObjectiveController.get());
    if (hub_->AlertDialog && hub_->AlertDialog->activeInHierarchy()) return Tap(hub_->AlertDialog.get());
    // A warning read is a warning acknowledged: its OK clears the view.
    for (const auto& warning : {hub_->FuelWarningObj, hub_->MaintenanceWarningObj, hub_->RestWarningObj})
        if (warning && warning->activeInHierarchy()) return Tap(warning.get());
    // The trip's result: on to the next level (its first button).
    if (auto* screens = GameplayScreensHandler::Instance(); screens && screens->GCScreen && screens->GCScreen->activeInHierarchy())
        return Tap(screens->GCScreen.get());
    return false;
}

void Autopilot::CountTrips() {
    const int level = Progress::SelectedLevel();
    if (lastLevel_ >= 0 && level != lastLevel_) {
        ++trips_;
        lastTripTime_ = world().engine().clock().time();
        world().engine().log().Info("autopilot: trip " + std::to_string(trips_) + " done");
        skipped_ = 0;
        if (trips_ >= levels) {
            world().engine().log().Info("autopilot: waited at red lights " + std::to_string(caution_.redLightWaits()) +
                                        " times, behind cars " + std::to_string(caution_.carWaits()) + " times");
            world().engine().RequestQuit(0);
        }
    }
    lastLevel_ = level;
}

void Autopilot::Update() {
    if (keys) return UpdateByKeys();
    if (!Find()) return;
    CountTrips();
    if (world().engine().clock().time() - lastTripTime_ > stallSeconds) return Fail("no trip for " + std::to_string(stallSeconds) + " s of game time");
    if (hub_->TimesUpScreen && hub_->TimesUpScreen->activeInHierarchy()) return Fail("the time ran out");
    if (auto* screens = GameplayScreensHandler::Instance(); screens && screens->GFScreen && screens->GFScreen->activeInHierarchy())
        return Fail("the level failed");
    if (PressDialogs()) return;
    CarController* car = hub_->currentCar();
    if (!car) return;
    GameObject* avatar = hub_->ThirdPersonController.get();
    if (avatar && avatar->activeInHierarchy()) return WalkToTheBus(*car);
    auto& axes = InputAxes::Of(world().engine());
    axes.SetAxis("Horizontal", 0.0f, InputSource::Gamepad);
    axes.SetAxis("Vertical", 0.0f, InputSource::Gamepad);
    // Seated: start the engine as a player would, which shows the dashboard.
    if (!hub_->isEngineRunning() && hub_->Engine && Tap(&hub_->Engine->gameObject())) return;
    Drive(*car);
}

void Autopilot::WalkToTheBus(CarController& car) {
    SetPhase("walking to the bus");
    if (hub_->Vehicle_DoorButton && hub_->Vehicle_DoorButton->activeInHierarchy()) {
        SetPhase("opening the door");
        Tap(hub_->Vehicle_DoorButton.get());
        return;
    }
    Transform* door = car.transform().Find("Driver Door Trigger");
    const Vec3 target = door ? door->position() : car.transform().position();
    const Transform& me = hub_->ThirdPersonController->transform();
    const float turn = SignedYawTo(me, target);
    auto& axes = InputAxes::Of(world().engine());
    axes.SetAxis("Horizontal", glm::clamp(turn / glm::radians(30.0f), -1.0f, 1.0f), InputSource::Gamepad);
    axes.SetAxis("Vertical", std::abs(turn) < glm::radians(50.0f) ? 1.0f : 0.2f, InputSource::Gamepad);
}

GameObject* Autopilot::ActiveZone() const {
    LevelInfo* level = hub_->selectedLevelInfo();
    // The flag reads "passengers still to pick up", as the hub arms the zones.
    if (level && level->isPassengerPicked) {
        if (auto* pick = level->pickHandler()) return pick->ParkingController_Pick.get();
    } else if (level) {
        if (auto* drop = level->dropHandler()) return drop->ParkingController_Drop.get();
    }
    return nullptr;
}

void Autopilot::Drive(CarController& car) {
    if (LookAfterTheBus(car)) return;
    GameObject* zone = ActiveZone();
    if (car.frozen() || !zone || !zone->activeInHierarchy()) {
        SetPhase(car.frozen() ? "waiting at the stop" : "waiting");
        car.controls = {};
        car.controls.brake = 1.0f;
        return;
    }
    if (LevelInfo* level = hub_->selectedLevelInfo(); level && level->isPassengerPicked) PlanService(car);
    if (bay_) return;
    DriveTo(car, *zone);
}

void Autopilot::DriveTo(CarController& car, GameObject& target) {
    if (routeTarget_.get() != &target || !follower_.hasRoute()) {
        // Out of the bay just left by its way out, and into a bay by its way in.
        const std::vector<Vec3> wayOut = std::exchange(wayOut_, {});
        std::vector<Vec3> wayIn;
        if (const auto* bay = target.GetComponent<ServiceBay>()) wayIn = Positions(bay->WayIn);
        const Vec3 from = wayOut.empty() ? car.transform().position() : wayOut.back();
        const Vec3 to = wayIn.empty() ? target.transform().position() : wayIn.front();
        const LaneRoute route = roads_->Route(from, to);
        if (!route.found()) return Fail("no route to \"" + target.name() + "\"");
        std::vector<Vec3> points;
        for (const Vec3& p : wayOut) AddRoutePoint(points, p);
        // The lane's last point gives way to the way in, or to the target's own middle, on its lane.
        for (std::size_t i = 0; i + 1 < route.points.size(); ++i) AddRoutePoint(points, route.points[i]);
        for (const Vec3& p : wayIn) AddRoutePoint(points, p);
        AddRoutePoint(points, target.transform().position(), true);
        FollowRoute(std::move(points));
        routeTarget_ = &target;
        recovery_.Reset();
        SetPhase("driving to " + target.name());
        StartLeg();
    }
    SwingWide(car);
    const Transform& t = car.transform();
    car.controls = Unstuck(Cautious(follower_.Drive(t.position(), t.forward(), car.speedKmh()), car), car);
    if (follower_.arrived()) {
        SetPhase("parking in " + target.name());
        EndLeg(target);
    }
}

// Between trips only (the clock runs once passengers are aboard): a need the
// gauges show, and a bay of that kind the wallet can pay for.
void Autopilot::PlanService(CarController& car) {
    if (bay_) return;
    const BusGauges gauges{Gauge(hub_->Fuel), Gauge(hub_->Damage), Gauge(hub_->MoodSwings)};
    for (ServiceKind kind = NeededService(gauges, thresholds_, skipped_); kind != ServiceKind::None;
         kind = NeededService(gauges, thresholds_, skipped_)) {
        float length = 0.0f;
        ServiceBay* bay = NearestBay(kind, car.transform().position(), length);
        Log& log = world().engine().log();
        if (!bay) {
            log.Info("autopilot: no bay for " + std::string(NameOf(kind)));
        } else if (Progress::TotalCoins() < PriceOf(*bay)) {
            log.Info("autopilot: cannot pay for " + std::string(NameOf(kind)) + " at " + bay->gameObject().name());
        } else {
            bay_ = bay;
            need_ = kind;
            bayServing_ = false;
            bayReachedAt_ = -1.0;
            routeTarget_ = nullptr;
            log.Info("autopilot: to " + bay->gameObject().name() + " for " + std::string(NameOf(kind)) + ", " +
                     std::to_string(static_cast<int>(length)) + " m");
            return;
        }
        skipped_ |= Bit(kind);
    }
}

ServiceBay* Autopilot::NearestBay(ServiceKind kind, const Vec3& from, float& length) const {
    std::vector<ServiceBay*> candidates;
    switch (kind) {
        case ServiceKind::Fuel: Collect<VehicleFuelFilling>(world(), candidates); break;
        case ServiceKind::Rest: Collect<TirednessController>(world(), candidates); break;
        case ServiceKind::Repair:
            Collect<VehicleMaintenance>(world(), candidates);
            if (candidates.empty()) Collect<VehicleWashService>(world(), candidates);
            break;
        case ServiceKind::None: break;
    }
    ServiceBay* best = nullptr;
    for (ServiceBay* bay : candidates) {
        const LaneRoute route = roads_->Route(from, bay->transform().position());
        if (route.found() && (!best || route.length < length)) {
            best = bay;
            length = route.length;
        }
    }
    return best;
}

bool Autopilot::LookAfterTheBus(CarController& car) {
    if (!bay_) return false;
    const double now = world().engine().clock().time();
    if (bay_->busy() || car.frozen()) {
        bayServing_ = true;
        SetPhase("served at " + bay_->gameObject().name());
        car.controls = {};
        car.controls.brake = 1.0f;
        return true;
    }
    if (bayServing_) {
        FinishService("served");
        return false;
    }
    DriveTo(car, bay_->gameObject());
    if (!follower_.arrived()) return true;
    // Standing in the bay: the countdown runs; hold still until it takes over.
    car.controls = {};
    car.controls.brake = 1.0f;
    if (bayReachedAt_ < 0.0) bayReachedAt_ = now;
    if (now - bayReachedAt_ > kBayPatienceSeconds) {
        skipped_ |= Bit(need_);
        FinishService("not served");
    }
    return true;
}

void Autopilot::FinishService(const std::string& outcome) {
    if (outcome == "served") ++services_;
    wayOut_ = Positions(bay_->WayOut);
    skipped_ |= Bit(need_);  // once per trip is enough, whatever the gauge reads after
    lastTripTime_ = world().engine().clock().time();  // a visit is progress too: the stall clock starts again
    world().engine().log().Info("autopilot: " + outcome + " at " + bay_->gameObject().name() + " (" + std::string(NameOf(need_)) + ")");
    bay_ = nullptr;
    need_ = ServiceKind::None;
    routeTarget_ = nullptr;
}

void Autopilot::StartLeg() {
    leg_ = {world().engine().clock().time(), follower_.remaining(), caution_.redLightSeconds(), caution_.carSeconds(), true};
}

void Autopilot::EndLeg(const GameObject& target) {
    if (!leg_.open) return;
    leg_.open = false;
    const double seconds = world().engine().clock().time() - leg_.start;
    char text[200];
    std::snprintf(text, sizeof text, "autopilot: %s reached: %.0f m in %.0f s (%.1f km/h), %.0f s at red lights, %.0f s behind cars",
                  target.name().c_str(), leg_.metres, seconds, seconds > 0.0 ? 3.6 * leg_.metres / seconds : 0.0,
                  caution_.redLightSeconds() - leg_.redLightSeconds, caution_.carSeconds() - leg_.carSeconds);
    world().engine().log().Info(text);
}

void Autopilot::FollowRoute(std::vector<Vec3> points) {
    wideTurns_.Plan(std::move(points));
    turnsSettled_ = 0;
    follower_.SetRoute(wideTurns_.route());
}

void Autopilot::SwingWide(const CarController& car) {
    const Vec3 middle = car.transform().position();
    const float front = wideTurns_.AlongAt(follower_.segment(), middle) + kBusHalfLength;
    const auto& turns = wideTurns_.turns();
    for (std::size_t k = 0; k < turns.size(); ++k) {
        if (turns[k].last <= follower_.segment()) continue;
        // Coming up to it, wide while there is room; once the front is into
        // it, only tighter if a car comes; too far ahead, nothing to see yet.
        const float ahead = turns[k].firstAlong - front;
        if (ahead <= 0.0f) {
            if (k >= turnsSettled_ && !turns[k].wide) world().engine().log().Info("autopilot: no room to swing wide, turning tight");
            // Into it, a car coming where the front swings out: tighter is better than standing in the junction.
            if (turns[k].wide && !caution_.SwingClear(car.transform(), wideTurns_.plain(), wideTurns_.widen())) {
                wideTurns_.Choose(k, false);
                follower_.Reshape(wideTurns_.route());
                world().engine().log().Info("autopilot: a car where the front swings out, turning tighter");
            }
            turnsSettled_ = std::max(turnsSettled_, k + 1);
        } else if (ahead < kSwingLookAhead &&
                   wideTurns_.Choose(k, caution_.SwingClear(car.transform(), wideTurns_.plain(), wideTurns_.widen()))) {
            follower_.Reshape(wideTurns_.route());
        }
        return;
    }
}

VehicleControls Autopilot::Cautious(const VehicleControls& wanted, const CarController& car) {
    const TrafficCaution::Wait before = caution_.waiting();
    const VehicleControls out = caution_.Apply(wanted, car.transform(), car.speedKmh(), world().engine().clock().time(), follower_.route());
    if (caution_.waiting() != before && caution_.waiting() != TrafficCaution::Wait::None)
        world().engine().log().Info(caution_.waiting() == TrafficCaution::Wait::RedLight ? "autopilot: waiting at a red light"
                                                                                        : "autopilot: waiting behind a car");
    return out;
}

VehicleControls Autopilot::Unstuck(const VehicleControls& wanted, const CarController& car) {
    StuckRecovery::Situation s;
    s.time = world().engine().clock().time();
    s.position = car.transform().position();
    s.forward = car.transform().forward();
    s.speedKmh = car.speedKmh();
    s.heldByCar = caution_.waiting() == TrafficCaution::Wait::Car;
    s.queueing = caution_.queueing();
    if (recovery_.state() == StuckRecovery::State::BackingOff) s.roomBehind = caution_.RoomBehind(car.transform());
    // Round a block on the route's own lane, not on a turn swung wide.
    s.route = &wideTurns_.plain();
    s.segment = follower_.segment();
    if (recovery_.state() == StuckRecovery::State::Waiting) {
        // Before going round: the lane beside, well on, for cars in it or coming down it.
        for (float side : {1.0f, -1.0f}) {
            const auto way = recovery_.WayBeside(*s.route, s.segment, s.position, side, kGapLookAhead);
            (side > 0.0f ? s.leftClear : s.rightClear) = caution_.WayClear(car.transform(), way, kGapLookAhead);
        }
    }
    const VehicleControls out = recovery_.Apply(wanted, s);
    if (const std::string news = recovery_.TakeNews(); !news.empty()) world().engine().log().Info("autopilot: " + news);
    if (auto detour = recovery_.TakeDetour()) FollowRoute(std::move(*detour));
    return out;
}

void Autopilot::Hold(const std::string& key, bool down) {
    bool& held = held_[key];
    if (held == down) return;
    held = down;
    keys(key, down);
}

void Autopilot::TapKey(const std::string& key, double spacing) {
    const double now = world().engine().clock().unscaledTime();
    auto it = lastTap_.find(key);
    if (it != lastTap_.end() && now - it->second < spacing) return;
    lastTap_[key] = now;
    Hold(key, true);
    releaseNext_.push_back(key);
}

void Autopilot::HoldShare(const std::string& key, float share, float& accumulator) {
    accumulator += std::clamp(share, 0.0f, 1.0f);
    const bool down = accumulator >= 1.0f;
    if (down) accumulator -= 1.0f;
    Hold(key, down);
}

void Autopilot::SteerByKeys(float steer) {
    Hold(steer >= 0.0f ? "Left" : "Right", false);
    HoldShare(steer >= 0.0f ? "Right" : "Left", std::abs(steer), steerShare_);
}

void Autopilot::UpdateByKeys() {
    for (const std::string& key : std::exchange(releaseNext_, {})) Hold(key, false);
    if (!Find()) {
        // The menus: their focus starts on the way to the first trip (Play,
        // Select, the city's route), so Enter walks it.
        SetPhase("menus");
        TapKey("Return", 1.2);
        return;
    }
    CountTrips();
    if (world().engine().clock().time() - lastTripTime_ > stallSeconds) return Fail("no trip for " + std::to_string(stallSeconds) + " s of game time");
    if (hub_->TimesUpScreen && hub_->TimesUpScreen->activeInHierarchy()) return Fail("the time ran out");
    const auto* screens = GameplayScreensHandler::Instance();
    if (screens && screens->GFScreen && screens->GFScreen->activeInHierarchy()) return Fail("the level failed");
    // Each one's focus starts on its way on: OK, a gift card then Continue,
    // or Next on the trip's result.
    const auto shown = [](const Ref<GameObject>& screen) { return screen && screen->activeInHierarchy(); };
    const bool dialog = shown(hub_->ObjectiveController) || shown(hub_->AlertDialog) ||
                        (screens && (shown(screens->RandomCardScreen) || shown(screens->GCScreen)));
    if (dialog) {
        SetPhase("answering a dialog");
        for (const char* key : {"Left", "Right", "Up", "Down", "Space"}) Hold(key, false);
        TapKey("Return");
        return;
    }
    CarController* car = hub_->currentCar();
    if (!car) return;
    GameObject* avatar = hub_->ThirdPersonController.get();
    if (avatar && avatar->activeInHierarchy()) return WalkByKeys(*car);
    if (!hub_->isEngineRunning() && hub_->Engine) {
        SetPhase("starting the engine");
        TapKey("I", 1.5);
        return;
    }
    DriveByKeys(*car);
}

void Autopilot::WalkByKeys(CarController& car) {
    SetPhase("walking to the bus");
    if (hub_->Vehicle_DoorButton && hub_->Vehicle_DoorButton->activeInHierarchy()) {
        SetPhase("opening the door");
        for (const char* key : {"Left", "Right", "Up", "Down"}) Hold(key, false);
        TapKey("E", 2.0);
        return;
    }
    Transform* door = car.transform().Find("Driver Door Trigger");
    const Vec3 target = door ? door->position() : car.transform().position();
    const float turn = SignedYawTo(hub_->ThirdPersonController->transform(), target);
    // A key turns at full rate: held while well off the line, in part when near it.
    const float steer = glm::clamp(turn / glm::radians(30.0f), -1.0f, 1.0f);
    SteerByKeys(steer);
    Hold("Up", std::abs(turn) < glm::radians(50.0f));
}

void Autopilot::DriveByKeys(CarController& car) {
    GameObject* zone = ActiveZone();
    if (car.frozen() || !zone || !zone->activeInHierarchy()) {
        SetPhase(car.frozen() ? "waiting at the stop" : "waiting");
        for (const char* key : {"Left", "Right", "Up", "Down"}) Hold(key, false);
        Hold("Space", true);
        return;
    }
    if (routeTarget_.get() != zone || !follower_.hasRoute()) {
        LaneRoute route = roads_->Route(car.transform().position(), zone->transform().position());
        if (!route.found()) return Fail("no route to \"" + zone->name() + "\"");
        route.points.back() = zone->transform().position();
        FollowRoute(std::move(route.points));
        routeTarget_ = zone;
        recovery_.Reset();
        SetPhase("driving to " + zone->name());
    }
    SwingWide(car);
    const Transform& t = car.transform();
    const VehicleControls c = Unstuck(Cautious(follower_.Drive(t.position(), t.forward(), car.speedKmh()), car), car);
    SteerByKeys(c.steer);
    // Held back at a standstill, the lever reverses: Down is the reverse gear's throttle.
    const std::string ahead = c.gear < 0 ? "Down" : "Up";
    Hold(c.gear < 0 ? "Up" : "Down", false);
    HoldShare(ahead, c.brake > 0.05f ? 0.0f : c.throttle, throttleShare_);
    HoldShare("Space", c.brake, brakeShare_);
    if (follower_.arrived()) SetPhase("parking in " + zone->name());
}

void Autopilot::Describe(TypeBuilder<Autopilot>& t) { t.Field("levels", &Autopilot::levels).Field("stallSeconds", &Autopilot::stallSeconds); }

}  // namespace busline

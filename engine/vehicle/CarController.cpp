/*
 * Connects the plain values in `controls` and the light switches to a simulated Vehicle and to the
 * scene objects that show it. OnEnable gives the Rigidbody two callbacks, one that creates the
 * vehicle and one that removes it, and vehicleId_ is valid only between them. FixedUpdate cleans
 * the controls and passes them on, then LateUpdate copies wheel poses, steering and lamps to the
 * scene. The getters fall back to zero or false while there is no vehicle.
 */
#include "vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "bodies/PhysicsSystem.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"

namespace busline {

// Looks the vehicle up by id on each call instead of keeping a pointer, so callers get null as
// soon as the removal callback has cleared the id.
Vehicle* CarController::MutableVehicle() const {
    return vehicleId_ != VehicleId::Invalid && physics_ ? &physics_->GetVehicle(vehicleId_) : nullptr;
}

const Vehicle* CarController::vehicle() const { return MutableVehicle(); }

void CarController::OnEnable() {
    body_ = gameObject().GetComponent<Rigidbody>();
    if (!body_) {
        world().engine().log().Error("CarController on \"" + gameObject().name() + "\" needs a Rigidbody on the same object");
        return;
    }
    if (!model) {
        world().engine().log().Error("CarController on \"" + gameObject().name() + "\" has no vehicle model");
        return;
    }
    physics_ = &PhysicsSystem::Of(world().engine()).world();
    // The callbacks capture this copy by value, so they don't depend on the asset reference when
    // the body is created later.
    const VehicleModel spec = model->model;
    body_->SetBodyFactory(
        [this, spec](PhysicsWorld& w, const BodyDesc& desc) {
            vehicleId_ = w.CreateVehicle(spec, {desc.position, desc.rotation}, desc.layer);
            body_->setBodyOffset(spec.chassisCentre + spec.centreOfMassOffset);
            return w.GetVehicle(vehicleId_).Chassis();
        },
        [this](PhysicsWorld& w, BodyId) {
            w.RemoveVehicle(vehicleId_);
            // Clearing the id turns the getters, FixedUpdate and UpdateVisuals into no-ops until a
            // vehicle is created again.
            vehicleId_ = VehicleId::Invalid;
        });
}

void CarController::OnDisable() {
    if (body_) body_->SetBodyFactory(nullptr, nullptr);
    body_ = nullptr;
}

void CarController::FixedUpdate() {
    Vehicle* v = MutableVehicle();
    if (!v) return;
    if (!engineRunning && autoStartEngine && controls.throttle > 0.05f) engineRunning = true;
    v->SetEngineRunning(engineRunning);
    VehicleControls c = controls;
    // The finite test has to come first, because std::clamp hands NaN straight through. An
    // infinite value becomes 0 here too, not full throttle.
    c.throttle = std::clamp(std::isfinite(c.throttle) ? c.throttle : 0.0f, 0.0f, 1.0f);
    c.brake = std::clamp(std::isfinite(c.brake) ? c.brake : 0.0f, 0.0f, 1.0f);
    c.steer = std::clamp(std::isfinite(c.steer) ? c.steer : 0.0f, -1.0f, 1.0f);
    c.gear = std::clamp(c.gear, -1, 1);
    v->SetControls(c);
    // The chassis does not deform, so a repair has nothing to restore here;
    // wear is the game's own damage gauge.
    repairRequested_ = false;
}

void CarController::LateUpdate() {
    UpdateVisuals();
    UpdateLights();
}

void CarController::UpdateVisuals() {
    const Vehicle* v = vehicle();
    if (!v) return;
    // Takes the shorter of the two lists, so a model with 6 wheels and 4 visuals moves 4. An empty
    // slot is skipped but still uses up its index, which keeps the later visuals matched to their
    // wheels.
    const int count = std::min<int>(v->WheelCount(), static_cast<int>(wheelVisuals.size()));
    for (int i = 0; i < count; ++i) {
        if (Transform* t = wheelVisuals[static_cast<std::size_t>(i)].get()) {
            const WheelState& w = v->Wheel(i);
            t->SetPositionAndRotation(w.pose.position, w.pose.rotation);
        }
    }
    if (Transform* wheel = steeringWheel.get()) {
        // The rim turns about its own column axis.
        wheel->setLocalRotation(QuatFromEulerDegrees({0.0f, 0.0f, -v->Controls().steer * steeringWheelTurnDeg}));
    }
}

void CarController::UpdateLights() {
    auto show = [](const std::vector<Ref<GameObject>>& objects, bool on) {
        for (const auto& o : objects) {
            if (o) o->SetActive(on);
        }
    };
    show(headlights, highBeam);
    const double t = world().engine().clock().time();
    // The phase comes from the shared clock, so both sides blink together under All. With a period
    // of 0.8, time 1.0 leaves 0.2 and the lamps are lit, while 1.3 leaves 0.5 and they are dark.
    const bool blinkOn = std::fmod(t, static_cast<double>(indicatorPeriod)) < indicatorPeriod * 0.5;
    const bool left = indicator == IndicatorState::Left || indicator == IndicatorState::All;
    const bool right = indicator == IndicatorState::Right || indicator == IndicatorState::All;
    show(leftIndicators, left && blinkOn);
    show(rightIndicators, right && blinkOn);
    show(brakeLights, controls.brake > 0.05f);
}

float CarController::speedKmh() const {
    const Vehicle* v = vehicle();
    return v ? v->SpeedKmh() : 0.0f;
}

float CarController::absoluteSpeedKmh() const {
    const Vehicle* v = vehicle();
    return v ? v->AbsoluteSpeedKmh() : 0.0f;
}

float CarController::engineRpm() const {
    const Vehicle* v = vehicle();
    return v ? v->EngineRpm() : 0.0f;
}

int CarController::gear() const {
    const Vehicle* v = vehicle();
    return v ? v->Gear() : 0;
}

void CarController::ResetTo(const Vec3& position, const Quat& rotation) {
    if (body_) body_->SetPose(position, rotation);
    // Without a vehicle there is nothing to reset, so the transform is moved directly and the
    // object still ends up at the pose.
    if (Vehicle* v = MutableVehicle()) {
        v->Reset({position, rotation});
    } else {
        transform().SetPositionAndRotation(position, rotation);
    }
}

void CarController::SetFrozen(bool frozen) {
    if (Vehicle* v = MutableVehicle()) v->SetFrozen(frozen);
}

bool CarController::frozen() const {
    const Vehicle* v = vehicle();
    return v && v->Frozen();
}

void CarController::Describe(TypeBuilder<CarController>& t) {
    t.Field("model", &CarController::model)
        .Field("engineRunning", &CarController::engineRunning)
        .Field("autoStartEngine", &CarController::autoStartEngine)
        .Field("highBeam", &CarController::highBeam)
        .Field("indicator", &CarController::indicator)
        .Field("wheelVisuals", &CarController::wheelVisuals)
        .Field("steeringWheel", &CarController::steeringWheel)
        .Field("steeringWheelTurnDeg", &CarController::steeringWheelTurnDeg)
        .Field("headlights", &CarController::headlights)
        .Field("leftIndicators", &CarController::leftIndicators)
        .Field("rightIndicators", &CarController::rightIndicators)
        .Field("brakeLights", &CarController::brakeLights)
        .Field("indicatorPeriod", &CarController::indicatorPeriod);
}

}  // namespace busline

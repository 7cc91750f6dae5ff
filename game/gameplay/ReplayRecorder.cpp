/*
 * Builds one ReplayFrame for each frame of the run and hands it to the writer. BeginFrame writes
 * out the frame before it and opens a new one, the callback after input delivery fills in the
 * pointers and devices, and OpenSlot and CloseSlot compare the state around the pilot's turn. A
 * frame reaches the writer only at the next BeginFrame or at Finish, so Finish must be called to
 * get the last one.
 */
#include "gameplay/ReplayRecorder.h"

#include <algorithm>
#include <bit>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "gameplay/ReplaySlot.h"
#include "render/Screen.h"
#include "ui/Button.h"
#include "vehicle/CarController.h"
#include "vehicle/DrivingControls.h"

namespace busline {
namespace {

bool SameControls(const VehicleControls& a, const VehicleControls& b) {
    // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN equal itself; a plain == would do
    // neither.
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return bits(a.throttle) == bits(b.throttle) && bits(a.brake) == bits(b.brake) && bits(a.steer) == bits(b.steer) &&
           a.handbrake == b.handbrake && a.gear == b.gear;
}


}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, const ReplayHeader& header) : engine_(engine), writer_(header), hub_(engine) {
    UiInputWatch& watch = UiInputWatch::Of(engine_);
    watch.onPointer = [this](UiInputWatch::Phase phase, Vec2 position, int pointerId, Vec2 screenSize) {
        pointers_.push_back({phase, pointerId, position, screenSize});
    };
    watch.onPress = [this](Button& button) {
        if (!slotOpen_) return;  // a tap or a key in the UI: its pointer event or input axes bring it back
        // The ordinal is a place in this search, inactive buttons included, so it fits only a
        // search that gives the same order.
        const auto buttons = engine_.world().FindObjectsOfType<Button>(true);
        const auto at = std::find(buttons.begin(), buttons.end(), &button);
        frame_.presses.push_back({static_cast<std::uint32_t>(at - buttons.begin()), ReplayHub::PathOf(button.gameObject())});
    };
    engine_.input().SetAfterDelivery([this] { CaptureDevices(); });
}

ReplayRecorder::~ReplayRecorder() {
    // These callbacks capture `this`, so they must not outlive the recorder.
    engine_.input().SetAfterDelivery(nullptr);
    if (UiInputWatch* watch = UiInputWatch::Find(engine_)) {
        watch->onPointer = nullptr;
        watch->onPress = nullptr;
    }
}

void ReplayRecorder::AttachTo(GameObject& pilot) { pilot.AddComponent<ReplaySlot>().onUpdate = [this] { OpenSlot(); }; }

void ReplayRecorder::CloseSlotOn(GameObject& pilot) { pilot.AddComponent<ReplaySlot>().onUpdate = [this] { CloseSlot(); }; }

void ReplayRecorder::Flush() {
    if (frameOpen_) writer_.Add(frame_);
    frameOpen_ = false;
}

void ReplayRecorder::BeginFrame(float delta) {
    Flush();
    frame_ = {};
    frameOpen_ = true;
    frame_.delta = delta;
    frame_.focusLost = std::exchange(focusLost_, false);
    frame_.screen = {Screen::width(), Screen::height(), Screen::fullScreen()};
}

void ReplayRecorder::CaptureDevices() {
    if (!frameOpen_) return;
    // Taking the events out leaves the list empty, so each is recorded in one frame only.
    frame_.pointers = std::exchange(pointers_, {});
    frame_.devices = InputAxes::Of(engine_).Save();
}

void ReplayRecorder::OpenSlot() {
    slotOpen_ = true;
    slotAxes_ = InputAxes::Of(engine_).Save();
    CarController* car = hub_.car();
    slotHadCar_ = car != nullptr;
    if (car) slotControls_ = car->controls;
    // Only the enabled ones are kept, so CloseSlot can tell a wheel the pilot took from one that
    // was already off.
    slotWheels_.clear();
    for (DrivingControls* c : hub_.drivingControls()) {
        if (c->enabled()) slotWheels_.push_back(c);
    }
}

void ReplayRecorder::CloseSlot() {
    slotOpen_ = false;
    if (!frameOpen_) return;
    InputAxes::State axes = InputAxes::Of(engine_).Save();
    if (!(axes == slotAxes_)) frame_.pilotAxes = std::move(axes);
    for (DrivingControls* c : hub_.drivingControls()) {
        if (!c->enabled() && std::find(slotWheels_.begin(), slotWheels_.end(), c) != slotWheels_.end()) frame_.pilotTookWheel = true;
    }
    // A car that appeared during the turn has no earlier controls to compare with, so its controls
    // are recorded as they are.
    if (CarController* car = hub_.car(); car && (!slotHadCar_ || !SameControls(car->controls, slotControls_))) {
        frame_.pilotControls = car->controls;
    }
}

std::string ReplayRecorder::Finish(int exitCode) {
    Flush();
    return writer_.Finish(exitCode);
}

}  // namespace busline

/*
 * Plays a recorded run back into the engine frame by frame. BeginFrame reads the next frame and
 * returns its time step, PutBackDevices then restores pointers and axes after input delivery, and
 * AtSlot replays presses and the pilot's driving when the pilot's ReplaySlot updates. All of them
 * work from frame_, and framePlaying_ turns the last two off once the reader has run out.
 */
#include "gameplay/ReplayPlayer.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "gameplay/ReplaySlot.h"
#include "render/Screen.h"
#include "ui/Button.h"
#include "ui/EventSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/DrivingControls.h"

namespace busline {
namespace {


void SendPointer(EventSystem& events, const ReplayPointerEvent& e) {
    events.screenSize = e.screenSize;
    switch (e.phase) {
        case UiInputWatch::Phase::Down: events.PointerDown(e.position, e.pointerId); break;
        case UiInputWatch::Phase::Move: events.PointerMove(e.position, e.pointerId); break;
        case UiInputWatch::Phase::Up: events.PointerUp(e.position, e.pointerId); break;
    }
}

}  // namespace

ReplayPlayer::ReplayPlayer(Engine& engine, ReplayReader reader) : engine_(engine), reader_(std::move(reader)), hub_(engine) {
    engine_.input().SetAfterDelivery([this] { PutBackDevices(); });
}

// The callback set in the constructor captures this, so it must be removed before the player goes.
ReplayPlayer::~ReplayPlayer() { engine_.input().SetAfterDelivery(nullptr); }

// The slot's callback also holds this, so the player must outlive the slot's updates.
void ReplayPlayer::AttachTo(GameObject& pilot) { pilot.AddComponent<ReplaySlot>().onUpdate = [this] { AtSlot(); }; }

std::optional<float> ReplayPlayer::BeginFrame(const std::function<void()>& focusLost) {
    framePlaying_ = reader_.Next(frame_);
    if (!framePlaying_) return std::nullopt;
    if (frame_.focusLost && focusLost) focusLost();
    Screen::SetResolution(frame_.screen.width, frame_.screen.height, frame_.screen.fullScreen);
    return frame_.delta;
}

void ReplayPlayer::PutBackDevices() {
    if (!framePlaying_) return;
    if (!frame_.pointers.empty()) {
        if (auto* events = engine_.world().FindObjectOfType<EventSystem>(); events && events->enabled()) {
            for (const ReplayPointerEvent& e : frame_.pointers) SendPointer(*events, e);
        }
    }
    InputAxes::Of(engine_).Restore(frame_.devices);
}

void ReplayPlayer::AtSlot() {
    if (!framePlaying_) return;
    // Counted before the presses, so a level changed by a press below is noticed at the next slot.
    if (header().autopilot) CountTrips();
    for (const ReplayPress& press : frame_.presses) Press(press);
    if (frame_.pilotTookWheel) {
        for (DrivingControls* c : engine_.world().FindObjectsOfType<DrivingControls>(true)) c->setEnabled(false);
    }
    if (frame_.pilotAxes) InputAxes::Of(engine_).Restore(*frame_.pilotAxes);
    if (frame_.pilotControls) {
        // Replaces the car's controls as a whole, after the recorded presses have run.
        if (CarController* car = hub_.car()) car->controls = *frame_.pilotControls;
    }
}

void ReplayPlayer::Press(const ReplayPress& press) {
    const auto buttons = engine_.world().FindObjectsOfType<Button>(true);
    Button* button = press.ordinal < buttons.size() ? buttons[press.ordinal] : nullptr;
    // The ordinal alone could point at another button if the scene differs, so the path must match
    // too. A mismatch is logged and the press skipped, but playback goes on.
    if (!button || ReplayHub::PathOf(button->gameObject()) != press.path) {
        engine_.log().Error("replay: the recorded run pressed \"" + press.path + "\", which is not there: this run has gone another way");
        return;
    }
    button->Press();
}

void ReplayPlayer::CountTrips() {
    // As the autopilot counts them: each change of the selected level once the gameplay scene is up.
    if (!hub_.hub()) return;
    const int level = Progress::SelectedLevel();
    // A negative lastLevel_ means no level has been seen yet, so the first is not counted: levels
    // 2, 2, 3 make one trip.
    if (lastLevel_ >= 0 && level != lastLevel_) ++trips_;
    lastLevel_ = level;
}

}  // namespace busline

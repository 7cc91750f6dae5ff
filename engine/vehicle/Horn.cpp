/*
 * Starts and stops a looping AudioSource from two inputs, the on-screen button and the named input
 * action, gated by the seat.
 */
#include "vehicle/Horn.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "vehicle/EnterExitVehicle.h"

namespace busline {

void Horn::Start() {
    if (!source) source = gameObject().GetComponent<AudioSource>();
    if (source) source->loop = true;
}

void Horn::Update() {
    const bool held = buttonHeld_ || InputAxes::Of(world().engine()).GetButton(action);
    const bool sound = held && (!seat || seat->playerInside);
    // Acts only on a change, so Play isn't called again on every frame the horn is held.
    if (sound == sounding_ || !source) return;
    sounding_ = sound;
    if (sound) source->Play();
    else source->Stop();
}

void Horn::OnDisable() {
    if (sounding_ && source) source->Stop();
    sounding_ = false;
    // Cleared so that a press whose release never arrives doesn't sound the horn after
    // re-enabling.
    buttonHeld_ = false;
}

void Horn::Describe(TypeBuilder<Horn>& t) {
    t.Field("action", &Horn::action)
        .Field("source", &Horn::source)
        .Field("seat", &Horn::seat)
        .Op("HornDown", &Horn::HornDown)
        .Op("HornUp", &Horn::HornUp);
}

}  // namespace busline

/*
 * Finds the light and the player at start, then sets the light from their distance on each update.
 */
#include "frame/LightOptimize.h"

#include "core/Engine.h"
#include "render/Light.h"

namespace busline {

void LightOptimize::Start() {
    Lightcomponent = gameObject().GetComponent<Light>();
    if (!Lightcomponent) {
        world().engine().log().Error("LightOptimize on \"" + gameObject().name() + "\" has no Light on its object to switch");
    }
    // Not searched for again in Update, so a player created later is not picked up.
    Player = world().FindWithTag("Player");
}

void LightOptimize::Update() {
    if (!Player) return;
    Distance = glm::distance(transform().position(), Player->transform().position());
    // Distance is already stored, so distance() stays current without a light.
    if (!Lightcomponent) return;
    if (Distance < availableDistance) {
        Lightcomponent->setEnabled(true);
    } else if (Distance > availableDistance) {
        Lightcomponent->setEnabled(false);
    }
}

void LightOptimize::Describe(TypeBuilder<LightOptimize>& t) { t.Field("availableDistance", &LightOptimize::availableDistance); }

}  // namespace busline

/*
 * On Awake, looks up the scene's GameplayController and disables the listed minimap markers.
 */
#include "gameplay/MapController.h"

#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "hud/MinimapMarker.h"

namespace busline {

void MapController::Awake() {
    // Assigned without a check, so the lookup replaces any reference the field already held.
    gpController = world().FindObjectOfType<GameplayController>();
    for (auto& marker : mapPoints)
        if (marker) marker->setEnabled(false);
}

void MapController::Describe(TypeBuilder<MapController>& t) {
    t.Field("gpController", &MapController::gpController).Field("mapPoints", &MapController::mapPoints);
}

}  // namespace busline

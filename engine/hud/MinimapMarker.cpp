#include "hud/MinimapMarker.h"

#include "core/World.h"
#include "hud/Minimap.h"

namespace busline {

void MinimapMarker::Describe(TypeBuilder<MinimapMarker>& t) {
    t.Field("icon", &MinimapMarker::icon).Field("color", &MinimapMarker::color).Field("clampToBorder", &MinimapMarker::clampToBorder);
}

// Hidden minimaps count too: the minimap panel comes and goes with the
// driving screen, its markers should not.
void MinimapMarker::OnEnable() {
    for (Minimap* map : world().FindObjectsOfType<Minimap>(true)) map->Register(*this);
}

void MinimapMarker::OnDisable() {
    for (Minimap* map : world().FindObjectsOfType<Minimap>(true)) map->Unregister(*this);
}

}  // namespace busline

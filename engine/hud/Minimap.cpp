/*
 * Keeps the list of markers and turns ground positions into map space for drawing. Markers enter
 * through Register and leave through Unregister, while Awake picks up those already enabled.
 * VisibleMarkers walks the live ones, maps each through frame(), and either drops or pins those
 * that fall outside the outline.
 */
#include "hud/Minimap.h"

#include <algorithm>
#include <cmath>

#include "core/World.h"
#include "hud/Heading.h"
#include "hud/MinimapMarker.h"

namespace busline {

void Minimap::Describe(TypeBuilder<Minimap>& t) {
    t.Field("target", &Minimap::target)
        .Field("worldRadius", &Minimap::worldRadius)
        .Field("zoom", &Minimap::zoom)
        .Field("rotateWithTarget", &Minimap::rotateWithTarget)
        .Field("circular", &Minimap::circular)
        .Field("routeColor", &Minimap::routeColor)
        .Field("routeWidth", &Minimap::routeWidth);
}

// Markers enabled before this map existed register now.
void Minimap::Awake() {
    for (MinimapMarker* m : world().FindObjectsOfType<MinimapMarker>(true)) {
        if (m->isActiveAndEnabled()) Register(*m);
    }
}

void Minimap::Register(MinimapMarker& marker) {
    // Dead references are swept here and in Unregister, so the list cannot fill up with destroyed
    // markers. The duplicate check matters because Awake and a marker's own OnEnable may both
    // register it.
    std::erase_if(markers_, [](const Ref<MinimapMarker>& m) { return !m; });
    if (std::none_of(markers_.begin(), markers_.end(), [&](const auto& m) { return m.get() == &marker; })) {
        markers_.emplace_back(marker);
    }
}

void Minimap::Unregister(const MinimapMarker& marker) {
    std::erase_if(markers_, [&](const Ref<MinimapMarker>& m) { return !m || m.get() == &marker; });
}

std::vector<MinimapMarker*> Minimap::markers() const {
    std::vector<MinimapMarker*> alive;
    for (const auto& m : markers_) {
        if (m) alive.push_back(m.get());
    }
    return alive;
}

// With worldRadius 150 and zoom 2 the map reaches 75 m. The floor keeps a zero zoom from dividing
// by zero.
float Minimap::visibleRadius() const { return worldRadius / std::max(zoom, 1e-3f); }

float Minimap::MapTurnDegrees() const {
    return rotateWithTarget && target ? HeadingDegrees(target->transform().forward()) : 0.0f;
}

MinimapFrame Minimap::frame() const {
    const Vec3 centre = target ? target->transform().position() : Vec3{0.0f};
    // Turning the map by the target's heading puts its facing straight up.
    const float turn = glm::radians(MapTurnDegrees());
    // At a heading of 90 the cosine is 0 and the sine 1, so the ground direction east (1, 0)
    // becomes (0, 1), which is up.
    return {{centre.x, centre.z}, std::cos(turn), std::sin(turn), 1.0f / std::max(visibleRadius(), 1e-3f)};
}

Vec2 Minimap::WorldToMap(const Vec3& world) const { return frame().ToMap({world.x, world.z}); }

bool Minimap::Inside(Vec2 p) const {
    return circular ? glm::length(p) <= 1.0f : std::max(std::abs(p.x), std::abs(p.y)) <= 1.0f;
}

Vec2 Minimap::PinToBorder(Vec2 p) const {
    // On a circle (3, 4) has extent 5 and lands on (0.6, 0.8); on a square the extent is 4, giving
    // (0.75, 1).
    const float extent = circular ? glm::length(p) : std::max(std::abs(p.x), std::abs(p.y));
    return extent > 0.0f ? p / extent : p;
}

std::vector<MinimapBlip> Minimap::VisibleMarkers() const {
    std::vector<MinimapBlip> blips;
    const float turn = MapTurnDegrees();
    for (MinimapMarker* m : markers()) {
        if (!m->isActiveAndEnabled()) continue;
        MinimapBlip blip;
        blip.marker = m;
        blip.position = WorldToMap(m->transform().position());
        blip.heading = WrapDegrees(HeadingDegrees(m->transform().forward()) - turn);
        if (!Inside(blip.position)) {
            if (!m->clampToBorder) continue;
            blip.position = PinToBorder(blip.position);
            blip.onBorder = true;
        }
        blips.push_back(blip);
    }
    return blips;
}

}  // namespace busline

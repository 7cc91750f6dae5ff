#pragma once
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class MinimapMarker;

// One marker as the map shows it.
struct MinimapBlip {
    MinimapMarker* marker = nullptr;
    // Map space: the map spans -1..1 on both axes, +Y up (north, or the
    // target's facing when the map turns with it), the target at 0,0.
    Vec2 position{0.0f};
    float heading = 0.0f;   // the marker's facing on the map, degrees clockwise from up
    bool onBorder = false;  // outside the map and pinned to its edge
};

// How ground positions (x, z in metres) land on one minimap this frame, for
// drawing many of them.
struct MinimapFrame {
    Vec2 centre{0.0f};  // the target's ground position
    float cosTurn = 1.0f;
    float sinTurn = 0.0f;
    float inverseRadius = 1.0f / 150.0f;

    // Map space, as MinimapBlip::position.
    Vec2 ToMap(Vec2 ground) const { return Turn(ground - centre) * inverseRadius; }
    // A ground direction turned as the map is (unit stays unit).
    Vec2 Turn(Vec2 direction) const {
        return {direction.x * cosTurn - direction.y * sinTurn, direction.x * sinTurn + direction.y * cosTurn};
    }
};

// A map centred on a target object. Markers register themselves; the query
// lists those visible with their map-space positions.
class Minimap : public Component {
public:
    Ref<GameObject> target;
    float worldRadius = 150.0f;  // metres from the centre to the edge at zoom 1
    float zoom = 1.0f;           // above 1 shows less ground, larger
    bool rotateWithTarget = true;
    bool circular = true;
    // The way to go, as ground points (x, z in metres), drawn over the roads.
    std::vector<Vec2> route;
    Color routeColor{0.25f, 0.66f, 0.96f, 1.0f};
    float routeWidth = 5.0f;  // metres

    static void Describe(TypeBuilder<Minimap>& t);

    void setTarget(GameObject* object) { target = object; }
    float visibleRadius() const;
    // Unclamped: beyond the edge lengths exceed 1.
    Vec2 WorldToMap(const Vec3& world) const;
    MinimapFrame frame() const;
    // Inside the map's outline (the circle, or the square).
    bool Inside(Vec2 mapPosition) const;
    std::vector<MinimapBlip> VisibleMarkers() const;

    void Register(MinimapMarker& marker);
    void Unregister(const MinimapMarker& marker);
    // Registered and still alive, in registration order.
    std::vector<MinimapMarker*> markers() const;

    void Awake() override;

private:
    float MapTurnDegrees() const;
    Vec2 PinToBorder(Vec2 p) const;

    std::vector<Ref<MinimapMarker>> markers_;
};

}  // namespace busline

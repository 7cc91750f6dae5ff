#pragma once
#include <optional>
#include <vector>

#include "core/Math.h"
#include "ui/Rect.h"

namespace busline {

class Canvas;
class Component;
class GameObject;
class World;

// A graphic under the pointer.
struct UiHit {
    GameObject* object = nullptr;
    Component* graphic = nullptr;  // the Image or Text that took the hit
    Rect rect;
};

// Hit-testing of the UI graphics of a world, without drawing them. Draw
// order: root canvases by sortingOrder (ties in creation order), inside one
// canvas the hierarchy in order, so later siblings and children draw on top.
// A graphic counts when it is active and enabled, a raycast target, under the
// pointer, passes its alpha test and no canvas group above stops raycasts.
class UiRaycaster {
public:
    static std::vector<Canvas*> RootCanvasesInDrawOrder(const World& world);
    // Topmost first.
    static std::vector<UiHit> RaycastAll(const World& world, Vec2 position, Vec2 screenSize);
    static std::optional<UiHit> Raycast(const World& world, Vec2 position, Vec2 screenSize);

private:
    static void CollectHits(GameObject& object, Vec2 position, Vec2 screenSize, std::vector<UiHit>& hits);
    static bool Accepts(const Component& graphic, const UiHit& hit, Vec2 position);
};

}  // namespace busline

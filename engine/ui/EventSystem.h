#pragma once
#include <map>
#include <optional>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "ui/IPointerHandler.h"
#include "ui/UiInputWatch.h"
#include "ui/UiRaycaster.h"

namespace busline {

class GameObject;

// Turns pointer input (mouse and touches) into pointer events on UI objects.
// The window feeds it positions in screen pixels, origin bottom-left, y up
// (FromWindow converts window coordinates). The events go to the nearest
// object, from the topmost graphic under the pointer upwards, that has an
// IPointerHandler component; a click is a down and an up on the same object.
class EventSystem : public Component {
public:
    static constexpr int kMouse = -1;

    // Set by the window each frame.
    Vec2 screenSize{1280.0f, 720.0f};

    std::optional<UiHit> Raycast(Vec2 position) const;
    // For game code that must not treat a touch on the HUD as a touch on the world.
    bool IsPointerOverUi(Vec2 position) const { return Raycast(position).has_value(); }

    void PointerDown(Vec2 position, int pointerId = kMouse);
    void PointerMove(Vec2 position, int pointerId = kMouse);
    void PointerUp(Vec2 position, int pointerId = kMouse);
    void Tap(Vec2 position, int pointerId = kMouse) {
        PointerDown(position, pointerId);
        PointerUp(position, pointerId);
    }

    GameObject* pressedObject(int pointerId = kMouse) const;
    GameObject* hoveredObject(int pointerId = kMouse) const;

    static Vec2 FromWindow(Vec2 windowPosition, Vec2 windowSize) { return {windowPosition.x, windowSize.y - windowPosition.y}; }
    // The nearest object from `object` upwards with a pointer handler, or nullptr.
    static GameObject* HandlerObjectFor(GameObject* object);

    void OnDisable() override;

private:
    struct Pointer {
        Ref<GameObject> pressed;
        Ref<GameObject> hovered;
        Vec2 pressPosition{0.0f, 0.0f};
        Vec2 lastPosition{0.0f, 0.0f};
        bool down = false;
    };

    GameObject* HandlerObjectAt(Vec2 position) const;
    // Tells a replay recorder of the event, if one listens.
    void Watch(UiInputWatch::Phase phase, Vec2 position, int pointerId) const;
    PointerEvent MakeEvent(const Pointer& p, Vec2 position, int pointerId) const;
    void UpdateHover(Pointer& p, GameObject* now, const PointerEvent& e);
    template <class F>
    static void Send(GameObject* object, F&& call);

    std::map<int, Pointer> pointers_;
};

}  // namespace busline

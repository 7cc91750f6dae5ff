#pragma once
#include "core/World.h"
#include "ui/EventSystem.h"

namespace busline {

// True while the mouse or first touch rests on or pressed a UI element, so
// a drag that starts on the HUD does not also turn the camera.
inline bool PointerOverInterface(const World& world) {
    const EventSystem* events = world.FindObjectOfType<EventSystem>();
    if (!events) return false;
    return events->hoveredObject(EventSystem::kMouse) || events->pressedObject(EventSystem::kMouse) ||
           events->pressedObject(0);
}

}  // namespace busline

/*
 * Tracks each pointer by id and turns its downs, moves and ups into handler calls. Every event is
 * first reported to the input watch, then hit-tested to find the nearest object with an active
 * handler, and hover is updated from that. A press remembers its object until the pointer goes up,
 * which decides whether it was a click. Touch entries live until the finger lifts, while the mouse
 * entry stays to keep its hover.
 */
#include "ui/EventSystem.h"

#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"

namespace busline {
namespace {
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components()) {
        // A disabled handler does not count, so the search goes on to the parent.
        if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<IPointerHandler*>(c.get())) return true;
    }
    return false;
}
}  // namespace

template <class F>
void EventSystem::Send(GameObject* object, F&& call) {
    if (!object) return;
    // Refs: a handler may destroy the others or the object.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object->components()) {
        if (c->alive() && dynamic_cast<IPointerHandler*>(c.get())) handlers.emplace_back(c.get());
    }
    for (const auto& h : handlers) {
        // The enabled state is checked at call time and not when collecting, because an earlier
        // handler may have switched this one off.
        if (h && h->isActiveAndEnabled()) call(*dynamic_cast<IPointerHandler*>(h.get()));
    }
}

std::optional<UiHit> EventSystem::Raycast(Vec2 position) const { return UiRaycaster::Raycast(world(), position, screenSize); }

GameObject* EventSystem::HandlerObjectFor(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

GameObject* EventSystem::HandlerObjectAt(Vec2 position) const {
    auto hit = Raycast(position);
    return hit ? HandlerObjectFor(hit->object) : nullptr;
}

PointerEvent EventSystem::MakeEvent(const Pointer& p, Vec2 position, int pointerId) const {
    // The fourth value is the movement since the last event, so callers must build the event
    // before they overwrite lastPosition: from (100, 50) to (110, 50) gives (10, 0).
    return {pointerId, position, p.pressPosition, position - p.lastPosition, screenSize};
}

void EventSystem::UpdateHover(Pointer& p, GameObject* now, const PointerEvent& e) {
    if (p.hovered.get() == now) return;
    Send(p.hovered.get(), [&](IPointerHandler& h) { h.OnPointerExit(e); });
    // Stored before the enter calls, so hoveredObject already gives the new object to their
    // handlers.
    p.hovered = now;
    Send(now, [&](IPointerHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::Watch(UiInputWatch::Phase phase, Vec2 position, int pointerId) const {
    if (const auto* watch = UiInputWatch::Find(world().engine())) {
        watch->Pointer(phase, position, pointerId, screenSize);
    }
}

void EventSystem::PointerDown(Vec2 position, int pointerId) {
    Watch(UiInputWatch::Phase::Down, position, pointerId);
    Pointer& p = pointers_[pointerId];
    // Both positions start here, so a down event carries no movement, wherever the pointer was
    // before.
    p.lastPosition = p.pressPosition = position;
    p.down = true;
    GameObject* target = HandlerObjectAt(position);
    const PointerEvent e = MakeEvent(p, position, pointerId);
    UpdateHover(p, target, e);
    p.pressed = target;
    Send(target, [&](IPointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::PointerMove(Vec2 position, int pointerId) {
    Watch(UiInputWatch::Phase::Move, position, pointerId);
    Pointer& p = pointers_[pointerId];
    const PointerEvent e = MakeEvent(p, position, pointerId);
    p.lastPosition = position;
    UpdateHover(p, HandlerObjectAt(position), e);
    // Drags go to the object that was pressed, even after the pointer has left it.
    if (p.down) Send(p.pressed.get(), [&](IPointerHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerUp(Vec2 position, int pointerId) {
    Watch(UiInputWatch::Phase::Up, position, pointerId);
    Pointer& p = pointers_[pointerId];
    const PointerEvent e = MakeEvent(p, position, pointerId);
    p.lastPosition = position;
    GameObject* under = HandlerObjectAt(position);
    // A local copy, since the entry is cleared before the handlers run; pressedObject gives
    // nullptr during the up and click calls.
    const Ref<GameObject> pressed = p.pressed;
    p.down = false;
    p.pressed = nullptr;
    Send(pressed.get(), [&](IPointerHandler& h) { h.OnPointerUp(e); });
    // Tested again because an up handler may have destroyed the object; `under` is only compared.
    if (pressed && pressed == under) Send(pressed.get(), [&](IPointerHandler& h) { h.OnPointerClick(e); });
    // A lifted finger hovers over nothing.
    UpdateHover(p, pointerId == kMouse ? HandlerObjectAt(position) : nullptr, e);
    // Comes last because `p` refers into this map.
    if (pointerId != kMouse) pointers_.erase(pointerId);
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.pressed.get();
}

GameObject* EventSystem::hoveredObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.hovered.get();
}

void EventSystem::OnDisable() { pointers_.clear(); }

}  // namespace busline

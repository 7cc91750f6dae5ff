/*
 * Turns anchors, pivot, offset and size into screen rectangles. ScreenRectOf walks up from the
 * object to its root canvas, then calls PlaceIn from the top down with that canvas's one scale;
 * without a canvas the scale is 1 and the walk ends at the topmost parent.
 */
#include "ui/RectTransform.h"

#include <vector>

#include "core/GameObject.h"
#include "ui/Canvas.h"

namespace busline {

Rect RectTransform::PlaceIn(const Rect& parent, float scale) const {
    const Vec2 parentSize = parent.size();
    const Vec2 anchorLow = parent.min + anchorMin * parentSize;
    const Vec2 anchorSpan = (anchorMax - anchorMin) * parentSize;
    // sizeDelta adds to the anchor span: a 400 pixel parent, anchors 0 to 1, sizeDelta -20 and
    // scale 2 give 360.
    const Vec2 size = anchorSpan + sizeDelta * scale;
    const Vec2 pivotPoint = anchorLow + anchorSpan * pivot + anchoredPosition * scale;
    const Vec2 low = pivotPoint - size * pivot;
    return {low, low + size};
}

Rect RectTransform::ScreenRectOf(const GameObject& object, Vec2 screenSize) {
    const Canvas* root = Canvas::RootOf(object);
    const GameObject* top = root ? &root->gameObject() : nullptr;
    std::vector<const GameObject*> chain;  // from `object` up to, not including, the root canvas
    for (const Transform* t = &object.transform(); t && &t->gameObject() != top; t = t->parent()) chain.push_back(&t->gameObject());

    const float scale = root ? root->ScaleFactor(screenSize) : 1.0f;
    Rect rect{{0.0f, 0.0f}, screenSize};
    // Outermost first, since each placement needs its parent's finished rectangle.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const auto* rt = (*it)->GetComponent<RectTransform>()) rect = rt->PlaceIn(rect, scale);
    }
    return rect;
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace busline

#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"
#include "ui/Rect.h"

namespace busline {

class GameObject;

// The UI layout of an object inside its parent rectangle: anchors (fractions
// of the parent), a pivot (fraction of itself), an offset and a size in
// reference pixels.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // This rectangle inside `parent` (screen pixels), reference pixels scaled by `scale`.
    Rect PlaceIn(const Rect& parent, float scale) const;
    // The screen rectangle of `object`: the root canvas covers the screen and
    // each RectTransform below it places itself in its parent's rectangle;
    // objects without one take their parent's rectangle.
    static Rect ScreenRectOf(const GameObject& object, Vec2 screenSize);
    Rect ScreenRect(Vec2 screenSize) const { return ScreenRectOf(gameObject(), screenSize); }

    static void Describe(TypeBuilder<RectTransform>& t);
};

}  // namespace busline

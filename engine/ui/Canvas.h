#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// The root of a UI tree. Layout is authored at a reference resolution and
// scaled to the window: matchWidthOrHeight 0 follows the width, 1 the height,
// values between blend the two logarithmically.
// A Canvas below another Canvas is laid out as a plain child of the outer one.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    // Higher orders draw on top and take touches first.
    int sortingOrder = 0;

    float ScaleFactor(Vec2 screenSize) const;
    // The outermost canvas above (or on) `object`; nullptr when there is none.
    static Canvas* RootOf(const GameObject& object);
    // The scale of the root canvas of `object`, 1 outside any canvas.
    static float ScaleFor(const GameObject& object, Vec2 screenSize);

    static void Describe(TypeBuilder<Canvas>& t);
};

}  // namespace busline

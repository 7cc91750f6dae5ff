/*
 * Works out how far a UI tree is scaled for a given window. The root is found by walking up the
 * parents, and its width and height ratios are blended into one factor.
 */
#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"

namespace busline {

float Canvas::ScaleFactor(Vec2 screenSize) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f) return 1.0f;
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms gives a geometric mean. With the default reference and match 0.5, a
    // 2560x720 window has logs 1 and 0, giving exp2(0.5), about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // No early exit: a canvas further up overwrites this one, so the outermost wins.
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

float Canvas::ScaleFor(const GameObject& object, Vec2 screenSize) {
    const Canvas* root = RootOf(object);
    return root ? root->ScaleFactor(screenSize) : 1.0f;
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace busline

#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"
#include "ui/Rect.h"
#include "ui/RectOffset.h"
#include "ui/Text.h"

namespace busline {

// Lines its children up left to right inside its own rectangle.
class HorizontalLayoutGroup : public Component {
public:
    float spacing = 0.0f;
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Rectangles for children of the given sizes (screen pixels) inside
    // `container`; spacing and padding are reference pixels scaled by `scale`.
    static std::vector<Rect> Place(const Rect& container, const std::vector<Vec2>& childSizes, float spacing,
                                   const RectOffset& padding, TextAnchor alignment, float scale);
    std::vector<Rect> PlaceChildren(const Rect& container, const std::vector<Vec2>& childSizes, float scale) const {
        return Place(container, childSizes, spacing, padding, childAlignment, scale);
    }
    // Moves the active children's RectTransforms into place for this screen
    // size, keeping their sizes; their anchors become this rectangle's
    // bottom-left corner.
    void Arrange(Vec2 screenSize);

    static void Describe(TypeBuilder<HorizontalLayoutGroup>& t);
};

}  // namespace busline

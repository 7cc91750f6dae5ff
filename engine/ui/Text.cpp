/*
 * Maps the nine text anchors to fractions of a box and registers the fields of Text.
 */
#include "ui/Text.h"

namespace busline {

Vec2 AnchorFraction(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    if (index < 0 || index > 8) return {0.5f, 0.5f};
    // Relies on the enum's row order: LowerCenter is 7, so x = 7 % 3 * 0.5 = 0.5 and y = 1 - 2 *
    // 0.5 = 0.
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("raycastTarget", &Text::raycastTarget)
        .Op("SetText", &Text::SetText);
}

}  // namespace busline

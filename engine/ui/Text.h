#pragma once
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Where an anchor sits in a box: x 0 left .. 1 right, y 0 bottom .. 1 top.
Vec2 AnchorFraction(TextAnchor anchor);

// A line or block of text drawn in the UI font.
class Text final : public Component {
public:
    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool raycastTarget = false;

    static void Describe(TypeBuilder<Text>& t);

private:
    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace busline
